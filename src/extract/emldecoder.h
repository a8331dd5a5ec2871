#pragma once

#include "decoder.h"

#include <QString>
#include <QStringList>

typedef struct _GMimeObject GMimeObject;

// The built-in EML decoder (GMime 3). The text is, in this order: the text
// parts of the message, each part's decoded lines followed by an empty line;
// the body kept outside the parts (the preamble of a multipart message, the
// whole body of a single-part text message), line by line; the message's
// header lines as "Name: value" with encoded words decoded. Transfer
// encodings and character sets are decoded; attachments are never read.
// Every entry is followed by CR LF.
//
// Throws TarvolinError when the file cannot be read or holds no message.
QString ConvertEmlToString(const QString &path, const DecodeContext &context = {});

// Adds one entry per text part below part, in the order of the message: the
// part's lines, each followed by CR LF. Parts nested deeper than the reader
// follows, and parts that are attachments, add nothing.
void CollectTextParts(GMimeObject *part, QStringList &entries, const DecodeContext &context = {});
