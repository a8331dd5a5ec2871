#pragma once

#include <QByteArray>

// The converter name of a Windows code page number, for QStringDecoder:
// 1251 -> "windows-1251", 20866 -> "KOI8-R", 932 -> "Shift_JIS", 65001 -> "UTF-8".
// A number the table does not know gives "windows-N"; callers check isValid().
QByteArray codePageName(int codePage);
