#pragma once

#include "common/textencoding.h"
#include "extract/decoderregistry.h"
#include "extract/decoderset.h"
#include "search/runsettings.h"

#include <QString>
#include <functional>
#include <optional>

// Whether the office programs behind the automation decoders are present. Each
// check may be slow, so it is asked only when a row that needs it may be used:
// a switched row only while its switch is on, the other rows always (the DOCX
// choice may change during a run). Unset checks answer false.
struct OfficeRegistration
{
    std::function<bool()> isWordInstalled;
    std::function<bool()> isExcelInstalled;
    std::function<bool()> isPowerPointInstalled;
    std::function<bool()> isOutlookInstalled;

    const std::function<bool()> &checkFor(OfficeProgram program) const;
};

// The checks of this machine, as both front ends use them.
OfficeRegistration installedOfficePrograms();

// The decoder switches of a run, fixed when it starts, from the switches the
// user turned on; each program is asked at most once, in table order.
DecoderSwitches decoderSwitchesFor(const DecoderSet &wanted, const OfficeRegistration &office);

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
