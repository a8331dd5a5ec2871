#pragma once

#include <QString>
#include <atomic>
#include <functional>

// The contract between the search engine and the document decoders: a decoder
// takes a file's full path and returns the document's text as one string,
// possibly empty, or throws TarvolinError with a message for the user. A decoder
// must survive hostile files: a broken, huge or endlessly nested document gives
// an error or truncated text, never a crash, a hang or unbounded memory.

// The rows of the decoder table (decoderregistry.h), in the order the
// per-file evaluation tries them.
enum class DecoderId {
    DocxWordAutomation,   // .docx when "Microsoft Word" is the DOCX choice
    DocxBuiltin,          // .docx when "Built-in Decoder" is the DOCX choice
    DocWordAutomation,    // .doc
    ExcelAutomation,      // .xlsx .xls
    PowerPointAutomation, // .pptx .ppt .pps .ppsx
    OutlookAutomation,    // .pst .ost .msg .oft
    Eml,
    Mbox,
    Rtf,
    Pdf,
};
inline constexpr int decoderCount = int(DecoderId::Pdf) + 1;

// How PDF files are read ("Decode PDF Files").
enum class PdfWay { PlainText, PDFium, Xpdf };

struct DecodeContext
{
    // Set when the user asks the run to stop: long loops end early (throwing
    // RunStopped from common/runstopped.h) and helper processes are killed.
    const std::atomic<bool> *stopRequested = nullptr;
    // The PDF way chosen at the moment of the call.
    PdfWay pdfWay = PdfWay::PDFium;
    // Shows the decoder's own per-file error box (the message, CR CR,
    // "Filename: ", the path) when errors are shown; for decoders that report
    // an error themselves and go on with empty text.
    std::function<void(const QString &message, const QString &path)> reportFileError;
    // A folder where a converter may write its temporary output.
    QString scratchFolder;

    bool stopped() const { return stopRequested && stopRequested->load(std::memory_order_relaxed); }
};

using DecoderFunction = std::function<QString(const QString &path, const DecodeContext &context)>;
