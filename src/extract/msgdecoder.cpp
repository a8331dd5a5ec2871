#include "msgdecoder.h"

#include "msgfile.h"
#include "outlookmessage.h"

#include <exception>

QString ConvertMsgToString(const QString &path, const DecodeContext &context)
{
    try {
        MsgFile file(path);
        if (!file.isMessage())
            return {};
        return messageText(readOutlookMessage(file, context));
    } catch (const std::exception &) {
        return {}; // an unreadable message is no error, only empty
    }
}
