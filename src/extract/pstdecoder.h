#pragma once

#include "decoder.h"

#include <QString>

// An Outlook data file (.pst, .ost): the blocks of the first MaxOutlookItems
// items of its Inbox, or of its top folder when it has no Inbox (see PstFile and
// streamOutlookItems), one after another. Throws TarvolinError when the file
// cannot be opened or its folder cannot be listed; a broken item is skipped.
QString ConvertPstToString(const QString &path, const DecodeContext &context = {});
