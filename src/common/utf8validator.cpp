/*
 * Validates UTF-8 piece by piece. feed skips ASCII in 16-byte blocks and hands each multi-byte
 * sequence to checkSequence, which narrows the allowed second byte by lead byte. A sequence cut
 * off at a piece's end is kept in m_pending, at most three bytes. It is finished with the next
 * piece's first bytes.
 */
#include "utf8validator.h"

#include <algorithm>
#include <cstring>

namespace {

// Checks the sequence that starts at s (lead byte >= 0x80) with avail bytes at
// hand. Returns its length when complete and valid, 0 when valid so far but cut
// off, -1 when invalid.
int checkSequence(const unsigned char *s, std::size_t avail)
{
    const unsigned char c = s[0];
    int length;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        // Leads C0, C1 and F5-FF, and continuation bytes, are rejected. E0 needs A0 or more (no
        // overlong form) and ED allows at most 9F: ED A0 80, which would be U+D800, fails. F0
        // needs 90 or more and F4 allows at most 8F.
        if (c == 0xE0)
            lo = 0xA0;
        else if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    } else {
        return -1;
    }
    if (avail >= 2 && (s[1] < lo || s[1] > hi))
        return -1;
    for (int k = 2; k < length && std::size_t(k) < avail; ++k)
        if ((s[k] & 0xC0) != 0x80)
            return -1;
    return avail >= std::size_t(length) ? length : 0;
}

inline bool allAscii8(const unsigned char *p)
{
    std::uint64_t v;
    // memcpy reads the eight bytes with no alignment demand.
    std::memcpy(&v, p, 8);
    return (v & 0x8080808080808080ULL) == 0;
}

}  // namespace

bool Utf8Validator::feed(const unsigned char *data, std::size_t size)
{
    if (m_failed)
        return false;
    std::size_t i = 0;
    if (m_pendingSize > 0) {
        unsigned char joined[4];
        std::memcpy(joined, m_pending, m_pendingSize);
        const std::size_t take = std::min<std::size_t>(4 - m_pendingSize, size);
        std::memcpy(joined + m_pendingSize, data, take);
        const int r = checkSequence(joined, m_pendingSize + take);
        if (r < 0) {
            m_failed = true;
            return false;
        }
        if (r == 0) {  // still cut off: all of data belongs to the sequence
            std::memcpy(m_pending + m_pendingSize, data, size);
            m_pendingSize += size;
            return true;
        }
        // Example: pending E2 82 and data AC 41 give r = 3, so scanning resumes at data[1].
        i = std::size_t(r) - m_pendingSize;
        m_pendingSize = 0;
    }
    while (i < size) {
        while (i + 16 <= size && allAscii8(data + i) && allAscii8(data + i + 8))
            i += 16;
        if (i >= size)
            break;
        if (data[i] < 0x80) {
            ++i;
            continue;
        }
        const int r = checkSequence(data + i, size - i);
        if (r < 0) {
            m_failed = true;
            return false;
        }
        if (r == 0) {
            m_pendingSize = size - i;
            std::memcpy(m_pending, data + i, m_pendingSize);
            return true;
        }
        i += std::size_t(r);
    }
    return true;
}

bool isValidUtf8(const char *data, std::size_t size)
{
    Utf8Validator v;
    // atBoundary turns a sequence cut off at the buffer's end into a failure.
    return v.feed(data, size) && v.atBoundary();
}
