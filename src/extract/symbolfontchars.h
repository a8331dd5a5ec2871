#pragma once

#include <QString>
#include <QStringView>

// Word stores a bullet or symbol drawn in the Symbol or Wingdings font as a
// private-use character (U+F000 plus the font's byte: U+F0B7 is the Symbol
// bullet). This gives text as a reader sees it: each such character that is
// a bullet Word offers becomes its Unicode look-alike ("•", "▪", "➢", "✓"...);
// other characters, and text in any other font, stay as they are.
QString symbolFontText(QStringView text, QStringView fontName);
