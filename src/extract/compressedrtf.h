#pragma once

#include <QByteArray>
#include <optional>

// Unpacks a message's compressed RTF body (PR_RTF_COMPRESSED): the "LZFu" form
// with its dictionary and CRC, or the stored "MELA" form. Gives nullopt for data
// that is not in either form, fails its CRC, runs past its end, or claims a size
// out of proportion to the data that holds it.
std::optional<QByteArray> decompressRtf(const QByteArray &data);
