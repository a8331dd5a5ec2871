/*
 * Hands the numbered text blocks of one folder's readable items to a handler, checking for a stop
 * request between items.
 */
#include "outlookitems.h"

#include "common/runstopped.h"

#include <algorithm>

void streamOutlookItems(OutlookFolder &top, const OutlookBlockHandler &handler,
                        const DecodeContext &context)
{
    // inbox is kept until the function returns, because folder refers to the object it owns
    // whenever an Inbox exists.
    const std::unique_ptr<OutlookFolder> inbox = top.subFolder(QStringLiteral("Inbox"));
    OutlookFolder &folder = inbox ? *inbox : top;
    const int count = std::min(folder.itemCount(), MaxOutlookItems);
    for (int index = 0; index < count; ++index) {
        if (context.stopped())
            throw RunStopped{};
        const std::optional<OutlookMessage> message = folder.item(index);
        if (!message)
            continue;
        if (handler(index + 1, messageBlock(index + 1, *message)) == ItemFlow::Stop)
            return;
    }
}
