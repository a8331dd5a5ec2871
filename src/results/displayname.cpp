/*
 * Formats and orders found files for the results view: the shown name, the item count text and the
 * order of the filename sort.
 */
#include "displayname.h"

#include "common/localeformats.h"

#include <algorithm>

QString DisplayName(const TMyRecord &record, bool hidePath, bool hideExtension)
{
    QString name = hidePath ? record.FName : record.FFullName;
    if (hideExtension) {
        // The scan runs backwards from the end: a "." met before any "/" cuts the name there, so
        // "/a/b.tar.gz" gives "/a/b.tar", while "/a.d/readme" is kept because the "/" comes first.
        for (qsizetype i = name.size() - 1; i >= 0; --i) {
            const QChar c = name[i];
            if (c == u'.') {
                name.truncate(i);
                break;
            }
            if (c == u'/')
                break; // no extension after the last separator
        }
    }
    return name;
}

QString itemCountText(qint64 count)
{
    if (count == 1)
        return QStringLiteral("1 item");
    return localeformats::formatCount(count) + QStringLiteral(" items");
}

namespace {

inline char16_t foldAscii(char16_t c)
{
    // Only a-z change; other units, including non-ASCII letters, stay as they are.
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

} // namespace

int compareFullNames(QStringView left, QStringView right)
{
    const char16_t *a = left.utf16();
    const char16_t *b = right.utf16();
    const qsizetype n = std::min(left.size(), right.size());
    qsizetype i = 0;
    while (true) {
        // Equal code units are equal folded too: skip them quickly.
        i = std::mismatch(a + i, a + n, b + i).first - a;
        if (i == n)
            return left.size() < right.size() ? -1 : left.size() > right.size() ? 1 : 0;
        const char16_t ca = foldAscii(a[i]);
        const char16_t cb = foldAscii(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
    }
}
