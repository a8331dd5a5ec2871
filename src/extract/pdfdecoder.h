#pragma once

#include "decoder.h"
#include "pdftotextconverter.h"

#include <QString>

// PDF files, read in the way "Decode PDF Files" names at the moment of the call:
// the page texts through Qt Pdf (PDFium), the pdftotext converter, or the raw
// bytes as text lines. PDFium and converter decodes run one at a time in the
// whole program; they may be called from any thread, event loop or not.

// The text of the PDF at path, possibly empty.
QString ReadPdfFile(const QString &path, const DecodeContext &context);

// The texts of all pages in order, joined by two carriage returns (an empty page
// adds nothing before the first text, and the two carriage returns after it).
// A document that cannot be opened (missing, damaged, not a PDF, protected by a
// password) is reported through context.reportFileError and gives empty text.
// A stop request ends the reading with empty text.
QString YuklePDFium(const QString &dosyaadi, const DecodeContext &context);

// The converter's text; the YuklePDFium text when there is no converter, when
// it writes no output, or when it overruns timeLimitMs. Empty after a stop
// request, which also kills the converter.
QString YukleXPDF(const QString &dosyaadi, const DecodeContext &context);
QString YukleXPDF(const QString &dosyaadi, const DecodeContext &context, const QString &converter,
                  int timeLimitMs = defaultPdfToTextTimeLimitMs);
