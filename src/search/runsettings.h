#pragma once

#include "common/textencoding.h"
#include "extract/decoder.h"

#include <atomic>

// Decoder switches of a run, fixed when it starts.
struct DecoderSwitches
{
    bool WordAvailable = false;
    bool UseWordForDoc = false;
    bool UseExcel = false;
    bool UsePowerpoint = false;
    bool UseOutlook = false;
    bool UseEmlDecoder = false;
    bool UseMboxDecoder = false;
    bool UseRtfDecoder = false;
};

enum class DocxDecoderChoice { BuiltinDecoder, MicrosoftWord };

// Options read each time they are used, also during a run: written by the
// front end's thread, read by the worker.
struct LiveOptions
{
    std::atomic<bool> ShowErrorsFlag{false};
    std::atomic<DocxDecoderChoice> DocxDecoder{DocxDecoderChoice::BuiltinDecoder};
    std::atomic<PdfWay> pdfWay{PdfWay::PDFium};
};

// Everything fixed when a run starts.
struct RunSettings
{
    DecoderSwitches switches;
    bool AutoDetectEncoding = true;
    TextEncoding ForcedEncoding = TextEncoding::Ansi;
};
