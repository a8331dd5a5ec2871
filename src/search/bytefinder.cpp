/*
 * Locates a needle in a byte buffer. The constructors build a fold mask holding 0x20 at each
 * needle byte that is an ASCII letter to be matched in either case, and prepare picks the two
 * rarest bytes as filters. find then dispatches to memchr, an AVX2 loop or an SSE2 loop, and the
 * remaining starts go through findScalar. The vector loops test 16 or 32 starts at once against
 * both filter bytes in both cases, and pass only starts where both hit to matchesAt, which
 * compares the whole needle. All of this state is fixed by prepare and only read by the searches.
 */
#include "bytefinder.h"

#include "common/asciicase.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Rough frequency rank of a byte in text: higher is more common. Used only to
// choose which needle bytes filter candidates.
int commonness(unsigned char c)
{
    // Handled first also because strchr would otherwise match the list's terminating zero.
    if (c == 0)
        return 250;  // every other byte of UTF-16 text
    static const char *const byFrequency = " etaoinshrdlcumwfgypbvkjxqz";
    const bool upper = c >= 'A' && c <= 'Z';
    const char *p = std::strchr(byFrequency, upper ? c + 32 : c);
    if (p) {
        // The rank falls by 5 per place: ' ' gets 200, 'e' 195 and 'z' 70. A capital gets a
        // quarter of its small letter's rank, so 'E' gets 48.
        const int rank = 200 - int(p - byFrequency) * 5;
        return upper ? rank / 4 : rank;
    }
    if (c >= '0' && c <= '9')
        return 60;
    if (c == '\n' || c == '.' || c == ',')
        return 70;
    if (c >= 0x80)
        return 20;
    return 30;
}

// Swaps case for ASCII letters only; every other byte, including those at 0x80 and above, is its
// own other case.
unsigned char otherCase(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 'a' && c <= 'z')
        return c - 32;
    return c;
}

}  // namespace

ByteFinder::ByteFinder(const QByteArray &needle, bool caseSensitive)
    : m_needle(needle), m_caseSensitive(caseSensitive)
{
    // Every ASCII letter of the needle becomes foldable here; a needle without letters gets no
    // mask bits, so folding changes nothing for it.
    m_foldMask = QByteArray(needle.size(), '\0');
    if (!caseSensitive)
        for (qsizetype i = 0; i < needle.size(); ++i)
            if (otherCase(static_cast<unsigned char>(needle[i])) != static_cast<unsigned char>(needle[i]))
                m_foldMask[i] = 0x20;
    prepare();
}

ByteFinder::ByteFinder(const QByteArray &needle, const QByteArray &foldable)
    : m_needle(needle), m_caseSensitive(true)
{
    m_foldMask = QByteArray(needle.size(), '\0');
    // Only letters marked foldable get a mask bit. If there are none, m_caseSensitive stays true
    // and matchesAt takes the plain memcmp path.
    for (qsizetype i = 0; i < needle.size(); ++i)
        if (foldable[i] && otherCase(static_cast<unsigned char>(needle[i])) != static_cast<unsigned char>(needle[i])) {
            m_foldMask[i] = 0x20;
            m_caseSensitive = false;
        }
    prepare();
}

void ByteFinder::prepare()
{
    const std::size_t len = size();
    // An empty needle leaves the filter offsets at 0 and builds no folded copy; find returns -1
    // for it before using either.
    if (len == 0)
        return;
    m_folded = m_needle;
    for (qsizetype i = 0; i < m_needle.size(); ++i)
        m_folded[i] = char(m_needle[i] | m_foldMask[i]);
    const auto *n = reinterpret_cast<const unsigned char *>(m_folded.constData());
    auto foldable = [&](std::size_t i) { return m_foldMask[qsizetype(i)] != 0; };
    // A foldable byte scores the sum of both its cases, since a text byte in either case passes
    // the filter.
    auto score = [&](std::size_t i) {
        int s = commonness(n[i]);
        if (foldable(i))
            s += commonness(otherCase(n[i]));
        return s;
    };
    // The rarest byte, then the rarest byte at another offset.
    m_pos1 = 0;
    for (std::size_t i = 1; i < len; ++i)
        if (score(i) < score(m_pos1))
            m_pos1 = i;
    m_pos2 = m_pos1;
    // m_pos2 first takes the first other offset, then any lower score. For a one-byte needle it
    // stays equal to m_pos1, so both filters test the same byte.
    for (std::size_t i = 0; i < len; ++i)
        if (i != m_pos1 && (m_pos2 == m_pos1 || score(i) < score(m_pos2)))
            m_pos2 = i;
    // Ordered so that m_pos2 is the larger offset.
    if (m_pos2 < m_pos1)
        std::swap(m_pos1, m_pos2);
    m_b1a = n[m_pos1];
    m_b2a = n[m_pos2];
    // For a byte that is not foldable, both variants are the same byte, so the two comparisons in
    // the loops coincide.
    m_b1b = foldable(m_pos1) ? otherCase(m_b1a) : m_b1a;
    m_b2b = foldable(m_pos2) ? otherCase(m_b2a) : m_b2a;
}

bool ByteFinder::matchesAt(const unsigned char *p) const
{
    const std::size_t len = size();
    // Without mask bits, m_folded equals the needle, so a byte comparison is enough.
    if (m_caseSensitive)
        return std::memcmp(p, m_folded.constData(), len) == 0;
    const char *folded = m_folded.constData(), *mask = m_foldMask.constData();
    std::size_t k = 0;
    for (; k + 8 <= len; k += 8) {
        std::uint64_t text, f, m;
        std::memcpy(&text, p + k, 8);
        std::memcpy(&f, folded + k, 8);
        std::memcpy(&m, mask + k, 8);
        // For needle "Ab" and text "aB", the mask is 0x20 0x20; 'a'|0x20 is 'a' and 'B'|0x20 is
        // 'b', which equals the folded "ab", so it matches.
        if ((text | m) != f)
            return false;
    }
    for (; k < len; ++k)
        if ((p[k] | static_cast<unsigned char>(mask[k])) != static_cast<unsigned char>(folded[k]))
            return false;
    return true;
}

std::ptrdiff_t ByteFinder::findScalar(const unsigned char *data, std::size_t from,
                                      std::size_t size) const
{
    const std::size_t len = this->size();
    // Tries every start that leaves room for the whole needle; the first filter byte rejects most
    // starts before the full comparison.
    for (std::size_t i = from; i + len <= size; ++i) {
        const unsigned char c1 = data[i + m_pos1];
        if ((c1 == m_b1a || c1 == m_b1b) && matchesAt(data + i))
            return std::ptrdiff_t(i);
    }
    return -1;
}

std::ptrdiff_t ByteFinder::find(const char *bytes, std::size_t size) const
{
    const std::size_t len = this->size();
    if (len == 0 || size < len)
        return -1;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes);
    // A single byte without a case variant is a plain memchr; a single foldable letter goes
    // through the vector path.
    if (len == 1 && m_b1a == m_b1b) {
        const void *hit = std::memchr(data, m_b1a, size);
        return hit ? static_cast<const unsigned char *>(hit) - data : -1;
    }
#if defined(__x86_64__)
    // Probed once; C++ guarantees the static is initialised only once, even with several threads.
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2)
        return findAvx2(data, size);
#endif
    return findSse2(data, size);
}

// Each block covers the candidate starts i..i+W-1 and reads up to i+pos2+W-1,
// which stays inside the buffer while i+W-1 <= size-len.

std::ptrdiff_t ByteFinder::findSse2(const unsigned char *data, std::size_t size) const
{
    // Needed because findAvx2 can pass a tail one byte shorter than the needle.
    if (size < this->size())
        return -1;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i f1a = _mm_set1_epi8(char(m_b1a)), f1b = _mm_set1_epi8(char(m_b1b));
    const __m128i f2a = _mm_set1_epi8(char(m_b2a)), f2b = _mm_set1_epi8(char(m_b2b));
    // last is the highest start at which the needle fits, and a block runs only while all 16 of
    // its starts are at or below it. For size 100 and length 10, last is 90: blocks run at 0
    // through 64, and findScalar checks 80 to 90.
    const std::size_t last = size - this->size();
    for (; i + 15 <= last; i += 16) {
        const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + m_pos1));
        const __m128i c2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + m_pos2));
        const __m128i e1 = _mm_or_si128(_mm_cmpeq_epi8(c1, f1a), _mm_cmpeq_epi8(c1, f1b));
        const __m128i e2 = _mm_or_si128(_mm_cmpeq_epi8(c2, f2a), _mm_cmpeq_epi8(c2, f2b));
        // Bit b is set when start i+b has both filter bytes, each in one of its cases.
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(e1, e2)));
        while (mask != 0) {
            // The lowest bit is taken first, so the earliest candidate is verified first and the
            // result is the first occurrence.
            const unsigned bit = unsigned(__builtin_ctz(mask));
            if (matchesAt(data + i + bit))
                return std::ptrdiff_t(i + bit);
            mask &= mask - 1;
        }
    }
#endif
    // Checks the remaining starts one by one; without SSE2 this scans everything from 0.
    return findScalar(data, i, size);
}

#if defined(__x86_64__)
// Only this function is built for AVX2, so the rest runs on processors without it; find calls it
// only after the runtime check.
__attribute__((target("avx2"))) std::ptrdiff_t ByteFinder::findAvx2(const unsigned char *data,
                                                                    std::size_t size) const
{
    if (size < this->size())
        return -1;
    std::size_t i = 0;
    const __m256i f1a = _mm256_set1_epi8(char(m_b1a)), f1b = _mm256_set1_epi8(char(m_b1b));
    const __m256i f2a = _mm256_set1_epi8(char(m_b2a)), f2b = _mm256_set1_epi8(char(m_b2b));
    const std::size_t last = size - this->size();
    for (; i + 31 <= last; i += 32) {
        const __m256i c1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + i + m_pos1));
        const __m256i c2 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + i + m_pos2));
        const __m256i e1 = _mm256_or_si256(_mm256_cmpeq_epi8(c1, f1a), _mm256_cmpeq_epi8(c1, f1b));
        const __m256i e2 = _mm256_or_si256(_mm256_cmpeq_epi8(c2, f2a), _mm256_cmpeq_epi8(c2, f2b));
        unsigned mask = unsigned(_mm256_movemask_epi8(_mm256_and_si256(e1, e2)));
        while (mask != 0) {
            const unsigned bit = unsigned(__builtin_ctz(mask));
            if (matchesAt(data + i + bit))
                return std::ptrdiff_t(i + bit);
            mask &= mask - 1;
        }
    }
    // The tail's offset counts from data + i, so i is added back.
    const std::ptrdiff_t rest = findSse2(data + i, size - i);
    return rest < 0 ? -1 : std::ptrdiff_t(i) + rest;
}
#else
// Without x86-64, the AVX2 path is the SSE2 one.
std::ptrdiff_t ByteFinder::findAvx2(const unsigned char *data, std::size_t size) const
{
    return findSse2(data, size);
}
#endif
