#pragma once

#include "publishedoptions.h"
#include "runsettings.h"
#include "searchhost.h"

#include <QString>
#include <atomic>
#include <memory>
#include <thread>

// One search run: walks a folder on its own worker thread (or on the caller's,
// with run()), reads its options from the published ones, reports to the host,
// and ends with host.runEnded(). Only the stop request may be made from
// another thread while it runs.
class SearchRun
{
public:
    SearchRun(SearchHost &host, const RunSettings &settings,
              std::shared_ptr<const PublishedOptions> options);
    ~SearchRun();  // asks a running worker to stop and waits for it
    SearchRun(const SearchRun &) = delete;
    SearchRun &operator=(const SearchRun &) = delete;

    // Starts the worker thread on rootFolder (kept as given, without one
    // trailing separator).
    void start(const QString &rootFolder);
    // The same on the calling thread; returns when the run has ended.
    RunOutcome run(const QString &rootFolder);

    void requestStop() { m_stopRequested.store(true, std::memory_order_relaxed); }
    bool stopRequested() const { return m_stopRequested.load(std::memory_order_relaxed); }
    // Waits for the worker thread started by start().
    void wait();

private:
    SearchHost &m_host;
    RunSettings m_settings;
    std::shared_ptr<const PublishedOptions> m_options;
    std::atomic<bool> m_stopRequested{false};
    std::thread m_thread;
};

// Checks a filename filter before a run: the message of its first invalid mask,
// or an empty string when it is valid. Substring filters are always valid.
QString filterProblem(const QString &filterText, bool substringMode);
