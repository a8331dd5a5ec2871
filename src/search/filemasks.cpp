/*
 * Compiles filename masks into element lists, matches names against them, and splits filter text
 * into patterns, then bundles these into a per-folder FileNameFilter. A FileMask is parsed once in
 * its constructor, which throws TarvolinError on a malformed set or too many star runs. matches
 * then runs a two-pointer scan that backtracks to the last star. FileNameFilter either keeps the
 * text for a case-sensitive substring test or compiles one FileMask per pattern from
 * splitFilterPatterns.
 */
#include "filemasks.h"

#include "common/asciicase.h"

namespace {

// This limits afterStar in the constructor. The counter rises once for each run of stars that is
// followed by an element or ends the mask, so "*a*b" counts 2 and the 31st such run throws.
constexpr int maxElementsAfterStar = 30;

// Every code unit up to and including the space separates patterns, control characters included.
bool isSeparatorChar(QChar c) { return c.unicode() <= u' '; }

TarvolinError invalidMask(const QString &mask, qsizetype index)
{
    // The position is reported 1-based.
    return TarvolinError(QStringLiteral("'%1' is an invalid mask at (%2)").arg(mask).arg(index + 1));
}

}  // namespace

bool FileMask::Element::matches(char16_t c) const
{
    switch (kind) {
    case AnyChar:
        return true;
    case Literal:
        // Both sides are ASCII upper-cased, so only ASCII letters compare without case; other
        // characters must be equal.
        return asciiUpper(c) == literal;
    case Set: {
        const char16_t u = asciiUpper(c);
        bool in = false;
        // Ranges are inclusive at both ends, and the result is flipped for a negated set.
        for (const Range &r : ranges)
            if (u >= r.low && u <= r.high) {
                in = true;
                break;
            }
        return in != negate;
    }
    case Star:
        // A star is handled by FileMask::matches itself and never consumes a character through
        // this test.
        break;
    }
    return false;
}

FileMask::FileMask(const QString &mask)
{
    const qsizetype n = mask.size();
    int afterStar = 0;     // elements that directly followed a run of "*"
    bool starPending = false;
    // Each added element first emits a pending star run, so consecutive stars become one Star
    // element placed before it.
    auto addElement = [&](Element e, qsizetype at) {
        if (starPending) {
            if (++afterStar > maxElementsAfterStar)
                throw invalidMask(mask, at);
            m_elements.push_back(Element{Element::Star});
            starPending = false;
        }
        m_elements.push_back(std::move(e));
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = mask[i].unicode();
        if (c == u'*') {
            starPending = true;
        } else if (c == u'?') {
            if (!starPending)
                addElement(Element{Element::AnyChar}, i);
        } else if (c == u'[') {
            Element set{Element::Set};
            qsizetype j = i + 1;
            // A ! counts as negation only directly after the [; anywhere else it is an ordinary
            // member.
            if (j < n && mask[j] == u'!') {
                set.negate = true;
                ++j;
            }
            char16_t last = 0;
            bool haveLast = false;
            for (; j < n && mask[j] != u']'; ++j) {
                const char16_t d = mask[j].unicode();
                // A - just before ] is an ordinary member. Any other - turns the previous single
                // member into a range: "[a-f]" first pushes {A,A} and then raises its high bound
                // to F.
                if (d == u'-' && !(j + 1 < n && mask[j + 1] == u']')) {
                    // A - with no single member before it, as in "[-a]" or the second - of
                    // "[a-c-e]", makes the mask invalid.
                    if (!haveLast)
                        throw invalidMask(mask, j);
                    ++j;
                    // A mask that ends inside a range leaves j at n, which the check below reports
                    // as an unclosed set.
                    if (j >= n)
                        break;
                    set.ranges.back().high = asciiUpper(mask[j].unicode());
                    haveLast = false;
                } else {
                    last = asciiUpper(d);
                    haveLast = true;
                    set.ranges.push_back(Range{last, last});
                }
            }
            // An unclosed set is invalid, and so is an empty one such as "[]" or "[!]". A ] can
            // never be a member, since the first one closes the set.
            if (j >= n || set.ranges.empty())
                throw invalidMask(mask, j);
            addElement(std::move(set), i);
            // The outer loop's ++i then steps past the closing ].
            i = j;
        } else {
            Element lit{Element::Literal};
            lit.literal = asciiUpper(c);
            addElement(std::move(lit), i);
        }
    }
    // Trailing stars are emitted here, since no element followed to emit them.
    if (starPending) {
        if (++afterStar > maxElementsAfterStar)
            throw invalidMask(mask, n);
        m_elements.push_back(Element{Element::Star});
    }
}

bool FileMask::matches(QStringView name) const
{
    // Two pointers with back-tracking to the last star: every other element
    // takes exactly one character.
    const std::size_t elements = m_elements.size();
    std::size_t p = 0, s = 0;
    std::size_t starP = SIZE_MAX, starS = 0;
    const std::size_t len = std::size_t(name.size());
    // Example: elements Star . T X T against "a.txt". The star records starP 0 and starS 0, then
    // '.' fails at 'a', so backtracking sets starS to 1. From there . T X T each take one
    // character, and the end leaves p equal to the element count.
    while (s < len) {
        if (p < elements && m_elements[p].kind == Element::Star) {
            starP = p++;
            starS = s;
        } else if (p < elements && m_elements[p].matches(name[qsizetype(s)].unicode())) {
            ++p;
            ++s;
        } else if (starP != SIZE_MAX) {
            p = starP + 1;
            s = ++starS;
        } else {
            return false;
        }
    }
    // Stars left at the end of the mask match the empty rest of the name.
    while (p < elements && m_elements[p].kind == Element::Star)
        ++p;
    return p == elements;
}

QStringList splitFilterPatterns(const QString &filter)
{
    QStringList patterns;
    const qsizetype n = filter.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && isSeparatorChar(filter[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString pattern;
        // Inside quotes, blanks and semicolons belong to the pattern and a doubled quote is one
        // quote; a missing closing quote ends the pattern at the end of the text.
        if (filter[i] == u'"') {
            ++i;
            while (i < n) {
                if (filter[i] == u'"') {
                    if (i + 1 < n && filter[i + 1] == u'"') {
                        pattern += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                pattern += filter[i++];
            }
        } else {
            while (i < n && !isSeparatorChar(filter[i]) && filter[i] != u';')
                pattern += filter[i++];
        }
        // Patterns may be empty, as from "" or from ";;".
        patterns.append(pattern);
        skipBlanks();
        // Example: 'a.txt "my file";' gives a.txt, my file and an empty pattern; the empty mask
        // matches only an empty name.
        if (i < n && filter[i] == u';') {
            ++i;
            skipBlanks();
            if (i >= n)
                patterns.append(QString());
        }
    }
    return patterns;
}

bool MatchesFilterMasks(const QString &name, const QString &filter)
{
    // Each call splits and compiles the masks anew, whereas FileNameFilter keeps them compiled.
    for (const QString &pattern : splitFilterPatterns(filter))
        if (FileMask(pattern).matches(name))
            return true;
    return false;
}

bool NameContains(const QString &name, const QString &filter, bool caseSensitive)
{
    if (caseSensitive)
        return name.contains(filter, Qt::CaseSensitive);
    // Only ASCII letters are folded, and the compare itself stays case-sensitive, so other letters
    // must match exactly.
    return toAsciiUpper(name).contains(toAsciiUpper(filter), Qt::CaseSensitive);
}

FileNameFilter::FileNameFilter(const QString &filterText, bool substringMode)
    : m_text(filterText), m_substringMode(substringMode)
{
    if (substringMode) {
        // In substring mode the text is not parsed as masks, so this path never throws, and only
        // an empty text matches every name.
        m_matchesEverything = filterText.isEmpty();
        return;
    }
    for (const QString &pattern : splitFilterPatterns(filterText)) {
        m_masks.emplace_back(pattern);
        // A lone * pattern lets every name pass, yet the loop goes on, so each other pattern is
        // still compiled and can still throw.
        if (pattern == QLatin1String("*"))
            m_matchesEverything = true;
    }
}

bool FileNameFilter::matches(QStringView name) const
{
    if (m_matchesEverything)
        return true;
    if (m_substringMode)
        return name.contains(m_text, Qt::CaseSensitive);
    for (const FileMask &mask : m_masks)
        if (mask.matches(name))
            return true;
    return false;
}
