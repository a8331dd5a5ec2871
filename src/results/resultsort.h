#pragma once

#include "search/myrecord.h"

#include <QtGlobal>
#include <vector>

// The columns of the result view, numbered as they are defined.
enum ResultColumn { FileColumn = 0, DateColumn = 1, SizeColumn = 2, ResultColumnCount = 3 };

// The order that sorts records by a column: entry i is the current position of
// the record that belongs at position i. "Filename" sorts by the full path
// (compareFullNames), "Date Modified" by the time the date text stands for,
// "Size (bytes)" by the size. Records with equal keys keep their relative order.
std::vector<quint32> sortOrder(const std::vector<TMyRecord> &records, int column, bool descending);

// Puts the records in the given order, in place.
void applyOrder(std::vector<TMyRecord> &records, std::vector<quint32> order);

// The three sorts of the whole list, in place.
void ColumnSortFile(std::vector<TMyRecord> &records, bool descending);
void ColumnSortDate(std::vector<TMyRecord> &records, bool descending);
void ColumnSortSize(std::vector<TMyRecord> &records, bool descending);
