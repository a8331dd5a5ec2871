#pragma once

#include <QByteArray>
#include <QString>

// Path helpers. Folders are kept without a trailing separator; "/" is the root.
namespace paths {

constexpr QChar separator = u'/';

// The folder with one separator at its end, added only when it has none.
QString includeTrailingSeparator(const QString &folder);
QByteArray includeTrailingSeparator(const QByteArray &folder);

// The folder without one trailing separator; the root "/" stays "/".
QString excludeTrailingSeparator(const QString &folder);

// The name's part from its last dot on, dot included, ASCII letters lower-cased;
// empty when the name has no dot.
QString extensionLower(const QString &fileName);

}  // namespace paths

// Long paths need no prefix on Linux: the path is returned as it is.
inline QString AddLongPathPrefix(const QString &path) { return path; }
