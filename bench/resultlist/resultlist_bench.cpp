// Result list benchmark: builds a list of found files as a search hands them
// over (in batches), sorts it by each column in both directions, draws the
// result view at random scroll positions, and reports time and memory.

#include "common/localeformats.h"
#include "results/resultmodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <unistd.h>

namespace {

// Resident memory of this process in bytes.
qint64 residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return qint64(resident) * sysconf(_SC_PAGESIZE);
}

std::vector<TMyRecord> makeRecords(int count, qint64 &stringBytes)
{
    static const char *extensions[] = {".txt", ".cpp", ".h",   ".pdf", ".docx",
                                       ".md",  "",     ".Log", ".JSON"};
    static const char *top[] = {"/home/user/projects", "/srv/share/Documents", "/usr/share/doc",
                                "/data/Archive"};
    QRandomGenerator random(42);
    FileTimeFormatter times;
    const qint64 now = 1'700'000'000;
    std::vector<TMyRecord> records;
    records.reserve(std::size_t(count));
    stringBytes = 0;
    for (int i = 0; i < count; ++i) {
        TMyRecord r;
        const QString folder = QStringLiteral("%1/p%2/Src%3/dir_%4")
                                   .arg(QLatin1String(top[random.bounded(4)]))
                                   .arg(random.bounded(500))
                                   .arg(random.bounded(37))
                                   .arg(random.bounded(20));
        r.FName = QStringLiteral("File_%1%2")
                      .arg(random.bounded(1'000'000))
                      .arg(QLatin1String(extensions[random.bounded(9)]));
        r.FFullName = folder + u'/' + r.FName;
        const qint64 time = now - random.bounded(400'000'000);
        r.FDate = times.format(time);
        r.FDateKey = times.displayedSeconds(time);
        r.FSize = random.bounded(50'000'000);
        stringBytes += (r.FName.size() + r.FFullName.size()) * qint64(sizeof(QChar));
        records.push_back(std::move(r));
    }
    return records;
}

// Puts the list in a random order again (as found), so that every sort
// starts from the same kind of disorder.
void shuffle(ResultModel &model)
{
    std::vector<quint32> order(model.records().size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = quint32(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(1234));
    auto &records = const_cast<std::vector<TMyRecord> &>(model.records());
    applyOrder(records, std::move(order));
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1'000'000;
    std::printf("records: %d, sizeof(TMyRecord): %zu bytes\n", count, sizeof(TMyRecord));

    // Memory: the strings are made first, then handed to the model in batches
    // as the window's search host does; what the model adds beyond them is the
    // record structs, the string headers and the list's spare capacity.
    const qint64 before = residentBytes();
    qint64 stringBytes = 0;
    std::vector<TMyRecord> made = makeRecords(count, stringBytes);
    const qint64 afterMaking = residentBytes();
    ResultModel model;
    QElapsedTimer timer;
    timer.start();
    const std::size_t batch = 2000;
    for (std::size_t i = 0; i < made.size(); i += batch) {
        std::vector<TMyRecord> part(
            std::make_move_iterator(made.begin() + qsizetype(i)),
            std::make_move_iterator(made.begin() + qsizetype(std::min(i + batch, made.size()))));
        model.appendRecords(std::move(part));
    }
    std::vector<TMyRecord>().swap(made);
    const double appendMs = msSince(timer);
    const qint64 afterModel = residentBytes();
    const double total = double(afterModel - before) / count;
    const double strings = double(stringBytes) / count;
    std::printf("appending in batches of %zu: %.0f ms\n", batch, appendMs);
    std::printf("memory per record: %.0f bytes in all, %.0f bytes of UTF-16 text, %.0f bytes "
                "beyond the text\n",
                total, strings, total - strings);
    std::printf("  (resident after making: %.0f MB, after handing to the model: %.0f MB)\n",
                double(afterMaking - before) / 1e6, double(afterModel - before) / 1e6);

    // Sorts, without a selection and with every tenth row selected (the
    // selection follows its records, which costs the index updates).
    const char *names[] = {"Filename", "Date Modified", "Size (bytes)"};
    for (bool withSelection : {false, true}) {
        QItemSelectionModel selection(&model);
        if (withSelection) {
            QItemSelection rows;
            for (int r = 0; r < count; r += 10)
                rows.select(model.index(r, 0), model.index(r, ResultColumnCount - 1));
            selection.select(rows, QItemSelectionModel::Select);
        }
        for (int column = 0; column < ResultColumnCount; ++column) {
            for (bool descending : {false, true}) {
                shuffle(model);
                timer.restart();
                model.sortBy(column, descending);
                std::printf("sort by %-13s %-10s %s: %7.0f ms\n", names[column],
                            descending ? "descending" : "ascending",
                            withSelection ? "(10% selected)" : "(no selection)", msSince(timer));
            }
        }
    }
    std::printf("resident after sorting: %.0f MB\n", double(residentBytes() - before) / 1e6);

    // Drawing the view at random places, as scrolling does.
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(22);
    view.resize(1280, 900);
    view.show();
    QCoreApplication::processEvents();
    std::printf("view: %dx%d pixels, %d rows on screen\n", view.viewport()->width(),
                view.viewport()->height(),
                view.viewport()->height() / view.verticalHeader()->defaultSectionSize());
    QRandomGenerator random(7);
    for (bool icons : {false, true}) {
        model.setShowIcons(icons);
        const int frames = 200;
        double worst = 0;
        timer.restart();
        for (int f = 0; f < frames; ++f) {
            QElapsedTimer frame;
            frame.start();
            view.verticalScrollBar()->setValue(
                int(random.bounded(view.verticalScrollBar()->maximum() + 1)));
            const QPixmap shown = view.viewport()->grab();
            Q_UNUSED(shown);
            worst = std::max(worst, msSince(frame));
        }
        std::printf("drawing a screenful at a random place, icons %s: %.2f ms on average, %.2f ms "
                    "at worst\n",
                    icons ? "on " : "off", msSince(timer) / frames, worst);
    }

    // A search handing its finds to a shown view: the batches as they arrive.
    model.clear();
    made = makeRecords(count, stringBytes);
    timer.restart();
    double worstBatch = 0;
    for (std::size_t i = 0; i < made.size(); i += batch) {
        QElapsedTimer one;
        one.start();
        std::vector<TMyRecord> part(
            std::make_move_iterator(made.begin() + qsizetype(i)),
            std::make_move_iterator(made.begin() + qsizetype(std::min(i + batch, made.size()))));
        model.appendRecords(std::move(part));
        QCoreApplication::processEvents();
        worstBatch = std::max(worstBatch, msSince(one));
    }
    std::printf("appending to a shown view in batches of %zu: %.0f ms in all, %.2f ms for the "
                "slowest batch\n",
                batch, msSince(timer), worstBatch);
    return 0;
}
