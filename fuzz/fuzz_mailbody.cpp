// libFuzzer target: a compressed RTF body (the input is the compressed payload; the
// header and its CRC are made here, so mutations reach the decompressor), then the
// RTF reader with HTML unwrapping, then the HTML reader.

#include "common/tarvolinerror.h"
#include "extract/compressedrtf.h"
#include "extract/htmltext.h"
#include "extract/rtfdecoder.h"

#include <cstdint>

namespace {

quint32 crc32(const uint8_t *data, size_t size)
{
    quint32 crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc;
}

void putLe32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char(v >> (8 * i)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 1024 * 1024)
        return 0;
    // The first two bytes choose the claimed raw size; the rest is the payload.
    const quint32 rawSize = quint32(data[0] | data[1] << 8) * 16;
    QByteArray stream;
    putLe32(stream, quint32(size - 2 + 12));
    putLe32(stream, rawSize);
    putLe32(stream, 0x75465A4C);
    putLe32(stream, crc32(data + 2, size - 2));
    stream.append(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const std::optional<QByteArray> rtf = decompressRtf(stream);
    if (!rtf)
        return 0;
    try {
        const RtfText text = ReadRtfBytes(*rtf);
        if (text.html)
            (void)HtmlToText(text.text.toUtf8(), "UTF-8");
    } catch (const TarvolinError &) {
    }
    return 0;
}
