#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Writes bytes to dir/relativePath, creating folders on the way; returns the full path.
QString writeFile(const QTemporaryDir &dir, const QString &relativePath, const QByteArray &bytes);
