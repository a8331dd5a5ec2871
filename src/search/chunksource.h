#pragma once

#include <QByteArray>
#include <atomic>
#include <cstddef>
#include <fcntl.h>
#include <vector>

// A file as the system names it: name relative to the open folder dirFd, or a
// whole path with AT_FDCWD. Opening relative to the folder spares the kernel
// the walk along the whole path for every file.
struct NativeFile
{
    int dirFd;
    const char *name;

    static NativeFile fromPath(const QByteArray &path) { return {AT_FDCWD, path.constData()}; }
};

// Buffers reused from file to file by one worker.
struct ScanBuffers
{
    static constexpr std::size_t chunkSize = 256 * 1024;
    std::vector<char> head = std::vector<char>(chunkSize);
    std::vector<char> more = std::vector<char>(chunkSize);
    std::vector<char> work;  // normalised text and carried bytes
    // When set, reading a further chunk throws RunStopped.
    const std::atomic<bool> *stopRequested = nullptr;
};

// An open file read in chunks. The first chunk is kept, so that reading the
// file again from its start (the ANSI retry after a failed UTF-8 reading) costs
// nothing for files that fit in it. Throws TarvolinError when the file cannot be
// opened or read, and RunStopped when a stop is asked for while it reads.
class ChunkSource
{
public:
    ChunkSource(NativeFile file, ScanBuffers &buffers);
    ~ChunkSource();
    ChunkSource(const ChunkSource &) = delete;
    ChunkSource &operator=(const ChunkSource &) = delete;

    // The first bytes of the file (up to one chunk), mark included.
    const char *headData() const { return m_buffers.head.data(); }
    std::size_t headSize() const { return m_headSize; }

    // Skips a byte-order mark of that length at the start of the file.
    void setBodyStart(std::size_t offset);

    // Back to the start of the body.
    void rewind();

    // The next piece of the body; size 0 at the end of the file.
    struct Chunk
    {
        const char *data;
        std::size_t size;
    };
    Chunk next();

private:
    std::size_t readInto(char *dst, std::size_t capacity);

    ScanBuffers &m_buffers;
    int m_fd = -1;
    std::size_t m_headSize = 0;
    std::size_t m_bodyStart = 0;
    bool m_headPending = true;   // the head is the next chunk to hand out
    bool m_headIsWhole = false;  // the file ended within the head
    bool m_atEnd = false;
};
