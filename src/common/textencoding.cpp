/*
 * Picks and builds decoders for the plain-text encodings. The ANSI code page is a process-wide
 * override, read and written under a mutex, or else follows the system locale's language. For
 * single-byte pages, SingleByteCodePage probes a converter once per name into a 256-entry table,
 * so bytes decode and search patterns encode by lookup alone. All other encodings go through
 * makeDecoder.
 */
#include "textencoding.h"

#include "codepages.h"

#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

#include <map>

namespace {

QMutex g_ansiMutex;
// Empty means no override, so the locale's language decides.
QString g_ansiOverride;

// Languages not listed, English among them, get windows-1252.
QString codePageForLanguage(QLocale::Language language)
{
    switch (language) {
    case QLocale::Czech: case QLocale::Polish: case QLocale::Hungarian: case QLocale::Slovak:
    case QLocale::Slovenian: case QLocale::Croatian: case QLocale::Romanian:
    case QLocale::Bosnian: case QLocale::Albanian:
        return QStringLiteral("windows-1250");
    case QLocale::Russian: case QLocale::Ukrainian: case QLocale::Belarusian:
    case QLocale::Bulgarian: case QLocale::Serbian: case QLocale::Macedonian:
    case QLocale::Kazakh: case QLocale::Kyrgyz: case QLocale::Mongolian: case QLocale::Tatar:
        return QStringLiteral("windows-1251");
    case QLocale::Greek:
        return QStringLiteral("windows-1253");
    case QLocale::Turkish: case QLocale::Azerbaijani: case QLocale::Uzbek:
        return QStringLiteral("windows-1254");
    case QLocale::Hebrew: case QLocale::Yiddish:
        return QStringLiteral("windows-1255");
    case QLocale::Arabic: case QLocale::Persian: case QLocale::Urdu:
        return QStringLiteral("windows-1256");
    case QLocale::Estonian: case QLocale::Latvian: case QLocale::Lithuanian:
        return QStringLiteral("windows-1257");
    case QLocale::Vietnamese:
        return QStringLiteral("windows-1258");
    case QLocale::Thai:
        return QStringLiteral("windows-874");
    case QLocale::Japanese:
        return QStringLiteral("Shift_JIS");
    case QLocale::Chinese:
        return QStringLiteral("GBK");
    case QLocale::Korean:
        return QStringLiteral("windows-949");
    default:
        return QStringLiteral("windows-1252");
    }
}

// A bare number goes through codePageName, so "1251" gives "windows-1251". "cp" in any case
// followed by a number is treated as that number, so "CP932" gives "Shift_JIS". Any other text is
// only trimmed.
QString normalizeCodePageName(const QString &name)
{
    QString n = name.trimmed();
    bool numeric = false;
    n.toInt(&numeric);
    if (numeric)
        return QString::fromLatin1(codePageName(n.toInt()));
    if (n.startsWith(QLatin1String("cp"), Qt::CaseInsensitive)) {
        const QString rest = n.mid(2);
        rest.toInt(&numeric);
        if (numeric)
            return normalizeCodePageName(rest);
    }
    return n;
}

bool decoderExists(const QString &name)
{
    // A name is usable exactly when a converter can be built for it. Nothing is decoded here.
    return QStringDecoder(name.toLatin1().constData()).isValid();
}

}  // namespace

QString encodingDisplayName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Ansi: return QStringLiteral("ANSI");
    case TextEncoding::Ascii: return QStringLiteral("ASCII");
    case TextEncoding::Utf7: return QStringLiteral("UTF-7");
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf16LE: return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16BE: return QStringLiteral("UTF-16 BE");
    }
    return {};
}

QString ansiCodePageName()
{
    {
        QMutexLocker lock(&g_ansiMutex);
        if (!g_ansiOverride.isEmpty())
            return g_ansiOverride;
    }
    return codePageForLanguage(QLocale::system().language());
}

bool setAnsiCodePageOverride(const QString &name)
{
    // Validation runs before the lock is taken. A rejected name leaves the previous override in
    // place.
    const QString normalized = name.trimmed().isEmpty() ? QString() : normalizeCodePageName(name);
    if (!normalized.isEmpty() && !decoderExists(normalized))
        return false;
    QMutexLocker lock(&g_ansiMutex);
    g_ansiOverride = normalized;
    return true;
}

QString noMappingMessage()
{
    return QStringLiteral("No mapping for the Unicode character exists in the target multi-byte code page");
}

const SingleByteCodePage *SingleByteCodePage::forEncoding(TextEncoding encoding)
{
    if (encoding != TextEncoding::Ansi && encoding != TextEncoding::Ascii)
        return nullptr;
    const QString name =
        encoding == TextEncoding::Ascii ? QStringLiteral("US-ASCII") : ansiCodePageName();
    static QMutex mutex;
    // Failures are cached as nullopt too, so a multi-byte page is probed once. std::map nodes
    // never move, so pointers already handed out stay valid as pages are added.
    static std::map<QString, std::optional<SingleByteCodePage>> pages;
    QMutexLocker lock(&mutex);
    auto it = pages.find(name);
    // build runs under the lock, so two threads asking for the same new page build it only once.
    if (it == pages.end())
        it = pages.emplace(name, build(name)).first;
    return it->second ? &*it->second : nullptr;
}

std::optional<SingleByteCodePage> SingleByteCodePage::build(const QString &codePageName)
{
    SingleByteCodePage page;
    if (codePageName == QLatin1String("US-ASCII")) {
        for (int b = 0; b < 256; ++b)
            page.m_toUnicode[b] = b < 0x80 ? char16_t(b) : u'\xFFFD';
        page.m_asciiCompatible = true;
        return page;
    }
    const QByteArray name = codePageName.toLatin1();
    for (int b = 0; b < 256; ++b) {
        // Each byte gets a fresh stateless decoder, so no byte's result depends on the byte before
        // it.
        QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
        if (!decoder.isValid())
            return std::nullopt;
        const char byte = char(b);
        const QString text = decoder.decode(QByteArrayView(&byte, 1));
        if (text.size() == 0 && b >= 0x80)
            return std::nullopt;  // a lead byte: multi-byte code page
        // Two or more characters from one byte, or none for a byte below 0x80, also rule out a
        // table.
        if (text.size() != 1)
            return std::nullopt;
        char16_t c = text.at(0).unicode();
        // An undefined byte below 0x80 rejects the whole page. From 0x80 up, an undefined byte
        // keeps its own value.
        if (c == 0xFFFD || decoder.hasError()) {
            if (b < 0x80)
                return std::nullopt;
            c = char16_t(b);
        }
        page.m_toUnicode[b] = c;
    }
    page.m_asciiCompatible = true;
    // Compatibility is lost by any byte below 0x80 that does not decode to itself, or any byte
    // from 0x80 up that decodes into ASCII.
    for (int b = 0; b < 256; ++b) {
        const char16_t c = page.m_toUnicode[b];
        if ((b < 0x80 && c != b) || (b >= 0x80 && c < 0x80))
            page.m_asciiCompatible = false;
    }
    return page;
}

QString SingleByteCodePage::decode(const char *data, qsizetype size) const
{
    // Each byte gives exactly one UTF-16 unit, so the output has the input's length and is filled
    // by index.
    QString out(size, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = m_toUnicode[static_cast<unsigned char>(data[i])];
    return out;
}

SingleByteCodePage::Encoded SingleByteCodePage::encode(const QString &text, QByteArray &bytes) const
{
    // On Impossible or Ambiguous, bytes keeps only the prefix encoded so far.
    bytes.clear();
    bytes.reserve(text.size());
    for (QChar ch : text) {
        int found = -1;
        // All 256 entries are compared for each character, so a second match is found. In the
        // US-ASCII table, U+FFFD comes from all 128 high bytes and gives Ambiguous. Empty text
        // gives Unique with no bytes.
        for (int b = 0; b < 256; ++b) {
            if (m_toUnicode[b] == ch.unicode()) {
                if (found >= 0)
                    return Encoded::Ambiguous;
                found = b;
            }
        }
        if (found < 0)
            return Encoded::Impossible;
        bytes.append(char(found));
    }
    return Encoded::Unique;
}

QStringDecoder makeDecoder(TextEncoding encoding)
{
    switch (encoding) {
    // The mark has been dealt with by the caller: a further U+FEFF is text.
    case TextEncoding::Utf16LE:
        return QStringDecoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::ConvertInitialBom);
    case TextEncoding::Utf16BE:
        return QStringDecoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::ConvertInitialBom);
    case TextEncoding::Utf7: return QStringDecoder("UTF-7");
    case TextEncoding::Utf8: return QStringDecoder(QStringDecoder::Utf8);
    case TextEncoding::Ascii: return QStringDecoder("US-ASCII");
    // The name is resolved on every call, so an override set later applies to decoders made after
    // it.
    case TextEncoding::Ansi: return QStringDecoder(ansiCodePageName().toLatin1().constData());
    }
    return QStringDecoder(QStringDecoder::Utf8);
}
