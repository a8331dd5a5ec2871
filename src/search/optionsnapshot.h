#pragma once

#include <QString>

// The window's options as one folder of the walk sees them: each folder takes
// a fresh copy at its start and keeps it until it is done.
struct OptionSnapshot
{
    QString dirName;                  // the folder being listed
    bool casesensitiveignore = false;
    bool casesensitivefile = false;   // true: substring filter; false: masks
    bool casesensitivetext = false;
    qint64 EditIgnoreSizeInt64 = 0;   // size limit in bytes; 0 or less: none
    QString EditIgnoreSize;
    QString EditIgnore;               // ignore text; empty: no ignore rule
    QString EditFileText;             // filename filter
    QString EditText;                 // search text, lines joined by CR LF; empty: names only
    int EditTextLinesCount = 0;
    bool CheckBoxIncludeSubfolders = true;
    bool ListFilesWhereTextIsMissing = false;
};

// Line count of a text as a multi-line edit field counts it: an empty last line
// is not counted, so "" gives 0 and "a\r\n" gives 1.
int editLineCount(const QString &text);

// Removes one line break from the end: a final LF, then a final CR.
QString trimOneLineBreak(QString text);
