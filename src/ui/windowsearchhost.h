#pragma once

#include "search/searchhost.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// The window's side of one search run. The engine calls it on the worker
// thread; it reaches the window on the window's thread:
// - per-file errors block the worker until the window has answered (an open
//   error box keeps the worker waiting);
// - found records and the progress are collected and handed over in batches,
//   at most every few dozen milliseconds, so that a fast search never floods
//   the window and the view never sees a record being moved; the progress is
//   worded only for the batch ("Searching... (path)", "Interrupted by user");
// - the end of the run arrives after the last batch.
// The options never pass through here: the worker reads the published ones.
class WindowSearchHost : public QObject, public SearchHost
{
    Q_OBJECT

public:
    struct Handlers
    {
        // A batch of records (possibly empty) and the newest progress text
        // (null when there is none since the last batch).
        std::function<void(std::vector<TMyRecord> &&, const QString &)> deliver;
        std::function<void(const QString &message, const QString &path, FileErrorKind kind)>
            fileError;
        std::function<void(const RunOutcome &)> ended;
    };

    explicit WindowSearchHost(Handlers handlers, QObject *parent = nullptr);

    // SearchHost, called on the worker thread.
    void searchingFile(const QString &path) override;
    void interrupted() override;
    void recordFound(TMyRecord &&record) override;
    void fileError(const QString &message, const QString &path, FileErrorKind kind) override;
    void runEnded(const RunOutcome &outcome) override;

    // Window thread: hands over what has been collected.
    void flush();
    // Window thread: from now on nothing reaches the window any more; errors
    // are dropped, and the end is only noted. Used when the window goes away
    // during a run.
    void detach();
    // True once the worker has made its last call.
    bool ended() const { return m_ended.load(); }
    // Waits up to timeoutMs for the last call.
    void waitForEnd(int timeoutMs);

    static constexpr int batchIntervalMs = 40;

private:
    void wake();
    void finish(const RunOutcome &outcome);

    Handlers m_handlers;
    QTimer m_batchTimer;
    std::atomic<bool> m_detached{false};
    std::atomic<bool> m_ended{false};

    std::mutex m_mutex;
    std::condition_variable m_endedChanged;
    std::vector<TMyRecord> m_pendingRecords;
    QString m_pendingPath; // the newest file searched since the last batch
    bool m_pendingInterrupted = false;
    bool m_wakePosted = false;
};
