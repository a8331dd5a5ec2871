#pragma once

#include "common/textencoding.h"
#include "extract/decoderregistry.h"
#include "extract/decoderset.h"
#include "optionsnapshot.h"

#include <bitset>

// The decoder switches of a run, fixed when it starts: which switched rows
// of the decoder table are on (their office program found, where they need
// one), and which office programs were found.
struct DecoderSwitches
{
    DecoderSet on;
    std::bitset<officeProgramCount> programs;

    bool isOn(DecoderId id) const { return on.contains(id); }
    bool hasProgram(OfficeProgram program) const
    {
        return program == OfficeProgram::None || programs.test(std::size_t(program));
    }

    bool WordAvailable() const { return hasProgram(OfficeProgram::Word); }
    bool UseWordForDoc() const { return isOn(DecoderId::DocWordAutomation); }
    bool UseExcel() const { return isOn(DecoderId::ExcelAutomation); }
    bool UsePowerpoint() const { return isOn(DecoderId::PowerPointAutomation); }
    bool UseOutlook() const { return isOn(DecoderId::OutlookAutomation); }
    bool UseEmlDecoder() const { return isOn(DecoderId::Eml); }
    bool UseMboxDecoder() const { return isOn(DecoderId::Mbox); }
    bool UseRtfDecoder() const { return isOn(DecoderId::Rtf); }
};

enum class DocxDecoderChoice { BuiltinDecoder, MicrosoftWord };

// The options of a run as the front end last published them (see
// PublishedOptions). Immutable once published: every folder keeps the one it
// started with, and the per-use options are read from the newest.
struct LiveOptions
{
    OptionSnapshot folder; // what each folder takes at its start
    // Read each time they are used.
    bool ShowErrorsFlag = false;
    DocxDecoderChoice DocxDecoder = DocxDecoderChoice::BuiltinDecoder;
    PdfWay pdfWay = PdfWay::PDFium;

    bool operator==(const LiveOptions &other) const = default;
};

// Everything fixed when a run starts.
struct RunSettings
{
    DecoderSwitches switches;
    bool AutoDetectEncoding = true;
    TextEncoding ForcedEncoding = TextEncoding::Ansi;
};
