/*
 * Each publish wraps the options in a fresh immutable shared object and swaps it in atomically; a
 * reader holding an older one keeps it alive.
 */
#include "publishedoptions.h"

PublishedOptions::PublishedOptions(LiveOptions options)
    : m_current(std::make_shared<const LiveOptions>(std::move(options)))
{
}

void PublishedOptions::publish(LiveOptions options)
{
    m_current.store(std::make_shared<const LiveOptions>(std::move(options)),
                    std::memory_order_release);
}
