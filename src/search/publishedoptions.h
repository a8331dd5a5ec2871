#pragma once

#include "runsettings.h"

#include <atomic>
#include <memory>

// Where the front end publishes a run's options and the worker reads them.
// The front end publishes a new immutable LiveOptions whenever an option
// changes; the worker takes the newest at the start of every folder and
// wherever an option is read on use, without waiting for the front end. Safe
// for any number of readers and writers on any threads.
class PublishedOptions
{
public:
    explicit PublishedOptions(LiveOptions options = {});

    void publish(LiveOptions options);
    std::shared_ptr<const LiveOptions> current() const
    {
        return m_current.load(std::memory_order_acquire);
    }

private:
    std::atomic<std::shared_ptr<const LiveOptions>> m_current;
};
