#include "bytefinder.h"

#include "common/asciicase.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Rough frequency rank of a byte in text: higher is more common. Used only to
// choose which needle bytes filter candidates.
int commonness(unsigned char c)
{
    static const char *const byFrequency = " etaoinshrdlcumwfgypbvkjxqz";
    const bool upper = c >= 'A' && c <= 'Z';
    const char *p = c != 0 ? std::strchr(byFrequency, upper ? c + 32 : c) : nullptr;
    if (p) {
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
    if (!caseSensitive)
        for (char &c : m_needle)
            c = char(asciiUpper(static_cast<unsigned char>(c)));
    const auto *n = reinterpret_cast<const unsigned char *>(m_needle.constData());
    const std::size_t len = size();
    if (len == 0)
        return;
    auto score = [&](std::size_t i) {
        int s = commonness(n[i]);
        if (!caseSensitive && otherCase(n[i]) != n[i])
            s += commonness(otherCase(n[i]));
        return s;
    };
    // The rarest byte, then the rarest byte at another offset.
    m_pos1 = 0;
    for (std::size_t i = 1; i < len; ++i)
        if (score(i) < score(m_pos1))
            m_pos1 = i;
    m_pos2 = m_pos1;
    for (std::size_t i = 0; i < len; ++i)
        if (i != m_pos1 && (m_pos2 == m_pos1 || score(i) < score(m_pos2)))
            m_pos2 = i;
    if (m_pos2 < m_pos1)
        std::swap(m_pos1, m_pos2);
    m_b1a = n[m_pos1];
    m_b2a = n[m_pos2];
    m_b1b = caseSensitive ? m_b1a : otherCase(m_b1a);
    m_b2b = caseSensitive ? m_b2a : otherCase(m_b2a);
}

bool ByteFinder::matchesAt(const unsigned char *p) const
{
    const auto *n = reinterpret_cast<const unsigned char *>(m_needle.constData());
    const std::size_t len = size();
    if (m_caseSensitive)
        return std::memcmp(p, n, len) == 0;
    for (std::size_t i = 0; i < len; ++i)
        if (asciiUpper(p[i]) != n[i])
            return false;
    return true;
}

std::ptrdiff_t ByteFinder::findScalar(const unsigned char *data, std::size_t from,
                                      std::size_t size) const
{
    const std::size_t len = this->size();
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
    if (len == 1 && m_b1a == m_b1b) {
        const void *hit = std::memchr(data, m_b1a, size);
        return hit ? static_cast<const unsigned char *>(hit) - data : -1;
    }
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i f1a = _mm_set1_epi8(char(m_b1a)), f1b = _mm_set1_epi8(char(m_b1b));
    const __m128i f2a = _mm_set1_epi8(char(m_b2a)), f2b = _mm_set1_epi8(char(m_b2b));
    // Block at i covers candidate starts i..i+15; it reads up to i+pos2+15.
    const std::size_t last = size - len;  // last candidate start
    for (; i + 15 <= last; i += 16) {
        const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + m_pos1));
        const __m128i c2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + m_pos2));
        const __m128i e1 = _mm_or_si128(_mm_cmpeq_epi8(c1, f1a), _mm_cmpeq_epi8(c1, f1b));
        const __m128i e2 = _mm_or_si128(_mm_cmpeq_epi8(c2, f2a), _mm_cmpeq_epi8(c2, f2b));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(e1, e2)));
        while (mask != 0) {
            const unsigned bit = unsigned(__builtin_ctz(mask));
            if (matchesAt(data + i + bit))
                return std::ptrdiff_t(i + bit);
            mask &= mask - 1;
        }
    }
#endif
    return findScalar(data, i, size);
}
