/*
 * Maps a Windows code page number to the name QStringDecoder uses. It searches, in order, a fixed
 * table of the numbers whose converter name is not of the form "windows-N". Every other number
 * falls through to that form.
 */
#include "codepages.h"

#include <utility>

QByteArray codePageName(int codePage)
{
    // clang-format off
    static const std::pair<int, const char *> table[] = {
        {37, "IBM037"}, {437, "IBM437"}, {500, "IBM500"}, {708, "ISO-8859-6"}, {737, "ibm-737"},
        {775, "IBM775"}, {850, "IBM850"}, {852, "IBM852"}, {855, "IBM855"}, {857, "IBM857"},
        {858, "IBM00858"}, {860, "IBM860"}, {861, "IBM861"}, {862, "IBM862"}, {863, "IBM863"},
        {864, "IBM864"}, {865, "IBM865"}, {866, "IBM866"}, {869, "IBM869"},
        {932, "Shift_JIS"}, {936, "GBK"}, {949, "windows-949"}, {950, "Big5"}, {1361, "johab"},
        {1200, "UTF-16LE"}, {1201, "UTF-16BE"}, {10000, "macintosh"}, {10007, "x-mac-cyrillic"},
        {20127, "US-ASCII"}, {20866, "KOI8-R"}, {21866, "KOI8-U"},
        {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"}, {28593, "ISO-8859-3"}, {28594, "ISO-8859-4"},
        {28595, "ISO-8859-5"}, {28596, "ISO-8859-6"}, {28597, "ISO-8859-7"}, {28598, "ISO-8859-8"},
        {28599, "ISO-8859-9"}, {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"},
        {38598, "ISO-8859-8-I"}, {50220, "ISO-2022-JP"}, {50221, "ISO-2022-JP"},
        {50222, "ISO-2022-JP"}, {50225, "ISO-2022-KR"}, {51932, "EUC-JP"}, {51936, "GB2312"},
        {51949, "EUC-KR"}, {52936, "HZ-GB-2312"}, {54936, "GB18030"}, {65000, "UTF-7"},
        {65001, "UTF-8"},
    };
    // clang-format on
    for (const auto &[number, name] : table)
        if (number == codePage)
            return name;
    // No number is rejected here: 1251 gives "windows-1251" and 874 gives "windows-874", whether
    // or not such a converter exists.
    return "windows-" + QByteArray::number(codePage);
}
