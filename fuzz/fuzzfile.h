#pragma once

// The readers open files by path, as the program does, so each input is written to
// a file first (in /dev/shm when there is one, to keep the disk out of the loop).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <unistd.h>

inline QString fuzzFile(const uint8_t *data, size_t size, const char *extension)
{
    static const QString path = QStringLiteral("%1/tarvolin-fuzz-%2.%3")
                                    .arg(QDir(QStringLiteral("/dev/shm")).exists()
                                             ? QStringLiteral("/dev/shm")
                                             : QDir::tempPath())
                                    .arg(getpid())
                                    .arg(QLatin1String(extension));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}
