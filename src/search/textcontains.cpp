#include "textcontains.h"

#include "common/asciicase.h"

bool TextContains(const QString &text, const QString &wanted, bool caseSensitive)
{
    if (wanted.isEmpty())
        return false;
    if (caseSensitive)
        return text.contains(wanted, Qt::CaseSensitive);
    return toAsciiUpper(text).contains(toAsciiUpper(wanted), Qt::CaseSensitive);
}
