/*
 * Sends an Outlook file to the message reader or the data-file reader according to its lowercased
 * extension; any other extension gives empty text.
 */
#include "outlookdecoder.h"

#include "common/paths.h"
#include "msgdecoder.h"
#include "pstdecoder.h"

QString ConvertOutlookToString(const QString &path, const DecodeContext &context)
{
    const QString ext = paths::extensionLower(path);
    if (ext == u".msg" || ext == u".oft")
        return ConvertMsgToString(path, context);
    if (ext == u".pst" || ext == u".ost")
        return ConvertPstToString(path, context);
    return {};
}

bool IsOutlookInstalled()
{
    return true;
}
