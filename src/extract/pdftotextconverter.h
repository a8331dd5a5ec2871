#pragma once

#include <QString>
#include <QStringList>
#include <atomic>

// The external converter of the "Xpdf" way: Xpdf's pdftotext in the folder
// "xpdf" beside the executable, else pdftotext (poppler) found on PATH. It is
// always started with an argument list, never through a shell.

// Where a bundled converter is expected: <programFolder>/xpdf/pdftotext.
QString bundledPdfToTextPath(const QString &programFolder);

// The converter to run: the bundled one when it is an executable file, else
// pdftotext from searchPaths (empty: PATH); empty when there is neither.
QString findPdfToText(const QString &programFolder, const QStringList &searchPaths = {});
// The same for this program's own folder and PATH.
QString findPdfToText();

// What choosing "Xpdf" needs to know: the converter that would run or, when
// there is none, the text of the "Warning" box ("File not found!", two
// carriage returns, the path where the bundled converter is expected).
struct XpdfAvailability
{
    bool found = false;
    QString converterPath;
    QString warningText;
};
XpdfAvailability checkXpdfAvailable(const QString &programFolder,
                                    const QStringList &searchPaths = {});
XpdfAvailability checkXpdfAvailable();

// A converter that takes longer than this is killed and the file is read
// through PDFium instead; large books convert in well under a minute.
constexpr int defaultPdfToTextTimeLimitMs = 120'000;

struct PdfToTextResult
{
    enum Outcome {
        Converted,  // the converter wrote an output file; text holds it
        NoOutput,   // it could not be started, or ended without writing one
        TimedOut,   // it overran the time limit and was killed
        Stopped,    // the user asked the run to stop; it was killed
    };
    Outcome outcome = NoOutput;
    QString text;
};

// Runs "converter -enc UTF-8 <pdf> <output>". The output file lies in a fresh
// private folder under scratchFolder, so neither a stale file nor another
// running program can be read in its place; it is read as UTF-8, else ANSI
// (each line followed by CR LF), and removed with its folder. Blocks until the
// converter ends, overruns timeLimitMs, or *stopRequested becomes true.
PdfToTextResult runPdfToText(const QString &converter, const QString &pdfPath,
                             const QString &scratchFolder, int timeLimitMs,
                             const std::atomic<bool> *stopRequested);
