#include "pdfdecoder.h"

#include "common/paths.h"
#include "common/textfilereader.h"

#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>

#include <mutex>

namespace {

// One PDFium document or converter run at a time, whatever thread asks. Recursive
// because the converter way falls back to PDFium while holding it.
std::recursive_mutex &conversionMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

const QString pageSeparator = QStringLiteral("\r\r");

QString openErrorMessage(QPdfDocument::Error error, const QString &path)
{
    switch (error) {
    case QPdfDocument::Error::FileNotFound: {
        // Qt Pdf says "not found" for every failed open; the system knows why.
        QFile file(path);
        if (!file.exists())
            return QStringLiteral("File not found");
        if (!file.open(QIODevice::ReadOnly))
            return file.errorString();
        return QStringLiteral("File cannot be opened");
    }
    case QPdfDocument::Error::InvalidFileFormat:
        return QStringLiteral("File not in PDF format or corrupted");
    case QPdfDocument::Error::IncorrectPassword:
        return QStringLiteral("Password required or incorrect password");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("Unsupported security scheme");
    case QPdfDocument::Error::None:
        return QStringLiteral("The pages of the document cannot be read");
    case QPdfDocument::Error::Unknown:
    case QPdfDocument::Error::DataNotYetAvailable:
        break;
    }
    return QStringLiteral("Unknown error");
}

void report(const DecodeContext &context, const QString &message, const QString &path)
{
    if (context.reportFileError)
        context.reportFileError(message, path);
}

}  // namespace

QString YuklePDFium(const QString &dosyaadi, const DecodeContext &context)
{
    std::lock_guard lock(conversionMutex());

    // A document object per file: created, used and destroyed on the calling
    // thread, so no event loop and no other thread ever touches it.
    QPdfDocument document;
    // No password is given: a protected document counts as one that cannot be opened.
    const QPdfDocument::Error error = document.load(AddLongPathPrefix(dosyaadi));
    if (error != QPdfDocument::Error::None || document.status() != QPdfDocument::Status::Ready) {
        // Qt Pdf checks that the first page is there before it calls a document
        // ready, so a valid document without pages fails without an error code.
        if (error == QPdfDocument::Error::None && document.pageCount() == 0)
            return {};
        report(context, openErrorMessage(error, dosyaadi), dosyaadi);
        return {};
    }

    QString text;
    const int pageCount = document.pageCount();
    for (int page = 0; page < pageCount; ++page) {
        if (context.stopped())
            return {};
        const QString pageText = document.getAllText(page).text();
        if (text.isEmpty()) {
            text = pageText;
        } else {
            text += pageSeparator;
            text += pageText;
        }
    }
    return text;
}

QString YukleXPDF(const QString &dosyaadi, const DecodeContext &context, const QString &converter,
                  int timeLimitMs)
{
    std::lock_guard lock(conversionMutex());

    PdfToTextResult converted =
        runPdfToText(converter, dosyaadi, context.scratchFolder, timeLimitMs, context.stopRequested);
    switch (converted.outcome) {
    case PdfToTextResult::Converted:
        return std::move(converted.text);
    case PdfToTextResult::Stopped:
        return {};
    case PdfToTextResult::NoOutput:
    case PdfToTextResult::TimedOut:
        break;
    }
    return YuklePDFium(dosyaadi, context);
}

QString YukleXPDF(const QString &dosyaadi, const DecodeContext &context)
{
    return YukleXPDF(dosyaadi, context, findPdfToText());
}

QString ReadPdfFile(const QString &path, const DecodeContext &context)
{
    switch (context.pdfWay) {
    case PdfWay::PDFium:
        return YuklePDFium(path, context);
    case PdfWay::Xpdf:
        return YukleXPDF(path, context);
    case PdfWay::PlainText:
        break;
    }
    // The raw content (uncompressed text, metadata, object syntax) as text lines.
    return readLinesUtf8ThenAnsi(path);
}
