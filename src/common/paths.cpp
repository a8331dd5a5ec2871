/*
 * Adds, drops or tests a trailing "/" on folder paths and takes a file name's lower-cased
 * extension, using only character checks and no file-system access.
 */
#include "paths.h"

namespace paths {

QString includeTrailingSeparator(const QString &folder)
{
    if (folder.endsWith(separator))
        return folder;
    return folder + separator;
}

QByteArray includeTrailingSeparator(const QByteArray &folder)
{
    if (folder.endsWith('/'))
        return folder;
    return folder + '/';
}

QString excludeTrailingSeparator(const QString &folder)
{
    // The size check keeps "/" as it is. Only one separator goes, so "a//" gives "a/".
    if (folder.size() > 1 && folder.endsWith(separator))
        return folder.left(folder.size() - 1);
    return folder;
}

QString extensionLower(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot before the last separator belongs to a folder, so "dir.v2/readme" gives empty.
    if (dot < 0 || dot < fileName.lastIndexOf(separator))
        return {};
    QString ext = fileName.mid(dot);
    for (QChar &c : ext)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return ext;
}

}  // namespace paths
