#pragma once

#include "search/myrecord.h"

#include <QString>
#include <QStringView>

// How a found file is named in the view, the clipboard and the exports: the
// full path or the bare name ("Hide File Path"), optionally without its
// extension ("Hide File Extension": from the last "." after the last "/" on).
QString DisplayName(const TMyRecord &record, bool hidePath, bool hideExtension);

// The status-bar count: "1 item", otherwise the count in the locale's number
// format and " items" ("0 items", "1,234 items").
QString itemCountText(qint64 count);

// The order of the "Filename" sort: ASCII letters a-z are taken as A-Z, then
// UTF-16 code units compare by value; a prefix comes first.
int compareFullNames(QStringView left, QStringView right);
