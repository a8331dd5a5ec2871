/*
 * Replaces the private-use code points that Word uses for Symbol and Wingdings bullets with
 * Unicode look-alikes. symbolFontText picks a table by font name, compared after trimming and
 * without case, and mapped rewrites a copy of the text one UTF-16 unit at a time. Text in any
 * other font comes back unchanged.
 */
#include "symbolfontchars.h"

namespace {

struct Glyph
{
    char16_t privateUse;
    char16_t unicode;
};

// What the fonts draw at these places (Word's bullet library and its usual
// neighbours).
constexpr Glyph symbolGlyphs[] = {
    {0xF0B7, 0x2022}, // •
};

constexpr Glyph wingdingsGlyphs[] = {
    {0xF06C, 0x25CF}, // ●
    {0xF06E, 0x25A0}, // ■
    {0xF071, 0x2751}, // ❑
    {0xF075, 0x25C6}, // ◆
    {0xF076, 0x2756}, // ❖
    {0xF0A7, 0x25AA}, // ▪
    {0xF0D8, 0x27A2}, // ➢
    {0xF0FC, 0x2713}, // ✓
};

// Each unit is checked against the whole table; units found in no table are kept as they are.
template <std::size_t N> QString mapped(QStringView text, const Glyph (&glyphs)[N])
{
    QString out = text.toString();
    for (QChar &c : out)
        for (const Glyph &g : glyphs)
            if (c.unicode() == g.privateUse)
                c = QChar(g.unicode);
    return out;
}

} // namespace

QString symbolFontText(QStringView text, QStringView fontName)
{
    const QStringView font = fontName.trimmed();
    if (font.compare(u"Symbol", Qt::CaseInsensitive) == 0)
        return mapped(text, symbolGlyphs);
    if (font.compare(u"Wingdings", Qt::CaseInsensitive) == 0)
        return mapped(text, wingdingsGlyphs);
    return text.toString();
}
