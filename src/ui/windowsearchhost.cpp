/*
 * Collects what the worker thread reports and hands it to the window's thread. Records and the
 * newest path wait in pending fields under m_mutex. The first report after a batch posts one
 * queued call that starts the single-shot timer, and flush then swaps the pending state out and
 * calls deliver. A file error blocks the worker until a flush and the error handler have run. The
 * end is posted as a queued finish and also sets m_ended for waitForEnd.
 */
#include "windowsearchhost.h"

#include "app/runtexts.h"

#include <QMetaObject>
#include <QThread>

WindowSearchHost::WindowSearchHost(Handlers handlers, QObject *parent)
    : QObject(parent), m_handlers(std::move(handlers))
{
    // Single-shot, so a batch is handed over 40 ms after the first report since the last batch,
    // however many reports arrive in between.
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(batchIntervalMs);
    connect(&m_batchTimer, &QTimer::timeout, this, &WindowSearchHost::flush);
}

void WindowSearchHost::wake()
{
    // Called with m_mutex held: one queued call at a time is enough.
    if (m_wakePosted || m_detached.load())
        return;
    m_wakePosted = true;
    // The timer lives on the window's thread and is started there through this queued call;
    // m_wakePosted stays true until flush clears it, so further reports post nothing.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_batchTimer.isActive())
                m_batchTimer.start();
        },
        Qt::QueuedConnection);
}

void WindowSearchHost::searchingFile(const QString &path)
{
    std::lock_guard lock(m_mutex);
    m_pendingPath = path;
    wake();
}

void WindowSearchHost::interrupted()
{
    std::lock_guard lock(m_mutex);
    m_pendingInterrupted = true;
    wake();
}

void WindowSearchHost::recordFound(TMyRecord &&record)
{
    std::lock_guard lock(m_mutex);
    if (m_detached.load())
        return;
    m_pendingRecords.push_back(std::move(record));
    wake();
}

void WindowSearchHost::fileError(const QString &message, const QString &path, FileErrorKind kind)
{
    if (m_detached.load())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, &message, &path, kind] {
            if (m_detached.load())
                return;
            flush(); // the list shows what was found before the box opens
            m_handlers.fileError(message, path, kind);
        },
        Qt::BlockingQueuedConnection);
}

void WindowSearchHost::runEnded(const RunOutcome &outcome)
{
    if (!m_detached.load())
        QMetaObject::invokeMethod(
            this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
    // m_ended is set under the lock after finish has been posted, so a caller waiting in
    // waitForEnd cannot miss the notification.
    std::lock_guard lock(m_mutex);
    m_ended.store(true);
    m_endedChanged.notify_all();
}

void WindowSearchHost::flush()
{
    Q_ASSERT(QThread::currentThread() == thread());
    std::vector<TMyRecord> records;
    QString path;
    bool interrupted = false;
    {
        std::lock_guard lock(m_mutex);
        // Swapping leaves the pending fields empty or null and lets the handlers run without the
        // lock, so the worker is not held up while the window works.
        records.swap(m_pendingRecords);
        path.swap(m_pendingPath);
        std::swap(interrupted, m_pendingInterrupted);
        m_wakePosted = false;
    }
    m_batchTimer.stop();
    if (m_detached.load())
        return;
    // The stop request is the last word: no file is searched after it.
    const QString progress = interrupted     ? interruptedStatusText()
                             : path.isNull() ? QString()
                                             : searchingStatusText(path);
    // With no records and no progress since the last batch, deliver is not called at all.
    if (!records.empty() || !progress.isNull())
        m_handlers.deliver(std::move(records), progress);
}

void WindowSearchHost::finish(const RunOutcome &outcome)
{
    if (m_detached.load())
        return;
    flush();
    m_handlers.ended(outcome);
}

void WindowSearchHost::detach()
{
    std::lock_guard lock(m_mutex);
    m_detached.store(true);
    m_pendingRecords.clear();
    m_batchTimer.stop();
}

void WindowSearchHost::waitForEnd(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    m_endedChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [this] { return m_ended.load(); });
}
