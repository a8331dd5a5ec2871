#include "decoder.h"
#include "pdfdecoder.h"

DecoderFunction findDecoder(DecoderId id)
{
    switch (id) {
    // Each decoder registers itself here.
    case DecoderId::Pdf:
        return [](const QString &path, const DecodeContext &context) {
            return ReadPdfFile(path, context);
        };
    default:
        return {};
    }
}
