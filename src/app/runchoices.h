#pragma once

#include "common/textencoding.h"
#include "extract/decoder.h"
#include "search/runsettings.h"

#include <QString>
#include <functional>
#include <optional>

// The decoder items of the "Options" menu as the user left them.
struct DecoderChoices
{
    bool decodeDoc = false;
    bool decodeExcel = false;
    bool decodePowerpoint = false;
    bool decodeRtf = false;
    bool decodeOutlook = false;
    bool decodeEml = false;
    bool decodeMbox = false;
};

// Whether the office programs behind the automation decoders are present. Each
// check may be slow, so it is asked only when its decoder is wanted (Word's is
// always asked). Unset checks answer false.
struct OfficeRegistration
{
    std::function<bool()> isWordInstalled;
    std::function<bool()> isExcelInstalled;
    std::function<bool()> isPowerPointInstalled;
    std::function<bool()> isOutlookInstalled;
};

// The decoder switches of a run, fixed when it starts.
DecoderSwitches decoderSwitchesFor(const DecoderChoices &choices, const OfficeRegistration &office);

// The "Text Encoding" choice: automatic detection or one forced encoding.
struct EncodingChoice
{
    bool automatic = true;
    TextEncoding forced = TextEncoding::Ansi; // when not automatic
    bool operator==(const EncodingChoice &other) const
    {
        return automatic == other.automatic && (automatic || forced == other.forced);
    }
};

// Stored values of the choices ("TextEncoding", "PdfProcessing", "DocxProcessing").
// The parsers return nullopt for a value that names none of the choices.
QString encodingSettingValue(const EncodingChoice &choice);
std::optional<EncodingChoice> encodingChoiceFromSetting(const QString &value);
QString pdfWaySettingValue(PdfWay way);
std::optional<PdfWay> pdfWayFromSetting(const QString &value);
QString docxSettingValue(DocxDecoderChoice choice);
std::optional<DocxDecoderChoice> docxChoiceFromSetting(const QString &value);
