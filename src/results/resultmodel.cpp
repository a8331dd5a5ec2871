/*
 * Serves the result records to a table view, with row i being record i. rowCount, data and
 * headerData read the record vector directly, while clear, appendRecords and sortBy change it
 * between the begin and end notifications the view relies on. Icons are fetched lazily in rowIcon,
 * only for rows the view asks to decorate. They are kept in a mutable picture list whose position
 * each record stores in FImageIndex, and pictures with equal keys share one slot. The list always
 * starts with the two fixed pictures at positions 0 and 1, which ImageListSifirla restores.
 */
#include "resultmodel.h"

#include "common/localeformats.h"
#include "displayname.h"

#include <algorithm>

ResultModel::ResultModel(QObject *parent)
    : QAbstractTableModel(parent), m_iconSource(std::make_shared<FileIconSource>()),
      m_folderImage(FileIconSource::folderImage()), m_documentImage(FileIconSource::documentImage())
{
    // Puts the two fixed pictures at positions 0 and 1 before any row is drawn; rowIcon hands out
    // position 1 while icons are off.
    ImageListSifirla();
}

int ResultModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has children, so any valid parent reports zero rows.
    return parent.isValid() ? 0 : int(m_records.size());
}

int ResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ResultColumnCount;
}

Qt::ItemFlags ResultModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case FileColumn:
            return QStringLiteral("Filename");
        case DateColumn:
            return QStringLiteral("Date Modified");
        case SizeColumn:
            return QStringLiteral("Size (bytes)");
        }
    } else if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(section == FileColumn ? Qt::AlignLeft | Qt::AlignVCenter
                                                         : Qt::AlignCenter);
    }
    return {};
}

QString ResultModel::displayName(int row) const
{
    return DisplayName(record(row), m_hidePath, m_hideExtension);
}

QVariant ResultModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end yield an empty value instead of reading outside the vector.
    if (!index.isValid() || index.row() >= int(m_records.size()))
        return {};
    const TMyRecord &r = m_records[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case FileColumn:
            return DisplayName(r, m_hidePath, m_hideExtension);
        case DateColumn:
            return r.FDate;
        case SizeColumn:
            return localeformats::formatCount(r.FSize);
        }
        break;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(index.column() == FileColumn ? Qt::AlignLeft | Qt::AlignVCenter
                                                                : Qt::AlignCenter);
    case Qt::DecorationRole:
        if (index.column() == FileColumn)
            return rowIcon(index.row());
        break;
    case Qt::ToolTipRole:
        // The full path is offered as a tooltip only when either option shortens the shown name.
        if (index.column() == FileColumn && (m_hidePath || m_hideExtension))
            return r.FFullName;
        break;
    }
    return {};
}

QVariant ResultModel::rowIcon(int row) const
{
    // With icons off, every row gets the blank page and no icon is fetched.
    if (!m_showIcons)
        return m_imageList.at(1);
    // The list is the model's own; only the icon position of a record changes.
    TMyRecord &r = const_cast<TMyRecord &>(m_records[std::size_t(row)]);
    // Any position outside the list counts as not yet fetched, so the source is asked again.
    if (r.FImageIndex >= 0 && r.FImageIndex < m_imageList.size())
        return m_imageList.at(r.FImageIndex);
    FileIconSource::Icon icon = m_iconSource->iconFor(r.FFullName);
    if (icon.icon.isNull())
        return {}; // asked again the next time the row is drawn
    // An empty key never matches, so a keyless icon gets a slot of its own and is never shared.
    const auto known =
        icon.key.isEmpty() ? m_imageIndexByKey.constEnd() : m_imageIndexByKey.constFind(icon.key);
    if (known != m_imageIndexByKey.constEnd()) {
        r.FImageIndex = *known;
    } else {
        // With only the two fixed pictures present, the first fetched icon lands at position 2; a
        // later record whose icon has the same key finds 2 in the hash and reuses it.
        m_imageList.append(icon.icon);
        r.FImageIndex = qint32(m_imageList.size() - 1);
        if (!icon.key.isEmpty())
            m_imageIndexByKey.insert(icon.key, r.FImageIndex);
    }
    return m_imageList.at(r.FImageIndex);
}

void ResultModel::ImageListSifirla()
{
    m_imageList = {m_folderImage, m_documentImage};
    m_imageIndexByKey.clear();
}

void ResultModel::clear()
{
    beginResetModel();
    // Swapping with a fresh vector releases the storage, which clearing the vector in place would
    // keep.
    std::vector<TMyRecord>().swap(m_records);
    ImageListSifirla();
    endResetModel();
}

void ResultModel::appendRecords(std::vector<TMyRecord> &&batch)
{
    if (batch.empty())
        return;
    const int first = int(m_records.size());
    // For a list of 10 and a batch of 3, rows 10 to 12 are announced; the begin call must come
    // before the vector grows.
    beginInsertRows({}, first, first + int(batch.size()) - 1);
    // An empty list takes over the batch's storage instead of moving each record.
    if (m_records.empty())
        m_records = std::move(batch);
    else
        std::move(batch.begin(), batch.end(), std::back_inserter(m_records));
    endInsertRows();
    // Leaves the caller's vector empty on both branches, so it can be refilled.
    batch.clear();
}

void ResultModel::columnClicked(int column)
{
    if (column == m_sortedColumn) {
        m_descending = !m_descending;
    } else {
        m_sortedColumn = column;
        m_descending = false;
    }
    sortBy(m_sortedColumn, m_descending);
}

void ResultModel::sortBy(int column, bool descending)
{
    std::vector<quint32> order = sortOrder(m_records, column, descending);
    const QList<QPersistentModelIndex> parents;
    Q_EMIT layoutAboutToBeChanged(parents, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    if (!before.isEmpty()) {
        // order maps new row to old row; inverting it gives each old row its new row. For order
        // {2,0,1}, newRow is {1,2,0}, so the record at old row 0 moves to row 1.
        std::vector<quint32> newRow(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            newRow[order[i]] = quint32(i);
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &index : before)
            after.append(index.isValid()
                             ? createIndex(int(newRow[std::size_t(index.row())]), index.column())
                             : index);
        // Persistent indexes are remapped between the two layout signals, before the records
        // themselves move.
        changePersistentIndexList(before, after);
    }
    // The order is handed over, because applyOrder overwrites its entries to mark finished
    // positions.
    applyOrder(m_records, std::move(order));
    Q_EMIT layoutChanged(parents, QAbstractItemModel::VerticalSortHint);
}
