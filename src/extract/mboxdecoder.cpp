#include "mboxdecoder.h"

#include "common/tarvolinerror.h"
#include "common/textfilereader.h"

#include <QFile>

namespace {

// The decoded mailbox is held as one text of about twice the file's size.
constexpr qint64 fileLimit = 256LL * 1024 * 1024;
constexpr qint64 chunkSize = 1024 * 1024;

// A message starts at a line that begins with "From ", in any case of its
// letters; "From:" (a header) does not start one.
bool isMboxSeparator(QStringView line)
{
    return line.startsWith(u"From ", Qt::CaseInsensitive);
}

// Builds the result line by line.
class MessageWriter
{
public:
    explicit MessageWriter(QString &text) : m_text(text) {}

    void line(QStringView line)
    {
        if (isMboxSeparator(line)) {
            if (m_messageHasLines)
                m_text += QLatin1String("\r\n\r\n");
            m_messageHasLines = false;
            ++m_messageNumber;
            return;
        }
        if (!m_messageHasLines)
            m_text += QStringLiteral("=== Message %1 ===\r\n").arg(m_messageNumber);
        m_messageHasLines = true;
        m_text += line;
        m_text += QLatin1String("\r\n");
    }

private:
    QString &m_text;
    int m_messageNumber = 0;
    bool m_messageHasLines = false;
};

// Decodes the file piece by piece in the encoding of its byte-order mark, or
// in the ANSI code page, so that only the result is held whole.
class ChunkDecoder
{
public:
    explicit ChunkDecoder(QByteArrayView head)
    {
        TextEncoding encoding = TextEncoding::Ansi;
        if (const auto bom = detectByteOrderMark(head.data(), std::size_t(head.size()))) {
            encoding = bom->encoding;
            m_skip = bom->length;
        }
        m_singleByte = SingleByteCodePage::forEncoding(encoding);
        if (!m_singleByte) {
            m_decoder = makeDecoder(encoding);
            if (!m_decoder.isValid())
                throw TarvolinError(
                    QStringLiteral("No decoder for %1").arg(encodingDisplayName(encoding)));
        }
    }

    QString decode(QByteArrayView bytes)
    {
        const qsizetype skip = std::min(m_skip, bytes.size());
        bytes = bytes.sliced(skip);
        m_skip -= skip;
        if (m_singleByte)
            return m_singleByte->decode(bytes.data(), bytes.size());
        return m_decoder.decode(bytes);
    }

private:
    const SingleByteCodePage *m_singleByte = nullptr;
    QStringDecoder m_decoder;
    qsizetype m_skip = 0;
};

} // namespace

QString ConvertMboxToString(const QString &path, const DecodeContext &context)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TarvolinError(file.errorString());
    const qint64 size = file.size();
    if (size > fileLimit)
        throw TarvolinError(QStringLiteral("The mailbox is larger than %1 MiB and is not decoded.")
                                .arg(fileLimit / (1024 * 1024)));

    QString text;
    text.reserve(qsizetype(size + size / 16));
    MessageWriter writer(text);
    std::optional<ChunkDecoder> decoder;
    QString carry;             // the unfinished last line of the previous piece
    bool skipLineFeed = false; // the previous piece ended in CR; a LF now completes that break
    QByteArray bytes(chunkSize, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        if (context.stopped())
            return text;
        const qint64 got = file.read(bytes.data(), chunkSize);
        if (got < 0)
            throw TarvolinError(file.errorString());
        total += got;
        if (total > fileLimit)
            throw TarvolinError(
                QStringLiteral("The mailbox is larger than %1 MiB and is not decoded.")
                    .arg(fileLimit / (1024 * 1024)));
        const QByteArrayView piece(bytes.constData(), got);
        if (!decoder)
            decoder.emplace(piece);
        carry += decoder->decode(piece);

        const QStringView all(carry);
        const qsizetype n = all.size();
        qsizetype start = 0;
        if (skipLineFeed && n > 0 && all[0] == u'\n')
            start = 1;
        skipLineFeed = false;
        for (qsizetype i = start; i < n; ++i) {
            const char16_t c = all[i].unicode();
            if (c != u'\r' && c != u'\n')
                continue;
            writer.line(all.sliced(start, i - start));
            if (c == u'\r') {
                if (i + 1 < n && all[i + 1] == u'\n')
                    ++i;
                else if (i + 1 == n)
                    skipLineFeed = true;
            }
            start = i + 1;
        }
        carry.remove(0, start);
        if (got == 0)
            break;
    }
    if (!carry.isEmpty())
        writer.line(carry);
    return text;
}
