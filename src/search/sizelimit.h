#pragma once

#include <QString>

// The "Ignore Large Files" text as a signed 64-bit byte count: optional leading
// blanks, an optional sign, then decimal digits or hexadecimal ones after "$" or
// "0x". Anything else (trailing blanks too) or a value out of range gives 0,
// which means no limit, as does any value below 1.
qint64 parseSizeLimit(const QString &text);
