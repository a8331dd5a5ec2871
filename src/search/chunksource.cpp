/*
 * Reads a file through two reused buffers. The constructor opens the file, reads the first chunk
 * into head, and checks whether the file ended there. next hands out the head from the body start,
 * then reads further chunks into the second buffer. rewind replays the head and seeks the
 * descriptor just past it, so a file that fit in the head is not read again.
 */
#include "chunksource.h"

#include "common/runstopped.h"
#include "common/tarvolinerror.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

ChunkSource::ChunkSource(NativeFile file, ScanBuffers &buffers) : m_buffers(buffers)
{
    // O_NONBLOCK: never hang on a FIFO or device that slipped through.
    m_fd = ::openat(file.dirFd, file.name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0)
        throw TarvolinError(systemErrorMessage(errno));
    try {
        m_headSize = readInto(m_buffers.head.data(), m_buffers.head.size());
        // An empty read after a short head proves the end. Bytes that check does read are dropped,
        // so the offset is moved back to just past the head.
        m_headIsWhole = m_headSize < m_buffers.head.size() &&
                        readInto(m_buffers.more.data(), m_buffers.more.size()) == 0;
        if (!m_headIsWhole && m_headSize < m_buffers.head.size())
            ::lseek(m_fd, off_t(m_headSize), SEEK_SET);  // a short read that was not the end
    } catch (...) {
        ::close(m_fd);
        throw;
    }
}

ChunkSource::~ChunkSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::size_t ChunkSource::readInto(char *dst, std::size_t capacity)
{
    for (;;) {
        const ssize_t got = ::read(m_fd, dst, capacity);
        if (got >= 0)
            return std::size_t(got);
        if (errno != EINTR)
            throw TarvolinError(systemErrorMessage(errno));
    }
}

void ChunkSource::setBodyStart(std::size_t offset)
{
    // Clamped so that the body never starts past the head's data.
    m_bodyStart = std::min(offset, m_headSize);
}

void ChunkSource::rewind()
{
    m_headPending = true;
    m_atEnd = false;
    if (!m_headIsWhole && ::lseek(m_fd, off_t(m_headSize), SEEK_SET) < 0)
        throw TarvolinError(systemErrorMessage(errno));
}

ChunkSource::Chunk ChunkSource::next()
{
    if (m_headPending) {
        m_headPending = false;
        m_atEnd = m_headIsWhole;
        if (m_headSize > m_bodyStart)
            return {m_buffers.head.data() + m_bodyStart, m_headSize - m_bodyStart};
    }
    if (m_atEnd)
        return {nullptr, 0};
    // A stop is checked only before a disk read, not before handing out the head.
    if (m_buffers.stopRequested && m_buffers.stopRequested->load(std::memory_order_relaxed))
        throw RunStopped{};
    const std::size_t got = readInto(m_buffers.more.data(), m_buffers.more.size());
    if (got == 0)
        m_atEnd = true;
    return {m_buffers.more.data(), got};
}
