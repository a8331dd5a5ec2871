#pragma once

#include "chunksource.h"
#include "common/localeformats.h"
#include "myrecord.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <string>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// An open folder kept alive while records of its files wait to be filled.
class FolderHandle
{
public:
    FolderHandle(int fd, QString pathWithSeparator) : m_fd(fd), m_path(std::move(pathWithSeparator)) {}
    ~FolderHandle();
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;
    int fd() const { return m_fd; }
    const QString &pathWithSeparator() const { return m_path; }

private:
    int m_fd;
    QString m_path;
};

// A record with its size and date read from the file (following links).
TMyRecord makeRecord(const QString &name, const QString &fullName, NativeFile file,
                     FileTimeFormatter &timeFormatter);
void fillRecord(TMyRecord &record, NativeFile file, FileTimeFormatter &timeFormatter);

// Fills result records on a second thread. Listing names is bound by one size
// and date query per file; done beside the walk it no longer adds to it. When
// the filler falls behind, the caller fills a batch itself, so that both
// threads share the queries.
// Records come back in the order they were added, through drain(), on the
// caller's thread: the host never hears from the filler thread itself.
class RecordFiller
{
public:
    RecordFiller() = default;
    ~RecordFiller();
    RecordFiller(const RecordFiller &) = delete;
    RecordFiller &operator=(const RecordFiller &) = delete;

    // name may be null: it is then decoded from nativeName on the filler thread.
    void add(std::shared_ptr<FolderHandle> folder, const char *nativeName, const QString &name);
    // Starts filling what was added so far (records wait for batches
    // otherwise); without force, only when the last batch left a while ago.
    void flush(bool force);
    // Hands every added record to deliver, in order; with waitForAll, also
    // those still being filled. Otherwise only those already done.
    void drain(const std::function<void(TMyRecord &&)> &deliver, bool waitForAll);

private:
    // Jobs travel in batches: the folders and the names of a batch are stored
    // once for all its jobs.
    struct Job
    {
        std::uint32_t folder;      // index into Batch::folders
        std::uint32_t nameOffset;  // of the native name in Batch::names
        QString name;  // null: decode it from the native name
    };
    struct Batch
    {
        std::vector<std::shared_ptr<FolderHandle>> folders;
        std::string names;  // native names, each ended by a zero byte
        std::vector<Job> jobs;
        std::vector<TMyRecord> filled;  // set when the caller filled the batch itself
    };
    static constexpr std::size_t batchSize = 128;
    static constexpr std::size_t maxQueuedBatches = 16;

    void handOver();
    void fillLoop();
    static std::vector<TMyRecord> fill(Batch &batch, FileTimeFormatter &timeFormatter);

    Batch m_batch;  // being gathered by the caller
    FileTimeFormatter m_callerFormatter;  // for batches the caller fills itself
    std::chrono::steady_clock::time_point m_lastHandOver;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_queue;
    std::vector<TMyRecord> m_done;
    std::size_t m_pending = 0;  // jobs handed over and not yet done
    bool m_quit = false;
    std::thread m_thread;
};
