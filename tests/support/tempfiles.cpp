/*
 * Writes test files of given bytes under a temporary folder; a file that cannot be opened ends the
 * run through qFatal.
 */
#include "tempfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString writeFile(const QTemporaryDir &dir, const QString &relativePath, const QByteArray &bytes)
{
    const QString path = dir.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
    return path;
}
