#include "decoder.h"
#include "docxdecoder.h"
#include "emldecoder.h"
#include "mboxdecoder.h"
#include "outlookdecoder.h"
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
    case DecoderId::Eml:
        return [](const QString &path, const DecodeContext &context) {
            return ConvertEmlToString(path, context);
        };
    case DecoderId::Mbox:
        return [](const QString &path, const DecodeContext &context) {
            return ConvertMboxToString(path, context);
        };
    case DecoderId::OutlookAutomation:
        return [](const QString &path, const DecodeContext &context) {
            return ConvertOutlookToString(path, context);
        };
    case DecoderId::Pdf:
        return [](const QString &path, const DecodeContext &context) {
            return ReadPdfFile(path, context);
        };
    default:
        return {};
    }
}
