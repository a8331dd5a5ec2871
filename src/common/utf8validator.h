#pragma once

#include <cstddef>
#include <cstdint>

// Strict UTF-8 validation (no overlong forms, no surrogates, nothing above
// U+10FFFF) that can be fed in pieces: a sequence cut at the end of one piece
// is completed by the next.
class Utf8Validator
{
public:
    // False when data, following what was fed before, holds an invalid sequence.
    // After a false result the validator stays failed.
    bool feed(const unsigned char *data, std::size_t size);
    bool feed(const char *data, std::size_t size)
    {
        return feed(reinterpret_cast<const unsigned char *>(data), size);
    }

    // True when no sequence is left open; call at the end of the input, or
    // where a line break comes next (a break inside a sequence is an error).
    bool atBoundary() const { return !m_failed && m_pendingSize == 0; }
    bool failed() const { return m_failed; }
    void reset() { m_pendingSize = 0; m_failed = false; }

private:
    unsigned char m_pending[4] = {};
    std::size_t m_pendingSize = 0;
    bool m_failed = false;
};

// Whole-buffer check.
bool isValidUtf8(const char *data, std::size_t size);
