/*
 * Finds the pdftotext converter and runs it as a child process on one PDF. findPdfToText prefers
 * the bundled executable over a search by name, and checkXpdfAvailable adds the warning text.
 * runPdfToText polls the process so that a stop request or the time limit can kill it, then reads
 * its output file if one exists.
 */
#include "pdftotextconverter.h"

#include "common/textfilereader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// How often a running converter is checked for the stop request and the time limit.
constexpr int pollIntervalMs = 50;

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

bool stopped(const std::atomic<bool> *stopRequested)
{
    // A null pointer means no stop can be requested.
    return stopRequested && stopRequested->load(std::memory_order_relaxed);
}

void killAndReap(QProcess &process)
{
    process.kill();
    // Waiting without limit after kill means the process has ended before the caller sees a
    // Stopped or TimedOut outcome.
    process.waitForFinished(-1);
}

}  // namespace

QString bundledPdfToTextPath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("xpdf/pdftotext"));
}

QString findPdfToText(const QString &programFolder, const QStringList &searchPaths)
{
    const QString bundled = bundledPdfToTextPath(programFolder);
    if (isExecutableFile(bundled))
        return bundled;
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext"), searchPaths);
}

QString findPdfToText()
{
    return findPdfToText(QCoreApplication::applicationDirPath());
}

XpdfAvailability checkXpdfAvailable(const QString &programFolder, const QStringList &searchPaths)
{
    XpdfAvailability result;
    result.converterPath = findPdfToText(programFolder, searchPaths);
    result.found = !result.converterPath.isEmpty();
    if (!result.found)
        result.warningText =
            QStringLiteral("File not found!\r\r") + bundledPdfToTextPath(programFolder);
    return result;
}

XpdfAvailability checkXpdfAvailable()
{
    return checkXpdfAvailable(QCoreApplication::applicationDirPath());
}

PdfToTextResult runPdfToText(const QString &converter, const QString &pdfPath,
                             const QString &scratchFolder, int timeLimitMs,
                             const std::atomic<bool> *stopRequested)
{
    PdfToTextResult result;
    // With no converter the outcome stays at the default NoOutput, on which YukleXPDF falls back
    // to PDFium.
    if (converter.isEmpty())
        return result;

    const QString base = scratchFolder.isEmpty() ? QDir::tempPath() : scratchFolder;
    // QTemporaryDir replaces XXXXXX with a unique name and deletes the folder, along with
    // temp.txt, on every later return.
    QTemporaryDir outputFolder(QDir(base).filePath(QStringLiteral("tarvolin-pdftotext-XXXXXX")));
    if (!outputFolder.isValid())
        return result;
    const QString outputPath = outputFolder.filePath(QStringLiteral("temp.txt"));

    QProcess process;
    process.setProgram(converter);
    // Absolute paths: a name that begins with "-" can never pass for an option.
    process.setArguments({QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                          QFileInfo(pdfPath).absoluteFilePath(), outputPath});
    process.setWorkingDirectory(QFileInfo(converter).absolutePath());
    // All three standard streams go to the null device, so the converter cannot wait on input or
    // stall on a full pipe.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return result;

    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(pollIntervalMs)) {
        // waitForFinished also returns false once the process has already ended, so this state
        // check ends the loop instead of polling forever.
        if (process.state() == QProcess::NotRunning)
            break;
        if (stopped(stopRequested)) {
            killAndReap(process);
            result.outcome = PdfToTextResult::Stopped;
            return result;
        }
        // With the default limit of 120000 ms, this fires on the first poll after two minutes from
        // the start.
        if (clock.hasExpired(timeLimitMs)) {
            killAndReap(process);
            result.outcome = PdfToTextResult::TimedOut;
            return result;
        }
    }

    // Whatever the exit code, an output file that exists is the converter's answer.
    if (!QFileInfo::exists(outputPath))
        return result;
    result.outcome = PdfToTextResult::Converted;
    result.text = readLinesUtf8ThenAnsi(outputPath);
    return result;
}
