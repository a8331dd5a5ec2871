/*
 * Turns a size text into a signed 64-bit count in one pass: first blanks, then a sign, then a base
 * prefix, then digits. The digits are accumulated as a negative number and negated at the end. Any
 * bad character, an empty digit part or an overflow gives 0.
 */
#include "sizelimit.h"

#include <limits>

qint64 parseSizeLimit(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n)
        return 0;
    // Accumulate as a negative number, so that the most negative value fits.
    const qint64 min = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0 || digit >= base)
            return 0;
        // Stops before value * base - digit would fall below the minimum. For example, with base
        // 10 a value already below (min + digit) / 10 cannot take one more digit.
        if (value < (min + digit) / base)
            return 0;
        value = value * base - digit;
    }
    if (!negative) {
        // "9223372036854775808" just fits as min but has no positive counterpart, so it gives 0.
        // "-9223372036854775808" returns min.
        if (value == min)
            return 0;
        return -value;
    }
    return value;
}
