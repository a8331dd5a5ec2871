/*
 * Decodes header values of Internet messages. The raw bytes are unfolded and read as UTF-8 or the
 * ANSI code page, then scanned for RFC 2047 encoded words; each word's Q or B text becomes bytes,
 * and decodeInCharset turns those into text. decodeInCharset tries Qt's converters first, then the
 * name GMime gives the character set, through Qt again or through iconv. initGMime guards GMime's
 * setup so it runs once per process. A word that fails at any step is copied as written.
 */
#include "encodedwords.h"

#include "common/textencoding.h"
#include "common/textfilereader.h"
#include "common/utf8validator.h"

#include <QStringDecoder>

#include <gmime/gmime.h>
#include <mutex>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// The "Q" encoding: "_" is a blank, "=XX" a byte in hexadecimal, every other
// printable ASCII character itself.
std::optional<QByteArray> decodeQ(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'_') {
            bytes += ' ';
        } else if (c == u'=') {
            // A "=" needs two hexadecimal digits after it; "=4" at the end of the text, or "=G1",
            // fails the whole word.
            const int high = i + 1 < text.size() ? hexValue(text[i + 1].unicode()) : -1;
            const int low = i + 2 < text.size() ? hexValue(text[i + 2].unicode()) : -1;
            if (high < 0 || low < 0)
                return std::nullopt;
            // For example "=C3" gives high 12 and low 3, so byte 195, and i skips both digits.
            bytes += char(high * 16 + low);
            i += 2;
        } else if (c > 0x20 && c < 0x7F) {
            bytes += char(c);
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

std::optional<QByteArray> decodeB(QStringView text)
{
    const auto result =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return result.decoded;
}

struct EncodedWord
{
    QString text;
    qsizetype end = 0; // index just past the closing "?="
};

// The encoded word that begins at from ("=?"), when it is one and can be decoded.
std::optional<EncodedWord> encodedWordAt(const QString &value, qsizetype from)
{
    if (!QStringView(value).mid(from).startsWith(u"=?"))
        return std::nullopt;
    const qsizetype charsetEnd = value.indexOf(u'?', from + 2);
    // The charset must be non-empty and followed by one encoding letter and "?". In
    // "=?utf-8?Q?caf=C3=A9?=" charsetEnd is 7, the letter is at 8 and textStart is 10.
    if (charsetEnd <= from + 2 || charsetEnd + 2 >= value.size() || value[charsetEnd + 2] != u'?')
        return std::nullopt;
    const qsizetype textStart = charsetEnd + 3;
    const qsizetype textEnd = value.indexOf(u'?', textStart);
    // The encoded text ends at the next "?", which must be followed by "="; in the example textEnd
    // is 19, so end is 21.
    if (textEnd < 0 || textEnd + 1 >= value.size() || value[textEnd + 1] != u'=')
        return std::nullopt;
    const QStringView charset = QStringView(value).mid(from + 2, charsetEnd - from - 2);
    const QStringView encoded = QStringView(value).mid(textStart, textEnd - textStart);
    // A blank or non-ASCII character in the charset or the text means this is not an encoded word.
    for (QStringView part : {charset, encoded})
        for (QChar c : part)
            if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
                return std::nullopt;
    // The letter is compared without regard to case; any letter but Q or B leaves bytes empty and
    // fails the word.
    const char16_t encoding = value[charsetEnd + 1].toUpper().unicode();
    std::optional<QByteArray> bytes;
    if (encoding == u'Q')
        bytes = decodeQ(encoded);
    else if (encoding == u'B')
        bytes = decodeB(encoded);
    if (!bytes)
        return std::nullopt;
    std::optional<QString> text = decodeInCharset(*bytes, charset.toLatin1());
    if (!text)
        return std::nullopt;
    return EncodedWord{std::move(*text), textEnd + 2};
}

// Folding undone: every line break goes, the blank after it stays.
QByteArray unfolded(const QByteArray &raw)
{
    QByteArray value = raw;
    // Dropping CR and LF joins each continuation line to the one before; its leading blank stays
    // as the separator.
    value.removeIf([](char c) { return c == '\r' || c == '\n'; });
    return value.trimmed();
}

std::optional<QString> decodeThroughGMime(const QByteArray &bytes, const char *charset)
{
    initGMime();
    const char *name = g_mime_charset_iconv_name(charset);
    if (!name)
        return std::nullopt;
    QStringDecoder decoder(name);
    if (decoder.isValid())
        return decoder.decode(bytes);
    iconv_t converter = g_mime_iconv_open("UTF-8", name);
    if (converter == iconv_t(-1))
        return std::nullopt;
    // iconv is tried only when Qt has no converter for GMime's name; its output is copied into a
    // QString before g_free releases it.
    char *utf8 = g_mime_iconv_strndup(converter, bytes.constData(), std::size_t(bytes.size()));
    g_mime_iconv_close(converter);
    if (!utf8)
        return std::nullopt;
    QString text = QString::fromUtf8(utf8);
    g_free(utf8);
    return text;
}

} // namespace

void initGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

std::optional<QString> decodeInCharset(const QByteArray &bytes, const QByteArray &charset)
{
    QByteArray name = charset;
    // For example "utf-8*en" is read as "utf-8".
    if (const qsizetype language = name.indexOf('*'); language >= 0)
        name.truncate(language);
    // An empty charset, or a language suffix alone such as "*en", names no character set.
    if (name.isEmpty())
        return std::nullopt;
    QStringDecoder decoder(name.constData());
    if (decoder.isValid())
        return decoder.decode(bytes);
    return decodeThroughGMime(bytes, name.constData());
}

QString decodeHeaderValue(const QByteArray &raw)
{
    const QByteArray bytes = unfolded(raw);
    const QString value = isValidUtf8(bytes.constData(), std::size_t(bytes.size()))
                              ? QString::fromUtf8(bytes)
                              : decodeText(bytes, TextEncoding::Ansi);
    QString text;
    text.reserve(value.size());
    // For "=?a?Q?x?= =?a?Q?y?=", after x afterWord is 1 and the blank is appended; the second word
    // truncates back to 1, giving "xy". A non-blank resets it to -1, so blanks around plain text
    // stay.
    qsizetype afterWord = -1; // end of the last decoded word in text, while only blanks follow
    for (qsizetype i = 0; i < value.size();) {
        if (std::optional<EncodedWord> word = encodedWordAt(value, i)) {
            if (afterWord >= 0)
                text.truncate(afterWord); // blanks between two words are not text
            text += word->text;
            afterWord = text.size();
            i = word->end;
            continue;
        }
        if (!isBlank(value[i]))
            afterWord = -1;
        // A "=?" that did not decode is copied character by character like plain text.
        text += value[i++];
    }
    return text;
}
