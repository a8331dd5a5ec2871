#pragma once

#include "decoder.h"

#include <QString>

// Outlook files, read in the program itself: ".msg" and ".oft" through
// ConvertMsgToString, ".pst" and ".ost" through ConvertPstToString (the
// extension in any case); any other file gives empty text.
QString ConvertOutlookToString(const QString &path, const DecodeContext &context = {});

// Whether Outlook files can be decoded: always, the readers are built in.
bool IsOutlookInstalled();
