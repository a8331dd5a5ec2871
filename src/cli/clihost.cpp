/*
 * Prints a run's results: each found path goes to stdout as raw file-name bytes, while errors and
 * a throttled progress line go to stderr. clearProgress() erases that line before any other stderr
 * output and when the run ends.
 */
#include "clihost.h"

#include "app/runtexts.h"

#include <QFile>

#include <unistd.h>

CliHost::CliHost() : m_progress(isatty(STDERR_FILENO))
{
    m_sinceProgress.start();
}

void CliHost::searchingFile(const QString &path)
{
    // At most one line is shown every 100 ms; the timer starts in the constructor, so nothing
    // shows during the first 100 ms.
    if (!m_progress || m_sinceProgress.elapsed() < 100)
        return;
    m_sinceProgress.restart();
    QString line = searchingStatusText(path);
    // Long lines keep their end: "..." plus the last 75 characters makes 78.
    if (line.size() > 78)
        line = QStringLiteral("...") + line.right(75);
    std::fprintf(stderr, "\r\033[K%s", line.toLocal8Bit().constData());
    m_progressShown = true;
}

void CliHost::clearProgress()
{
    if (m_progressShown) {
        std::fputs("\r\033[K", stderr);
        m_progressShown = false;
    }
}

void CliHost::recordFound(TMyRecord &&record)
{
    ++m_found;
    const QByteArray path = QFile::encodeName(record.FFullName);
    std::fwrite(path.constData(), 1, std::size_t(path.size()), stdout);
    std::fputc('\n', stdout);
}

void CliHost::fileError(const QString &message, const QString &path, FileErrorKind)
{
    clearProgress();
    std::fprintf(stderr, "tarvolin-cli: %s: %s\n", QFile::encodeName(path).constData(),
                 message.toLocal8Bit().constData());
}

void CliHost::runEnded(const RunOutcome &outcome)
{
    clearProgress();
    m_outcome = outcome;
}
