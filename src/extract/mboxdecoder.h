#pragma once

#include "decoder.h"

#include <QString>

// The built-in MBOX decoder. The file is read as text (the encoding of its
// byte-order mark, else the ANSI code page) and cut into messages at the
// "From " separator lines, which are dropped. Each message that has lines is
// given as "=== Message n ===", CR LF, its lines each followed by CR LF, and
// two more CR LF when another message follows; n counts the separators seen
// before it, so lines before the first separator form message 0. Messages are
// not parsed: headers and encoded bodies are searched as they stand.
//
// Throws TarvolinError when the file cannot be read or is larger than the
// decoder takes in.
QString ConvertMboxToString(const QString &path, const DecodeContext &context = {});

// True for a line that starts a new message.
bool isMboxSeparator(QStringView line);
