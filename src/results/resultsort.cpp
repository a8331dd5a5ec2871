#include "resultsort.h"

#include "displayname.h"

#include <algorithm>
#include <utility>

namespace {

// Sorts by a 64-bit key kept beside the position: no record is touched while
// sorting, so the sort stays in the cache.
template <typename KeyOf>
std::vector<quint32> orderByKey(const std::vector<TMyRecord> &records, bool descending, KeyOf keyOf)
{
    std::vector<std::pair<qint64, quint32>> keyed(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        keyed[i] = {keyOf(records[i]), quint32(i)};
    if (descending)
        std::sort(keyed.begin(), keyed.end(), [](const auto &l, const auto &r) {
            return l.first != r.first ? l.first > r.first : l.second < r.second;
        });
    else
        std::sort(keyed.begin(), keyed.end());
    std::vector<quint32> order(records.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        order[i] = keyed[i].second;
    return order;
}

std::vector<quint32> orderByFullName(const std::vector<TMyRecord> &records, bool descending)
{
    std::vector<quint32> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = quint32(i);
    std::sort(order.begin(), order.end(), [&](quint32 l, quint32 r) {
        int c = compareFullNames(records[l].FFullName, records[r].FFullName);
        if (descending)
            c = -c;
        return c != 0 ? c < 0 : l < r;
    });
    return order;
}

}  // namespace

std::vector<quint32> sortOrder(const std::vector<TMyRecord> &records, int column, bool descending)
{
    switch (column) {
    case DateColumn:
        // A record whose time could not be read has an empty date and key 0:
        // it sorts as the oldest.
        return orderByKey(records, descending, [](const TMyRecord &r) { return r.FDateKey; });
    case SizeColumn:
        return orderByKey(records, descending, [](const TMyRecord &r) { return r.FSize; });
    default:
        return orderByFullName(records, descending);
    }
}

void applyOrder(std::vector<TMyRecord> &records, std::vector<quint32> order)
{
    // Follows each cycle of the permutation once; a finished position is
    // marked by pointing it at itself.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        TMyRecord held = std::move(records[start]);
        std::size_t to = start;
        while (true) {
            const std::size_t from = order[to];
            order[to] = quint32(to);
            if (from == start) {
                records[to] = std::move(held);
                break;
            }
            records[to] = std::move(records[from]);
            to = from;
        }
    }
}

void ColumnSortFile(std::vector<TMyRecord> &records, bool descending)
{
    applyOrder(records, sortOrder(records, FileColumn, descending));
}

void ColumnSortDate(std::vector<TMyRecord> &records, bool descending)
{
    applyOrder(records, sortOrder(records, DateColumn, descending));
}

void ColumnSortSize(std::vector<TMyRecord> &records, bool descending)
{
    applyOrder(records, sortOrder(records, SizeColumn, descending));
}
