/*
 * Gathers every block streamed from the data file's Inbox, or from its top folder, into one
 * string; the handler never asks to stop early.
 */
#include "pstdecoder.h"

#include "pstfile.h"

QString ConvertPstToString(const QString &path, const DecodeContext &context)
{
    PstFile file(path, context);
    const std::unique_ptr<OutlookFolder> top = file.topFolder();
    QString text;
    streamOutlookItems(
        *top,
        [&text](int, const QString &block) {
            text += block;
            return ItemFlow::Continue;
        },
        context);
    return text;
}
