#pragma once

#include <QString>
#include <QStringDecoder>
#include <array>
#include <optional>

// The encodings of the "Text Encoding" choice for plain-text files.
enum class TextEncoding {
    Ansi,     // the Windows code page of the user's language (see ansiCodePageName)
    Ascii,    // 7-bit ASCII; bytes 0x80-0xFF become U+FFFD
    Utf7,
    Utf8,     // strict: an invalid sequence is an error
    Utf16LE,
    Utf16BE,
};

QString encodingDisplayName(TextEncoding encoding);

// "Windows-1252" and so on: the code page used for ANSI text. It follows the
// locale's language unless setAnsiCodePageOverride() named another one.
QString ansiCodePageName();

// Takes a code page name from the settings or the command line ("1251",
// "cp1251", "windows-1251", "Shift_JIS"...). Returns false, and changes nothing,
// when no decoder exists for it. An empty name returns to the locale's choice.
bool setAnsiCodePageOverride(const QString &name);

// The message of a strict UTF-8 decoding failure.
QString noMappingMessage();

// A single-byte code page as a table, so that text in it can be searched as
// bytes. Bytes the code page leaves undefined map to U+0080..U+00FF of the same
// value, as the Windows conversion does.
class SingleByteCodePage
{
public:
    // The ANSI code page (when it is single-byte) or 7-bit ASCII; null for
    // multi-byte code pages and for the other encodings. Built once per code
    // page and kept for the life of the program.
    static const SingleByteCodePage *forEncoding(TextEncoding encoding);

    char16_t decode(unsigned char byte) const { return m_toUnicode[byte]; }
    QString decode(const char *data, qsizetype size) const;

    // Turns text into the one byte sequence that decodes to it.
    enum class Encoded { Unique, Impossible, Ambiguous };
    // Unique: bytes holds the sequence. Impossible: some character of text is
    // never produced by this code page. Ambiguous: some character comes from
    // several bytes (the caller must search decoded text).
    Encoded encode(const QString &text, QByteArray &bytes) const;

    // True when bytes below 0x80 are ASCII and no byte at or above 0x80 decodes
    // to an ASCII character, so ASCII case folding can work on the bytes.
    bool asciiCompatible() const { return m_asciiCompatible; }

private:
    static std::optional<SingleByteCodePage> build(const QString &codePageName);

    std::array<char16_t, 256> m_toUnicode{};
    bool m_asciiCompatible = false;
};

// A decoder for the encodings that are read through a converter
// (UTF-7, UTF-16, multi-byte ANSI code pages).
QStringDecoder makeDecoder(TextEncoding encoding);
