#pragma once

#include "search/searchhost.h"

#include <QString>

// How the front ends word the facts a run hands them.

// "Searching... (" + path + ")": the file being searched.
QString searchingStatusText(const QString &path);
// "Finished (Elapsed Time: 1.250 s)", with the locale's decimal separator.
QString finishedStatusText(double elapsedSeconds);
// "Interrupted by user".
QString interruptedStatusText();
// "Error: " + message + CR CR + "Filename: " + path: a file that could not be
// read; without "Error: " for a decoder's own report.
QString fileErrorText(const QString &message, const QString &path,
                      FileErrorKind kind = FileErrorKind::Reading);
