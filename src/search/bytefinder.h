#pragma once

#include <QByteArray>
#include <cstddef>

// Finds a byte string in a buffer, exactly or with the ASCII letters a-z folded.
// Candidates are located 16 bytes at a time with SSE2 on two of the needle's
// rarest bytes and then verified, the approach of fast grep tools; valid for
// any byte-based encoding in which bytes below 0x80 are ASCII.
class ByteFinder
{
public:
    ByteFinder() = default;
    ByteFinder(const QByteArray &needle, bool caseSensitive);
    // foldable[i] != 0 marks the needle bytes that are ASCII letters to be
    // matched in either case (for encodings where not every byte is a character).
    ByteFinder(const QByteArray &needle, const QByteArray &foldable);

    // Offset of the first occurrence in data[0, size), or -1. An empty needle
    // is never found.
    std::ptrdiff_t find(const char *data, std::size_t size) const;

    std::size_t size() const { return std::size_t(m_needle.size()); }
    bool caseSensitive() const { return m_caseSensitive; }

private:
    void prepare();
    bool matchesAt(const unsigned char *p) const;
    std::ptrdiff_t findScalar(const unsigned char *data, std::size_t from, std::size_t size) const;
    std::ptrdiff_t findSse2(const unsigned char *data, std::size_t size) const;
    std::ptrdiff_t findAvx2(const unsigned char *data, std::size_t size) const;

    QByteArray m_needle;
    // For verification 8 bytes at a time: (text | m_foldMask) == m_folded, where
    // m_foldMask has 0x20 at the letters of a needle that is not case-sensitive
    // (c | 0x20 is the small letter exactly for the two cases of that letter).
    QByteArray m_folded, m_foldMask;
    bool m_caseSensitive = true;
    std::size_t m_pos1 = 0, m_pos2 = 0;  // offsets of the two filter bytes
    unsigned char m_b1a = 0, m_b1b = 0, m_b2a = 0, m_b2b = 0;  // each in both cases
};
