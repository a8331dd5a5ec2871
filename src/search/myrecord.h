#pragma once

#include <QString>

// One found file.
struct TMyRecord
{
    QString FName;          // name without folder
    QString FDate;          // last-write time, local, in the short date-time pattern
    qint64 FSize = -1;      // bytes; -1 when the size query found nothing
    qint32 FImageIndex = -1;  // -1: icon not fetched yet
    QString FFullName;      // folder + "/" + name
    qint64 FDateKey = 0;    // the time FDate stands for, seconds since the epoch (sort key)
};
