#pragma once

#include "bytefinder.h"
#include "chunksource.h"
#include "common/textencoding.h"

#include <QString>
#include <optional>

// How a wanted text is matched against a plain-text file.
enum class MatchMode {
    Lines,  // within one line (lines split at CR LF, CR or LF)
    Block,  // in the whole text with every line followed by CR LF
};

// One wanted text, prepared once and matched against many plain-text files.
// The result is the one a search of the decoded text gives, but wherever the
// encoding allows, the bytes are searched directly: the wanted text is encoded
// instead of the file decoded. Strict UTF-8 is validated as far as the result
// depends on it (in Lines mode up to the end of the matching line, in Block
// mode the whole file). Memory stays bounded whatever the file's size.
// Not thread-safe: one instance per worker.
class PlainTextQuery
{
public:
    PlainTextQuery(const QString &wanted, bool caseSensitive, MatchMode mode);

    const QString &wanted() const { return m_wanted; }
    bool caseSensitive() const { return m_caseSensitive; }
    MatchMode mode() const { return m_mode; }

    // Reads the file in encoding, unless a byte-order mark names another one.
    // Throws TarvolinError when the file cannot be read or is not valid UTF-8
    // where UTF-8 is required.
    bool searchFile(NativeFile file, TextEncoding encoding, ScanBuffers &buffers);

    // Automatic detection: a byte-order mark, 00 00 FE FF (UTF-16 BE) or
    // 2B 2F 76 (UTF-7) decide; otherwise strict UTF-8, and ANSI when that fails.
    bool searchFileDetected(NativeFile file, ScanBuffers &buffers);

private:
    enum class ScanResult { Found, NotFound, InvalidUtf8 };

    bool searchIn(ChunkSource &source, TextEncoding encoding, ScanBuffers &buffers);
    ScanResult scanBytes(ChunkSource &source, const ByteFinder &finder, bool validateUtf8,
                         ScanBuffers &buffers) const;
    ScanResult scanByteLines(ChunkSource &source, const ByteFinder &finder, bool validateUtf8,
                             ScanBuffers &buffers) const;
    ScanResult scanByteBlock(ChunkSource &source, const ByteFinder &finder, bool validateUtf8,
                             ScanBuffers &buffers) const;
    bool scanUtf16Lines(ChunkSource &source, const ByteFinder &finder) const;
    bool scanDecoded(ChunkSource &source, TextEncoding encoding) const;

    struct CodePageNeedle
    {
        SingleByteCodePage::Encoded state;
        ByteFinder finder;
    };
    const CodePageNeedle &codePageNeedle(TextEncoding encoding);

    QString m_wanted;
    bool m_caseSensitive;
    MatchMode m_mode;
    bool m_neverInLine;  // Lines mode and the text holds a line break
    bool m_asciiOnly;
    QString m_wanted16;  // upper-cased when not case-sensitive
    ByteFinder m_utf8Finder;
    const SingleByteCodePage *m_ansiPage;   // null for a multi-byte ANSI code page
    const SingleByteCodePage *m_asciiPage;
    std::optional<CodePageNeedle> m_ansiNeedle, m_asciiNeedle;  // made on first use
    // The text in UTF-16 LE and BE bytes, for Lines mode; unset when the text
    // holds surrogates or U+FFFD, which decoding may not reproduce byte for byte.
    std::optional<ByteFinder> m_utf16Finder[2];
};

// Line-wise search of a plain-text file; throws when it cannot be opened or decoded.
bool FindInTextFile(const QString &path, const QString &wanted, bool caseSensitive,
                    TextEncoding encoding);
