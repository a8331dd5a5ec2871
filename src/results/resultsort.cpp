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

// The "Filename" order without touching the records while sorting: each entry
// holds its string's text and a key made of eight folded code units from the
// current depth on. Equal keys are sorted further at the next depth (a
// most-significant-digit sort), so a comparison is two integer comparisons
// and the text is read once per depth.
struct NameEntry
{
    quint64 high = 0; // code units depth..depth+3, folded, big-endian
    quint64 low = 0;  // code units depth+4..depth+7
    const char16_t *text = nullptr;
    quint32 length = 0;
    quint32 index = 0;
};

constexpr int digitUnits = 8;

inline char16_t foldAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

// Past the end of a text the key holds 0: a prefix sorts first. (File names
// cannot hold U+0000.) For a descending sort every bit is turned (flip).
inline void makeKey(NameEntry &e, quint32 depth, quint64 flip)
{
    quint64 parts[2] = {0, 0};
    for (int i = 0; i < digitUnits; ++i) {
        const quint32 at = depth + quint32(i);
        const char16_t c = at < e.length ? foldAscii(e.text[at]) : char16_t(0);
        quint64 &part = parts[i / 4];
        part = (part << 16) | c;
    }
    e.high = parts[0] ^ flip;
    e.low = parts[1] ^ flip;
}

inline bool sameKey(const NameEntry &a, const NameEntry &b)
{
    return a.high == b.high && a.low == b.low;
}

void sortNames(NameEntry *begin, NameEntry *end, quint32 depth, quint64 flip)
{
    while (end - begin > 1) {
        bool allEqual = true;
        bool anyContinues = false;
        for (NameEntry *e = begin; e != end; ++e) {
            makeKey(*e, depth, flip);
            allEqual = allEqual && sameKey(*e, *begin);
            anyContinues = anyContinues || e->length > depth + digitUnits;
        }
        if (allEqual) {
            if (!anyContinues) { // equal texts: keep the order found
                std::sort(begin, end,
                          [](const NameEntry &a, const NameEntry &b) { return a.index < b.index; });
                return;
            }
            depth += digitUnits;
            continue;
        }
        std::sort(begin, end, [](const NameEntry &a, const NameEntry &b) {
            if (a.high != b.high)
                return a.high < b.high;
            if (a.low != b.low)
                return a.low < b.low;
            return a.index < b.index;
        });
        for (NameEntry *run = begin; run != end;) {
            NameEntry *runEnd = run + 1;
            while (runEnd != end && sameKey(*runEnd, *run))
                ++runEnd;
            // A run whose key ends inside the texts holds equal texts only.
            if (runEnd - run > 1 && ((run->low ^ flip) & 0xFFFF) != 0)
                sortNames(run, runEnd, depth + digitUnits, flip);
            run = runEnd;
        }
        return;
    }
}

std::vector<quint32> orderByFullName(const std::vector<TMyRecord> &records, bool descending)
{
    std::vector<NameEntry> entries(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const QString &name = records[i].FFullName;
        entries[i].text = reinterpret_cast<const char16_t *>(name.constData());
        entries[i].length = quint32(name.size());
        entries[i].index = quint32(i);
    }
    sortNames(entries.data(), entries.data() + entries.size(), 0, descending ? ~quint64(0) : 0);
    std::vector<quint32> order(records.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].index;
    return order;
}

} // namespace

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
