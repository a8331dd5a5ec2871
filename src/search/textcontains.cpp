#include "textcontains.h"

#include "common/asciicase.h"

#include <algorithm>
#include <vector>

bool TextContains(const QString &text, const QString &wanted, bool caseSensitive)
{
    if (wanted.isEmpty())
        return false;
    if (caseSensitive)
        return text.contains(wanted, Qt::CaseSensitive);
    // Folded window by window, so that a long decoded document is not copied whole.
    const QString needle = toAsciiUpper(wanted);
    const qsizetype m = needle.size();
    const qsizetype n = text.size();
    constexpr qsizetype window = 64 * 1024;
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    std::vector<char16_t> folded;
    for (qsizetype start = 0; start < n; start += window) {
        // Each window starts m - 1 units early, to catch a match across its edge.
        const qsizetype from = std::max<qsizetype>(0, start - (m - 1));
        const qsizetype to = std::min(n, start + window);
        folded.resize(std::size_t(to - from));
        std::transform(src + from, src + to, folded.begin(), [](char16_t c) { return asciiUpper(c); });
        if (QStringView(folded.data(), qsizetype(folded.size())).indexOf(needle) >= 0)
            return true;
    }
    return false;
}
