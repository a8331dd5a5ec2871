#include "recordfiller.h"

#include <sys/stat.h>
#include <unistd.h>

FolderHandle::~FolderHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

TMyRecord makeRecord(const QString &name, const QString &fullName, NativeFile file,
                     FileTimeFormatter &timeFormatter)
{
    TMyRecord record;
    record.FName = name;
    record.FFullName = fullName;
    record.FImageIndex = -1;
    struct stat st;
    if (::fstatat(file.dirFd, file.name, &st, 0) == 0) {
        record.FSize = qint64(st.st_size);
        record.FDate = timeFormatter.format(qint64(st.st_mtim.tv_sec));
        record.FDateKey = timeFormatter.displayedSeconds(qint64(st.st_mtim.tv_sec));
    } else {
        record.FSize = -1;  // vanished meanwhile: no size and no date
    }
    return record;
}

RecordFiller::~RecordFiller()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void RecordFiller::add(std::shared_ptr<FolderHandle> folder, const char *nativeName, const QString &name,
                       const QString &fullName)
{
    m_batch.push_back(Job{std::move(folder), QByteArray(nativeName), name, fullName});
    if (m_batch.size() >= batchSize)
        handOver();
}

void RecordFiller::flush(bool force)
{
    using namespace std::chrono_literals;
    if (force || std::chrono::steady_clock::now() - m_lastHandOver > 20ms)
        handOver();
}

void RecordFiller::handOver()
{
    if (m_batch.empty())
        return;
    m_lastHandOver = std::chrono::steady_clock::now();
    if (!m_thread.joinable())
        m_thread = std::thread([this] { fillLoop(); });
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.size() < maxQueuedBatches; });
    m_pending += m_batch.size();
    m_queue.push_back(std::move(m_batch));
    m_batch.clear();
    m_changed.notify_all();
}

void RecordFiller::drain(const std::function<void(TMyRecord &&)> &deliver, bool waitForAll)
{
    if (waitForAll)
        handOver();
    std::vector<TMyRecord> done;
    {
        std::unique_lock lock(m_mutex);
        if (waitForAll)
            m_changed.wait(lock, [this] { return m_pending == 0; });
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
        m_changed.wait(lock, [this] { return m_quit || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        std::vector<Job> jobs = std::move(m_queue.front());
        m_queue.pop_front();
        m_changed.notify_all();  // room in the queue
        lock.unlock();
        std::vector<TMyRecord> filled;
        filled.reserve(jobs.size());
        for (const Job &job : jobs)
            filled.push_back(makeRecord(job.name, job.fullName,
                                        NativeFile{job.folder->fd(), job.nativeName.constData()}, timeFormatter));
        jobs.clear();  // closes folders no longer needed, outside the lock
        lock.lock();
        for (TMyRecord &record : filled)
            m_done.push_back(std::move(record));
        m_pending -= filled.size();
        m_changed.notify_all();
    }
}
