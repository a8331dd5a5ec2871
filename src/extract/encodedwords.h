#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Header values of Internet messages with encoded words (RFC 2047).

// The text of a header value as it stands in the message (folded, with its
// line breaks): the folding is undone and the value trimmed; every encoded
// word "=?charset?Q?...?=" or "=?charset?B?...?=" is decoded on its own; the
// blanks between two encoded words that follow each other are dropped; a word
// that cannot be decoded (unknown charset or encoding, broken base64 or
// quoted-printable) stays as written. Text outside the words is UTF-8 when
// it is valid UTF-8, else the ANSI code page.
QString decodeHeaderValue(const QByteArray &raw);

// bytes in the named character set (an RFC 2231 language suffix "*en" is
// ignored), through Qt's converters or the name GMime knows it by; nullopt
// when neither knows the character set.
std::optional<QString> decodeInCharset(const QByteArray &bytes, const QByteArray &charset);

// GMime's tables, set up once per process before the first use.
void initGMime();
