#pragma once

#include "decoder.h"
#include "mapiproperties.h"

#include <QString>

// The seven fields an Outlook message is searched by.
struct OutlookMessage
{
    QString subject;
    QString senderName;
    QString senderEmailAddress;
    QString to;
    QString cc;
    QString bcc;
    QString body;
};

// Reads the fields of a message. 8-bit strings are decoded in the message's code
// page (PR_MESSAGE_CODEPAGE, else PR_INTERNET_CPID, else the ANSI code page);
// To, CC and BCC are the message's display lists. The body is the plain body when
// the message has a non-empty one, else the text of its compressed RTF body (HTML
// wrapped in the RTF is unwrapped and read as HTML), else the text of its HTML
// body, else empty. A missing or unreadable field is empty.
OutlookMessage readOutlookMessage(MapiPropertySource &properties,
                                  const DecodeContext &context = {});

// Subject, sender name, sender address, To, CC, BCC, each followed by CR LF, then
// the body (no CR LF after it).
QString messageText(const OutlookMessage &message);

// "=== Message n ===" CR LF, the seven fields each followed by CR LF, 43 hyphens
// and CR LF CR LF.
QString messageBlock(int number, const OutlookMessage &message);
