#pragma once

#include <QString>
#include <cstddef>

// Case folding of the search engine: only the ASCII letters a-z are folded.
// Every other character, accented letters included, keeps its case.

constexpr unsigned char asciiUpper(unsigned char c) noexcept
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

constexpr char16_t asciiUpper(char16_t c) noexcept
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

inline QString toAsciiUpper(QString text)
{
    char16_t *p = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        p[i] = asciiUpper(p[i]);
    return text;
}
