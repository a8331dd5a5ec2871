/*
 * Turns one message's MAPI properties into seven text fields and lays them out as text.
 * MessageReader settles the 8-bit code page once, when it is built. Each field then goes through
 * string, and the body falls back from plain text to decompressed RTF to HTML.
 */
#include "outlookmessage.h"

#include "common/codepages.h"
#include "common/tarvolinerror.h"
#include "common/textencoding.h"
#include "compressedrtf.h"
#include "htmltext.h"
#include "rtfdecoder.h"

#include <QStringDecoder>
#include <QtEndian>

namespace {

// A string ends at its first NUL, as MAPI strings do.
QString untilNul(QString text)
{
    // For "Re: plan" followed by a NUL and more bytes, nul is 8 and the text becomes "Re: plan";
    // text without a NUL is returned whole.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

class MessageReader
{
public:
    // m_charset is declared after m_properties, so messageCharset can already query the property
    // source here; reordering the members would break that.
    MessageReader(MapiPropertySource &properties, const DecodeContext &context)
        : m_properties(properties), m_context(context), m_charset(messageCharset())
    {
    }

    OutlookMessage read()
    {
        OutlookMessage m;
        m.subject = string(mapi::subject);
        m.senderName = string(mapi::senderName);
        m.senderEmailAddress = string(mapi::senderEmailAddress);
        m.to = string(mapi::displayTo);
        m.cc = string(mapi::displayCc);
        m.bcc = string(mapi::displayBcc);
        m.body = body();
        return m;
    }

private:
    // The converter for the message's 8-bit strings.
    QByteArray messageCharset()
    {
        // The message code page is tried before the internet one, and the first that names a
        // usable converter wins.
        for (const quint16 id : {mapi::messageCodePage, mapi::internetCodePage})
            if (const QByteArray name = charsetOf(id); !name.isEmpty())
                return name;
        return ansiCodePageName().toLatin1();
    }

    // The converter named by a code-page property, or empty when there is none
    // (absent, unknown, or a UTF-16 code page, which 8-bit strings cannot be in).
    QByteArray charsetOf(quint16 id)
    {
        const auto value = m_properties.property(id, {mapi::typeInteger32});
        if (!value || value->data.size() < 4)
            return {};
        const qint32 codePage = qFromLittleEndian<qint32>(value->data.constData());
        if (codePage == 1200 || codePage == 1201)
            return {};
        QByteArray name = codePageName(codePage);
        // A name that Qt's decoder does not know gives empty, so the caller moves on to the next
        // property or to the ANSI code page.
        return QStringDecoder(name.constData()).isValid() ? name : QByteArray();
    }

    QString decodeString(const MapiValue &value)
    {
        // Unicode values are UTF-16 bytes; the division drops an odd last byte, so 7 bytes give 3
        // characters.
        if (value.type == mapi::typeUnicode)
            return untilNul(QString::fromUtf16(
                reinterpret_cast<const char16_t *>(value.data.constData()), value.data.size() / 2));
        QStringDecoder decoder(m_charset.constData());
        return untilNul(decoder.decode(value.data));
    }

    QString string(quint16 id)
    {
        // The Unicode form is asked for first, so a message that holds both forms yields the
        // UTF-16 one.
        const auto value = m_properties.property(id, {mapi::typeUnicode, mapi::typeString8});
        return value ? decodeString(*value) : QString();
    }

    QString body()
    {
        // An empty plain body counts as absent, so the RTF and HTML forms are still tried.
        if (QString plain = string(mapi::body); !plain.isEmpty())
            return plain;
        if (QString rtf = rtfBodyText(); !rtf.isEmpty())
            return rtf;
        return htmlBodyText();
    }

    QString rtfBodyText()
    {
        const auto value = m_properties.property(mapi::rtfCompressed, {mapi::typeBinary});
        if (!value)
            return {};
        const std::optional<QByteArray> rtf = decompressRtf(value->data);
        if (!rtf)
            return {};
        try {
            const RtfText text = ReadRtfBytes(*rtf, m_context);
            return text.html ? HtmlToText(text.text.toUtf8(), "UTF-8") : text.text;
        } catch (const TarvolinError &) {
            return {}; // not RTF after all: the HTML body may still serve
        }
    }

    QString htmlBodyText()
    {
        const auto value = m_properties.property(
            mapi::bodyHtml, {mapi::typeBinary, mapi::typeUnicode, mapi::typeString8});
        if (!value)
            return {};
        // Binary HTML keeps its bytes and is read in the internet code page, or with an empty
        // charset when that property is absent or unusable; string forms are decoded first and
        // passed on as UTF-8.
        if (value->type == mapi::typeBinary)
            return HtmlToText(value->data, charsetOf(mapi::internetCodePage));
        return HtmlToText(decodeString(*value).toUtf8(), "UTF-8");
    }

    MapiPropertySource &m_properties;
    const DecodeContext &m_context;
    const QByteArray m_charset;
};

} // namespace

OutlookMessage readOutlookMessage(MapiPropertySource &properties, const DecodeContext &context)
{
    return MessageReader(properties, context).read();
}

QString messageText(const OutlookMessage &m)
{
    const QString crlf = QStringLiteral("\r\n");
    return m.subject + crlf + m.senderName + crlf + m.senderEmailAddress + crlf + m.to + crlf +
           m.cc + crlf + m.bcc + crlf + m.body;
}

QString messageBlock(int number, const OutlookMessage &message)
{
    return QStringLiteral("=== Message %1 ===\r\n").arg(number) + messageText(message) +
           QStringLiteral("\r\n-------------------------------------------\r\n\r\n");
}
