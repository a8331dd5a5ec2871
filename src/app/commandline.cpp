/*
 * Turns the last command-line argument into an absolute target. A path ending in ".tvop" is an
 * operation file; any other path names a folder: the path itself if it is a directory, otherwise
 * its parent.
 */
#include "commandline.h"

#include "common/paths.h"

#include <QDir>
#include <QFileInfo>

CommandLineTarget commandLineTarget(const QStringList &arguments, const QString &currentFolder)
{
    CommandLineTarget target;
    if (arguments.isEmpty())
        return target;
    // cleanPath drops "." and ".." segments, so "../x" taken from "/a/b" gives "/a/x".
    const QString absolute =
        QDir::cleanPath(QDir(currentFolder).absoluteFilePath(arguments.last()));
    if (paths::extensionLower(absolute) == QLatin1String(".tvop")) {
        target.kind = CommandLineTarget::OperationFile;
        target.path = absolute;
        return target;
    }
    target.kind = CommandLineTarget::Folder;
    const QFileInfo info(absolute);
    // A file, or a path that does not exist, gives its containing folder.
    target.path = paths::excludeTrailingSeparator(info.isDir() ? absolute : info.path());
    return target;
}
