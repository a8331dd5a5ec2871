#include "decoder.h"
#include "docxdecoder.h"
#include "rtfdecoder.h"
#include "pdfdecoder.h"

DecoderFunction findDecoder(DecoderId id)
{
    switch (id) {
    // Each decoder registers itself here.
    case DecoderId::DocxBuiltin:
        return [](const QString &path, const DecodeContext &context) {
            return ConvertDocXToString(path, context);
        };
    case DecoderId::Rtf:
        return [](const QString &path, const DecodeContext &context) {
            return ConvertRtfToString(path, context);
        };
    case DecoderId::Pdf:
        return [](const QString &path, const DecodeContext &context) {
            return ReadPdfFile(path, context);
        };
    default:
        return {};
    }
}
