#pragma once

#include "search/searchhost.h"

#include <QElapsedTimer>
#include <cstdio>

// The command line's side of a run: found files on stdout, one full path a
// line; per-file errors on stderr; a progress line on stderr when it is a
// terminal.
class CliHost : public SearchHost
{
public:
    CliHost();

    void searchingFile(const QString &path) override;
    void recordFound(TMyRecord &&record) override;
    void fileError(const QString &message, const QString &path, FileErrorKind kind) override;
    void runEnded(const RunOutcome &outcome) override;

    qint64 found() const { return m_found; }
    const RunOutcome &outcome() const { return m_outcome; }

private:
    void clearProgress();

    qint64 m_found = 0;
    RunOutcome m_outcome;
    bool m_progress;  // stderr is a terminal
    bool m_progressShown = false;
    QElapsedTimer m_sinceProgress;
};
