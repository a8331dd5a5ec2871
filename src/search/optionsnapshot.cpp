/*
 * Derive OptionSnapshot fields from edit text by counting lines and trimming a final break.
 */
#include "optionsnapshot.h"

int editLineCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    int lines = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            // For example, "a\r\nb" gives 2 and "\n\n" gives 2.
            if (i + 1 < n)
                ++lines;  // a break at the very end leaves an empty last line
        }
    }
    return lines;
}

QString trimOneLineBreak(QString text)
{
    // "x\r\n" and "x\n" lose their break, while "x\n\n" keeps one.
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.endsWith(u'\r'))
        text.chop(1);
    return text;
}
