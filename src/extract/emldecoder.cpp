#include "emldecoder.h"

#include "common/tarvolinerror.h"
#include "common/textencoding.h"
#include "common/textfilereader.h"
#include "common/utf8validator.h"
#include "encodedwords.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <fcntl.h>
#include <gmime/gmime.h>
#include <vector>

namespace {

constexpr gint64 textPartLimit = 64LL * 1024 * 1024; // encoded bytes of one text part
constexpr qsizetype textLimit = 64 * 1024 * 1024;    // characters of the whole result
constexpr int nestingLimit = 64;

const QString crlf = QStringLiteral("\r\n");

// Releases a GObject reference at the end of a scope.
template <typename T> struct Ref
{
    T *object;
    explicit Ref(T *o) : object(o) {}
    ~Ref()
    {
        if (object)
            g_object_unref(object);
    }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
};

// Text in a declared character set; without a usable one, UTF-8 when the
// bytes are valid UTF-8, else the ANSI code page.
QString decodeCharset(const QByteArray &bytes, const char *charset)
{
    if (charset && *charset)
        if (std::optional<QString> text = decodeInCharset(bytes, QByteArray(charset)))
            return *text;
    if (isValidUtf8(bytes.constData(), std::size_t(bytes.size())))
        return QString::fromUtf8(bytes);
    return decodeText(bytes, TextEncoding::Ansi);
}

// The decoded content of a leaf part as lines, each followed by CR LF.
QString partText(GMimePart *part)
{
    GMimeDataWrapper *content = g_mime_part_get_content(part);
    if (!content)
        return {};
    if (GMimeStream *source = g_mime_data_wrapper_get_stream(content)) {
        const gint64 length = g_mime_stream_length(source);
        if (length > textPartLimit)
            throw TarvolinError(QStringLiteral("A text part of the message is larger than %1 MiB.")
                                    .arg(textPartLimit / (1024 * 1024)));
    }
    GMimeStream *memory = g_mime_stream_mem_new();
    const Ref<GMimeStream> memoryRef(memory);
    if (g_mime_data_wrapper_write_to_stream(content, memory) < 0)
        throw TarvolinError(QStringLiteral("A text part of the message cannot be read."));
    GByteArray *decoded = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory));
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(decoded->data),
                                                     qsizetype(decoded->len));
    const char *charset = g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset");
    QString text;
    for (const QString &line : splitLines(decodeCharset(bytes, charset))) {
        text += line;
        text += crlf;
    }
    return text;
}

// A part is an attachment when it says so, or when it carries a file name and
// does not ask to be shown inline.
bool isAttachment(GMimeObject *object)
{
    GMimeContentDisposition *disposition = g_mime_object_get_content_disposition(object);
    if (disposition && g_mime_content_disposition_is_attachment(disposition))
        return true;
    const bool inlineAsked =
        disposition &&
        g_ascii_strcasecmp(g_mime_content_disposition_get_disposition(disposition), "inline") == 0;
    return !inlineAsked && GMIME_IS_PART(object) && g_mime_part_get_filename(GMIME_PART(object));
}

bool isTextPart(GMimeObject *object)
{
    if (!GMIME_IS_PART(object) || isAttachment(object))
        return false;
    GMimeContentType *type = g_mime_object_get_content_type(object);
    return !type || g_mime_content_type_is_type(type, "text", "*");
}

void collect(GMimeObject *part, QStringList &entries, const DecodeContext &context, int depth,
             qsizetype &total)
{
    if (context.stopped() || depth > nestingLimit)
        return;
    if (GMIME_IS_MULTIPART(part)) {
        GMimeMultipart *multipart = GMIME_MULTIPART(part);
        const int count = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < count; ++i)
            collect(g_mime_multipart_get_part(multipart, i), entries, context, depth + 1, total);
        return;
    }
    if (!isTextPart(part))
        return; // attachments, embedded messages and binary parts are never read
    QString text = partText(GMIME_PART(part));
    total += text.size() + 2;
    if (total > textLimit)
        throw TarvolinError(QStringLiteral("The message holds more than %1 Mi characters of text.")
                                .arg(textLimit / (1024 * 1024)));
    entries.append(std::move(text));
}

} // namespace

void CollectTextParts(GMimeObject *part, QStringList &entries, const DecodeContext &context)
{
    qsizetype total = 0;
    for (const QString &entry : std::as_const(entries))
        total += entry.size() + 2;
    collect(part, entries, context, 0, total);
}

QString ConvertEmlToString(const QString &path, const DecodeContext &context)
{
    const QFileInfo info(path);
    if (info.isFile() && info.size() == 0)
        return {}; // an empty message has no text
    initGMime();
    GError *error = nullptr;
    GMimeStream *stream =
        g_mime_stream_fs_open(QFile::encodeName(path).constData(), O_RDONLY, 0, &error);
    if (!stream) {
        const QString message =
            error ? QString::fromUtf8(error->message) : QStringLiteral("Cannot open the file.");
        g_clear_error(&error);
        throw TarvolinError(message);
    }
    const Ref<GMimeStream> streamRef(stream);
    GMimeParser *parser = g_mime_parser_new_with_stream(stream);
    const Ref<GMimeParser> parserRef(parser);
    GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr);
    if (!message)
        throw TarvolinError(QStringLiteral("The file holds no e-mail message."));
    const Ref<GMimeMessage> messageRef(message);

    QStringList entries;
    GMimeObject *body = g_mime_message_get_mime_part(message);
    if (body && GMIME_IS_MULTIPART(body)) {
        CollectTextParts(body, entries, context);
        // The body outside the parts: the text before the first boundary.
        if (const char *prologue = g_mime_multipart_get_prologue(GMIME_MULTIPART(body)))
            entries += splitLines(decodeCharset(QByteArray(prologue), nullptr));
    } else if (body && isTextPart(body)) {
        entries += splitLines(partText(GMIME_PART(body)));
    }

    // GMime keeps the Content-* headers of the message with its body part;
    // both lists together, in file order, are the message's header lines.
    std::vector<std::pair<gint64, QString>> headerLines;
    for (GMimeObject *owner : {GMIME_OBJECT(message), body}) {
        GMimeHeaderList *headers = owner ? g_mime_object_get_header_list(owner) : nullptr;
        const int count = headers ? g_mime_header_list_get_count(headers) : 0;
        for (int i = 0; i < count; ++i) {
            GMimeHeader *header = g_mime_header_list_get_header_at(headers, i);
            // Encoded words are decoded here: GMime loses the words that follow
            // a base64 word ending in "=" padding.
            const char *raw = g_mime_header_get_raw_value(header);
            headerLines.emplace_back(g_mime_header_get_offset(header),
                                     QString::fromUtf8(g_mime_header_get_name(header)) +
                                         QStringLiteral(": ") +
                                         decodeHeaderValue(QByteArray(raw ? raw : "")));
        }
    }
    std::stable_sort(headerLines.begin(), headerLines.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &line : headerLines)
        entries.append(std::move(line.second));

    QString text;
    for (const QString &entry : std::as_const(entries)) {
        text += entry;
        text += crlf;
    }
    return text;
}
