#pragma once

#include "decoder.h"

#include <QString>

// An Outlook message or template (.msg, .oft): subject, sender name, sender
// address, To, CC, BCC, each followed by CR LF, then the body (see
// readOutlookMessage). A file that is not a message, or cannot be read, gives
// empty text: this decoder never throws TarvolinError.
QString ConvertMsgToString(const QString &path, const DecodeContext &context = {});
