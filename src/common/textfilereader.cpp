/*
 * Reads whole files, or their first bytes, with POSIX calls and turns the bytes into text. A
 * byte-order mark overrides the requested encoding. UTF-8 is checked strictly, single-byte ANSI
 * and ASCII use the cached table, and other encodings use a converter. LoadFileLines chains
 * reading, decoding and splitLines; readLinesUtf8ThenAnsi retries as ANSI when UTF-8 fails.
 */
#include "textfilereader.h"

#include "tarvolinerror.h"
#include "utf8validator.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads up to max bytes of path (all of it when max is negative).
QByteArray readFileBytes(const QString &path, qint64 max)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw TarvolinError(systemErrorMessage(errno));
    QByteArray data;
    qsizetype used = 0;
    for (;;) {
        if (max >= 0 && used >= max)
            break;
        // When less than 64 KiB is free, the buffer grows by its own size, but by at least 64 KiB:
        // 0 becomes 65536, then 131072, then 262144.
        if (data.size() - used < 65536)
            data.resize(data.size() + std::max<qsizetype>(65536, data.size()));
        qsizetype want = data.size() - used;
        if (max >= 0)
            want = std::min<qsizetype>(want, max - used);
        const ssize_t got = ::read(fd, data.data() + used, size_t(want));
        if (got < 0) {
            // A read interrupted by a signal is retried. errno is saved before close can change
            // it.
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            throw TarvolinError(systemErrorMessage(err));
        }
        if (got == 0)
            break;
        used += got;
    }
    ::close(fd);
    data.truncate(used);
    return data;
}

}  // namespace

std::optional<ByteOrderMark> detectByteOrderMark(const char *data, std::size_t size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return ByteOrderMark{TextEncoding::Utf8, 3};
    if (size >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return ByteOrderMark{TextEncoding::Utf16LE, 2};
    if (size >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return ByteOrderMark{TextEncoding::Utf16BE, 2};
    return std::nullopt;
}

QString decodeText(const QByteArray &bytes, TextEncoding encoding)
{
    QByteArrayView body(bytes);
    if (const auto bom = detectByteOrderMark(bytes.constData(), std::size_t(bytes.size()))) {
        encoding = bom->encoding;
        body = body.sliced(bom->length);
    }
    if (encoding == TextEncoding::Utf8) {
        // QString::fromUtf8 alone would replace bad sequences silently. The check comes first so
        // that an invalid file fails as a whole.
        if (!isValidUtf8(body.data(), std::size_t(body.size())))
            throw TarvolinError(noMappingMessage());
        return QString::fromUtf8(body);
    }
    // Only ANSI on a single-byte page, and ASCII, take the table. A multi-byte ANSI page gets null
    // and goes to the converter.
    if (const auto page = SingleByteCodePage::forEncoding(encoding))
        return page->decode(body.data(), body.size());
    QStringDecoder decoder = makeDecoder(encoding);
    if (!decoder.isValid())
        throw TarvolinError(QStringLiteral("No decoder for %1").arg(encodingDisplayName(encoding)));
    return decoder.decode(body);
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        // CR LF counts as one break: "a\r\nb\n" gives "a" and "b", while "a\n\nb" keeps an empty
        // middle line.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last break is a line of its own. Empty text gives no lines.
    if (start < n)
        lines.append(text.sliced(start).toString());
    return lines;
}

QByteArray readWholeFile(const QString &path)
{
    return readFileBytes(path, -1);
}

void LoadFileLines(const QString &path, TextEncoding encoding, QStringList &lines)
{
    lines.clear();
    lines = splitLines(decodeText(readWholeFile(path), encoding));
}

TextEncoding DetectFileEncoding(const QString &path)
{
    // Only four bytes are read, so a file shorter than any mark falls to ANSI.
    const QByteArray head = readFileBytes(path, 4);
    const auto *p = reinterpret_cast<const unsigned char *>(head.constData());
    const qsizetype n = head.size();
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return TextEncoding::Utf8;
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return TextEncoding::Utf16BE;
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return TextEncoding::Utf16LE;
    if (n >= 4 && p[0] == 0x00 && p[1] == 0x00 && p[2] == 0xFE && p[3] == 0xFF)
        return TextEncoding::Utf16BE;
    if (n >= 3 && p[0] == 0x2B && p[1] == 0x2F && p[2] == 0x76)
        return TextEncoding::Utf7;
    return TextEncoding::Ansi;
}

QString readLinesUtf8ThenAnsi(const QString &path)
{
    QStringList lines;
    try {
        LoadFileLines(path, TextEncoding::Utf8, lines);
    } catch (const TarvolinError &) {
        try {
            LoadFileLines(path, TextEncoding::Ansi, lines);
        } catch (const TarvolinError &) {
            lines.clear();
        }
    }
    QString text;
    for (const QString &line : lines) {
        text += line;
        // The last line gets CR LF too, so a file ending without a break gains one.
        text += QLatin1String("\r\n");
    }
    return text;
}
