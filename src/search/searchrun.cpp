/*
 * Runs one folder walk and reports how it ended. start() runs run() on m_thread; run() builds a
 * FileEvaluator and a DirectoryWalker that share the published options and the stop flag, walks
 * the root, and turns a normal return, an interruption or a caught exception into the outcome
 * handed to runEnded().
 */
#include "searchrun.h"

#include "common/paths.h"
#include "common/tarvolinerror.h"
#include "directorywalker.h"
#include "fileevaluator.h"
#include "filemasks.h"

#include <QElapsedTimer>

SearchRun::SearchRun(SearchHost &host, const RunSettings &settings,
                     std::shared_ptr<const PublishedOptions> options)
    : m_host(host), m_settings(settings), m_options(std::move(options))
{
}

SearchRun::~SearchRun()
{
    if (m_thread.joinable()) {
        // Setting the flag first lets a walk that checks it return early, so the join does not
        // wait for the whole walk.
        requestStop();
        m_thread.join();
    }
}

void SearchRun::start(const QString &rootFolder)
{
    // Cleared before the thread starts, so an earlier stop request does not end this run at once.
    m_stopRequested.store(false);
    m_thread = std::thread([this, rootFolder] { run(rootFolder); });
}

void SearchRun::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

RunOutcome SearchRun::run(const QString &rootFolder)
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    const PublishedOptions &options = *m_options;
    FileEvaluator evaluator(
        m_settings, options, &m_stopRequested,
        [this, &options](const QString &message, const QString &path, FileErrorKind kind) {
            // Read from the newest published options at each error, so a change during the run
            // applies from the next error on.
            if (options.current()->ShowErrorsFlag)
                m_host.fileError(message, path, kind);
        });
    DirectoryWalker walker(m_host, evaluator, options, m_stopRequested);
    RunOutcome outcome;
    try {
        walker.AddAllFilesInDir(paths::excludeTrailingSeparator(rootFolder));
        outcome.kind = walker.interrupted() ? RunOutcome::Interrupted : RunOutcome::Finished;
    } catch (const TarvolinError &e) {
        outcome.kind = RunOutcome::Failed;
        outcome.errorMessage = e.message();
    } catch (const std::exception &e) {
        outcome.kind = RunOutcome::Failed;
        // Messages of other standard exceptions are decoded with the local 8-bit encoding.
        outcome.errorMessage = QString::fromLocal8Bit(e.what());
    }
    // For example, 1 500 000 000 ns gives 1.5 seconds.
    outcome.elapsedSeconds = double(stopwatch.nsecsElapsed()) / 1e9;
    // Exceptions not derived from std::exception pass through and skip this call.
    m_host.runEnded(outcome);
    return outcome;
}

QString filterProblem(const QString &filterText, bool substringMode)
{
    try {
        // Building the filter is the check: its constructor throws TarvolinError for an invalid
        // mask.
        FileNameFilter filter(filterText, substringMode);
    } catch (const TarvolinError &e) {
        return e.message();
    }
    return {};
}
