/*
 * Fills result records with size and date, beside the caller or on a second thread fed in batches.
 * The caller gathers jobs into m_batch through add(), and handOver() moves the batch into a
 * bounded queue guarded by m_mutex, starting the filler thread on first use. fillLoop() takes
 * batches in queue order, fills them unless the caller already did, and appends the records to
 * m_done. drain() swaps them out and passes them to the caller's callback. m_pending counts jobs
 * handed over and not yet in m_done, which lets drain() wait for all of them.
 */
#include "recordfiller.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

FolderHandle::~FolderHandle()
{
    // A negative descriptor means none is owned; otherwise it closes when the last batch holding
    // this handle lets go of it.
    if (m_fd >= 0)
        ::close(m_fd);
}

TMyRecord makeRecord(const QString &name, const QString &fullName, NativeFile file,
                     FileTimeFormatter &timeFormatter)
{
    TMyRecord record;
    record.FName = name;
    record.FFullName = fullName;
    fillRecord(record, file, timeFormatter);
    return record;
}

void fillRecord(TMyRecord &record, NativeFile file, FileTimeFormatter &timeFormatter)
{
    record.FImageIndex = -1;
    struct stat st;
    // With flags 0, fstatat follows symbolic links and resolves the name relative to dirFd, so
    // size and date are those of the link's target.
    if (::fstatat(file.dirFd, file.name, &st, 0) == 0) {
        record.FSize = qint64(st.st_size);
        // FDate and FDateKey both come from the whole-second modification time; the nanosecond
        // part is dropped.
        record.FDate = timeFormatter.format(qint64(st.st_mtim.tv_sec));
        record.FDateKey = timeFormatter.displayedSeconds(qint64(st.st_mtim.tv_sec));
    } else {
        // FDate and FDateKey keep whatever the record already held.
        record.FSize = -1;  // vanished meanwhile: no size and no date
    }
}

RecordFiller::~RecordFiller()
{
    {
        std::lock_guard lock(m_mutex);
        // m_quit is set under the lock, so fillLoop cannot check its predicate and then miss the
        // notify; it still fills every queued batch before join returns, but jobs left in m_batch
        // are not filled.
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void RecordFiller::add(std::shared_ptr<FolderHandle> folder, const char *nativeName, const QString &name)
{
    // A folder is appended only when it differs from the last one, so a run of files in one folder
    // shares one entry; returning to an earlier folder appends it again.
    if (m_batch.folders.empty() || m_batch.folders.back() != folder)
        m_batch.folders.push_back(std::move(folder));
    // The offset is taken before appending, so it points at this name's first byte; the zero byte
    // lets fill() read it as a C string.
    const auto offset = std::uint32_t(m_batch.names.size());
    m_batch.names.append(nativeName);
    m_batch.names.push_back('\0');
    m_batch.jobs.push_back(Job{std::uint32_t(m_batch.folders.size() - 1), offset, name});
    // At 128 jobs the batch goes at once; smaller ones wait for flush() or drain() with
    // waitForAll.
    if (m_batch.jobs.size() >= batchSize)
        handOver();
}

void RecordFiller::flush(bool force)
{
    using namespace std::chrono_literals;
    // Without force, a call 5 ms after the last hand-over does nothing and the records keep
    // waiting.
    if (force || std::chrono::steady_clock::now() - m_lastHandOver > 20ms)
        handOver();
}

void RecordFiller::handOver()
{
    // An empty batch is not queued and does not restart the 20 ms timer.
    if (m_batch.jobs.empty())
        return;
    m_lastHandOver = std::chrono::steady_clock::now();
    if (!m_thread.joinable())
        m_thread = std::thread([this] { fillLoop(); });
    std::unique_lock lock(m_mutex);
    // The caller's batch is still queued after filling it, so its records come out after those of
    // earlier batches.
    if (!m_queue.empty()) {
        // The filler has work waiting: fill this batch here, in its turn.
        lock.unlock();
        m_batch.filled = fill(m_batch, m_callerFormatter);
        lock.lock();
    }
    // Blocks while 16 batches wait, bounding memory; fillLoop notifies each time it takes one.
    m_changed.wait(lock, [this] { return m_queue.size() < maxQueuedBatches; });
    // The jobs count as pending even when already filled, because fillLoop subtracts them when it
    // passes the records on.
    m_pending += m_batch.jobs.size();
    m_queue.push_back(std::move(m_batch));
    m_batch = Batch{};
    m_changed.notify_all();
}

void RecordFiller::drain(const std::function<void(TMyRecord &&)> &deliver, bool waitForAll)
{
    // Queuing the partial batch first makes m_pending cover every added job, so the wait ends only
    // when all of them are in m_done.
    if (waitForAll)
        handOver();
    std::vector<TMyRecord> done;
    {
        std::unique_lock lock(m_mutex);
        if (waitForAll)
            m_changed.wait(lock, [this] { return m_pending == 0; });
        // Swapping under the lock and delivering after it keeps m_mutex free while deliver runs.
        done.swap(m_done);
    }
    for (TMyRecord &record : done)
        deliver(std::move(record));
}

void RecordFiller::fillLoop()
{
    FileTimeFormatter timeFormatter;  // used on this thread only
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The queue is emptied before a quit request ends the loop.
        m_changed.wait(lock, [this] { return m_quit || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        Batch batch = std::move(m_queue.front());
        m_queue.pop_front();
        m_changed.notify_all();  // room in the queue
        lock.unlock();
        std::vector<TMyRecord> filled =
            batch.filled.empty() ? fill(batch, timeFormatter) : std::move(batch.filled);
        batch = Batch{};  // closes folders no longer needed, outside the lock
        lock.lock();
        for (TMyRecord &record : filled)
            m_done.push_back(std::move(record));
        // m_pending reaches zero only after the records are already in m_done, which drain()
        // relies on.
        m_pending -= filled.size();
        m_changed.notify_all();
    }
}

std::vector<TMyRecord> RecordFiller::fill(Batch &batch, FileTimeFormatter &timeFormatter)
{
    std::vector<TMyRecord> filled;
    filled.reserve(batch.jobs.size());
    for (Job &job : batch.jobs) {
        const FolderHandle &folder = *batch.folders[job.folder];
        const char *nativeName = batch.names.data() + job.nameOffset;
        TMyRecord record;
        // A non-null name is moved out of the job, so a batch can be filled only once.
        record.FName = job.name.isNull() ? QFile::decodeName(nativeName) : std::move(job.name);
        // The folder path already ends in a separator.
        record.FFullName = folder.pathWithSeparator() + record.FName;
        fillRecord(record, NativeFile{folder.fd(), nativeName}, timeFormatter);
        filled.push_back(std::move(record));
    }
    return filled;
}
