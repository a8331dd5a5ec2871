#pragma once

#include "fileiconsource.h"
#include "resultsort.h"
#include "search/myrecord.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <memory>
#include <vector>

// The result list: the files found by the last search, in the order found or
// last sorted, and the table the result view shows of it (row i is record i).
// Lives on the window's thread; records found by a running search arrive there
// in batches through appendRecords().
class ResultModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ResultModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const std::vector<TMyRecord> &records() const { return m_records; }
    const TMyRecord &record(int row) const { return m_records[std::size_t(row)]; }

    // Empties the list and puts the icon list back to the two fixed pictures.
    void clear();
    // Appends records at the end, announcing them to the view at once.
    void appendRecords(std::vector<TMyRecord> &&batch);

    // The view options, read each time a row is drawn. Changing one does not
    // announce anything; the window repaints the rows it shows.
    void setHidePath(bool on) { m_hidePath = on; }
    void setHideExtension(bool on) { m_hideExtension = on; }
    void setShowIcons(bool on) { m_showIcons = on; }
    bool hidePath() const { return m_hidePath; }
    bool hideExtension() const { return m_hideExtension; }
    bool showIcons() const { return m_showIcons; }
    QString displayName(int row) const;

    // The last sort: column (FileColumn, DateColumn, SizeColumn) and direction.
    int sortedColumn() const { return m_sortedColumn; }
    bool descending() const { return m_descending; }
    void setSortedColumn(int column) { m_sortedColumn = column; }
    // A click on a column header: the same column again turns the direction,
    // another column sorts ascending. Then sorts.
    void columnClicked(int column);
    // Sorts the whole list. Persistent indexes (the selection, the current row)
    // follow their records.
    void sortBy(int column, bool descending);

    // Where icons come from; the default uses the desktop's icon theme.
    void setIconSource(std::shared_ptr<FileIconSource> source) { m_iconSource = std::move(source); }
    // Empties the icon list and puts back the two fixed pictures.
    void ImageListSifirla();
    // Pictures in the icon list: the two fixed ones and the fetched icons.
    int imageListCount() const { return int(m_imageList.size()); }

private:
    QVariant rowIcon(int row) const;

    std::vector<TMyRecord> m_records;
    bool m_hidePath = false;
    bool m_hideExtension = false;
    bool m_showIcons = false;
    int m_sortedColumn = FileColumn;
    bool m_descending = false;

    std::shared_ptr<FileIconSource> m_iconSource;
    QIcon m_folderImage;
    QIcon m_documentImage;
    // Filled while rows are drawn; a record's FImageIndex is its position here.
    // Records whose icons are the same picture share one entry.
    mutable QList<QIcon> m_imageList;
    mutable QHash<QString, int> m_imageIndexByKey;
};
