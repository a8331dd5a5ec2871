// Outlook benchmark.
// 1. MSGS message files (the six samples copied round-robin into a temporary
//    folder) through ConvertMsgToString: milliseconds per file, best of 3.
// 2. A data file of ITEMS messages: the sample's Inbox item read ITEMS times
//    through libpff (no writer for data files exists here, so a folder repeats
//    the real item), collected into one text and streamed to a handler that
//    keeps nothing: items per second and the memory of each way.

#include "extract/msgdecoder.h"
#include "extract/pstfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace {

// A memory figure of this process from /proc/self/status ("VmRSS:", "VmHWM:") in KiB.
qint64 statusKiB(const std::string &wanted)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == wanted) {
            qint64 kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

// Processor time of this process in seconds (the wall clock of a busy machine
// counts the waits for other processes too).
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// The first items of a real folder, repeated.
class RepeatingFolder final : public OutlookFolder
{
public:
    RepeatingFolder(OutlookFolder &inner, int count) : m_inner(inner), m_count(count) {}
    std::unique_ptr<OutlookFolder> subFolder(const QString &) override { return nullptr; }
    int itemCount() const override { return m_count; }
    std::optional<OutlookMessage> item(int index) override
    {
        return m_inner.item(index % m_inner.itemCount());
    }

private:
    OutlookFolder &m_inner;
    int m_count;
};

void benchMessages(int count)
{
    const QDir samples(QStringLiteral(TARVOLIN_OUTLOOK_SAMPLES));
    const QStringList names = samples.entryList({QStringLiteral("*.msg")}, QDir::Files);
    QTemporaryDir dir;
    QStringList paths;
    qint64 bytes = 0;
    for (int i = 0; i < count; ++i) {
        const QString name = names[i % names.size()];
        const QString path = dir.filePath(QStringLiteral("%1-%2").arg(i).arg(name));
        QFile::copy(samples.filePath(name), path);
        paths.append(path);
        bytes += QFileInfo(path).size();
    }
    double best = 1e9;
    double bestCpu = 1e9;
    qint64 chars = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuSeconds();
        chars = 0;
        for (const QString &path : std::as_const(paths))
            chars += ConvertMsgToString(path).size();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
        bestCpu = std::min(bestCpu, cpuSeconds() - cpu);
    }
    std::printf("%d .msg files (%.1f MB, %lld characters of text): %.3f s, %.3f ms per file "
                "(processor time %.3f ms per file)\n",
                count, bytes / 1e6, static_cast<long long>(chars), best, best * 1000 / count,
                bestCpu * 1000 / count);
}

void benchDataFile(int items)
{
    const QString path = QStringLiteral(TARVOLIN_OUTLOOK_SAMPLES "/outlook.pst");
    QElapsedTimer timer;
    timer.start();
    PstFile file(path);
    const std::unique_ptr<OutlookFolder> top = file.topFolder();
    const std::unique_ptr<OutlookFolder> inbox = top->subFolder(QStringLiteral("Inbox"));
    std::printf("open the data file and find its Inbox: %.2f ms\n", timer.nsecsElapsed() / 1e6);

    RepeatingFolder folder(*inbox, items);
    const qint64 before = statusKiB("VmRSS:");
    timer.restart();
    const double cpu = cpuSeconds();
    qint64 streamed = 0;
    streamOutlookItems(folder, [&streamed](int, const QString &block) {
        streamed += block.size();
        return ItemFlow::Continue;
    });
    const double streamSeconds = timer.nsecsElapsed() / 1e9;
    const double streamCpu = cpuSeconds() - cpu;
    const qint64 afterStream = statusKiB("VmHWM:");
    const int read = std::min(items, MaxOutlookItems);
    std::printf("%d items streamed (%lld characters): %.3f s, %.0f items/s, %.3f ms per item "
                "(processor time %.3f ms); peak memory %lld KiB above the start\n",
                read, static_cast<long long>(streamed), streamSeconds, read / streamSeconds,
                streamSeconds * 1000 / read, streamCpu * 1000 / read,
                static_cast<long long>(afterStream - before));

    timer.restart();
    QString text;
    streamOutlookItems(folder, [&text](int, const QString &block) {
        text += block;
        return ItemFlow::Continue;
    });
    const double collectSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("the same collected into one text (%lld characters): %.3f s; peak memory %lld "
                "KiB above the start\n",
                static_cast<long long>(text.size()), collectSeconds,
                static_cast<long long>(statusKiB("VmHWM:") - before));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int messages = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int items = argc > 2 ? std::atoi(argv[2]) : 5000;
    benchMessages(messages);
    benchDataFile(items);
    return 0;
}
