#pragma once

#include <QString>

// The options as one folder of the walk sees them: each folder takes the
// newest published one at its start and keeps it until it is done. The front
// end's request fills every field, the derived ones included (the trimmed
// texts, the line count, the size limit, the filter's "*" default).
struct OptionSnapshot
{
    bool casesensitiveignore = false;
    bool casesensitivefile = false;   // true: substring filter; false: masks
    bool casesensitivetext = false;
    qint64 EditIgnoreSizeInt64 = 0;   // size limit in bytes; 0 or less: none
    QString EditIgnoreSize;
    QString EditIgnore;               // ignore text, one line break trimmed; empty: no ignore rule
    QString EditFileText;             // filename filter
    QString EditText;                 // search text, lines joined by CR LF, one line break
                                      // trimmed; empty: names only
    int EditTextLinesCount = 0;       // of the text as typed: 2 or more searches it as one block
    bool CheckBoxIncludeSubfolders = true;
    bool ListFilesWhereTextIsMissing = false;

    bool operator==(const OptionSnapshot &other) const = default;
};

// Line count of a text as a multi-line edit field counts it: an empty last line
// is not counted, so "" gives 0 and "a\r\n" gives 1.
int editLineCount(const QString &text);

// Removes one line break from the end: a final LF, then a final CR.
QString trimOneLineBreak(QString text);
