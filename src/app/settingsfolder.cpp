/*
 * Decides which folder holds the program's settings. An environment override wins; otherwise the
 * executable's folder is used if a probe file can be created there, and if not, a per-user folder
 * under the config location. isWritable() tests by really creating and removing a file rather than
 * by checking permissions.
 */
#include "settingsfolder.h"

#include "appinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace settingsfolder {

bool isWritable(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral("chk.tmp")));
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_EXCL makes the create fail when the probe already exists, so a success means this call
        // made the file and may unlink it.
        const int fd = ::open(probe.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.constData());
            return true;
        }
        // A probe left behind by a process that died between creating and
        // removing it: remove it and try once more.
        if (errno != EEXIST || ::unlink(probe.constData()) != 0)
            return false;
    }
    // Reached only when the probe was found again after being removed.
    return false;
}

QString choose(const QString &executableFolder, const QString &configHome)
{
    if (isWritable(executableFolder))
        return QDir::cleanPath(executableFolder);
    const QString folder =
        QDir::cleanPath(configHome + u'/' + appinfo::companyName() + u'/' + appinfo::productName());
    QDir().mkpath(folder);
    return folder;
}

QString forThisProcess()
{
    const QString overridden = qEnvironmentVariable(overrideVariable);
    if (!overridden.isEmpty()) {
        QDir().mkpath(overridden);
        // A relative override is resolved against the current working directory.
        return QDir::cleanPath(QDir(overridden).absolutePath());
    }
    return choose(QCoreApplication::applicationDirPath(),
                  QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

} // namespace settingsfolder
