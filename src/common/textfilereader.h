#pragma once

#include "textencoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Reading plain-text files: byte-order marks, decoding and line splitting.
// Every function throws TarvolinError when the file cannot be opened or read,
// or when strict UTF-8 meets an invalid sequence.

struct ByteOrderMark
{
    TextEncoding encoding;
    int length;
};

// EF BB BF (UTF-8), FF FE (UTF-16 LE) or FE FF (UTF-16 BE) at the start of data.
std::optional<ByteOrderMark> detectByteOrderMark(const char *data, std::size_t size);

// Decodes bytes in encoding, unless a byte-order mark at their start names
// another one (the mark itself is dropped).
QString decodeText(const QByteArray &bytes, TextEncoding encoding);

// Splits at CR LF, CR or LF; a break at the very end adds no empty line.
QStringList splitLines(QStringView text);

// The whole content of a file.
QByteArray readWholeFile(const QString &path);

// Clears lines, then fills it with the file's lines in encoding (mark rule applied).
void LoadFileLines(const QString &path, TextEncoding encoding, QStringList &lines);

// Guess from the file's signature: EF BB BF UTF-8, FE FF UTF-16 BE, FF FE UTF-16 LE,
// 00 00 FE FF UTF-16 BE, 2B 2F 76 UTF-7, anything else (an empty file too) ANSI.
TextEncoding DetectFileEncoding(const QString &path);

// The file's lines read as UTF-8, or as ANSI when that fails, each followed by
// CR LF; empty when the file cannot be read at all.
QString readLinesUtf8ThenAnsi(const QString &path);
