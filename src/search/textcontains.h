#pragma once

#include <QString>

// True when wanted occurs in text; without case sensitivity only the ASCII
// letters a-z are folded, so "ä" and "Ä" stay different.
bool TextContains(const QString &text, const QString &wanted, bool caseSensitive);
