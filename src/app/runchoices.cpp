#include "runchoices.h"

#include <array>
#include <utility>

namespace {

bool ask(const std::function<bool()> &check)
{
    return check ? check() : false;
}

const std::array<std::pair<TextEncoding, const char *>, 6> encodingValues{{
    {TextEncoding::Ansi, "ANSI"},
    {TextEncoding::Ascii, "ASCII"},
    {TextEncoding::Utf7, "UTF7"},
    {TextEncoding::Utf8, "UTF8"},
    {TextEncoding::Utf16BE, "UTF16BE"},
    {TextEncoding::Utf16LE, "UTF16LE"},
}};

const std::array<std::pair<PdfWay, const char *>, 3> pdfValues{{
    {PdfWay::PlainText, "PlainText"},
    {PdfWay::PDFium, "PDFium"},
    {PdfWay::Xpdf, "Xpdf"},
}};

const std::array<std::pair<DocxDecoderChoice, const char *>, 2> docxValues{{
    {DocxDecoderChoice::BuiltinDecoder, "BuiltinDecoder"},
    {DocxDecoderChoice::MicrosoftWord, "MicrosoftWord"},
}};

template <typename T, std::size_t N>
QString valueOf(const std::array<std::pair<T, const char *>, N> &table, T choice)
{
    for (const auto &[item, text] : table)
        if (item == choice)
            return QString::fromLatin1(text);
    return {};
}

template <typename T, std::size_t N>
std::optional<T> choiceOf(const std::array<std::pair<T, const char *>, N> &table,
                          const QString &value)
{
    for (const auto &[item, text] : table)
        if (value == QLatin1String(text))
            return item;
    return std::nullopt;
}

} // namespace

DecoderSwitches decoderSwitchesFor(const DecoderChoices &choices, const OfficeRegistration &office)
{
    DecoderSwitches s;
    s.WordAvailable = ask(office.isWordInstalled);
    s.UseWordForDoc = choices.decodeDoc && s.WordAvailable;
    s.UseEmlDecoder = choices.decodeEml;
    s.UseMboxDecoder = choices.decodeMbox;
    s.UseExcel = choices.decodeExcel;
    s.UsePowerpoint = choices.decodePowerpoint;
    s.UseOutlook = choices.decodeOutlook;
    s.UseRtfDecoder = choices.decodeRtf;
    if (s.UseExcel)
        s.UseExcel = ask(office.isExcelInstalled);
    if (s.UsePowerpoint)
        s.UsePowerpoint = ask(office.isPowerPointInstalled);
    if (s.UseOutlook)
        s.UseOutlook = ask(office.isOutlookInstalled);
    return s;
}

QString encodingSettingValue(const EncodingChoice &choice)
{
    return choice.automatic ? QStringLiteral("AutomaticDetection")
                            : valueOf(encodingValues, choice.forced);
}

std::optional<EncodingChoice> encodingChoiceFromSetting(const QString &value)
{
    if (value == QLatin1String("AutomaticDetection"))
        return EncodingChoice{};
    if (const auto encoding = choiceOf(encodingValues, value))
        return EncodingChoice{false, *encoding};
    return std::nullopt;
}

QString pdfWaySettingValue(PdfWay way)
{
    return valueOf(pdfValues, way);
}

std::optional<PdfWay> pdfWayFromSetting(const QString &value)
{
    return choiceOf(pdfValues, value);
}

QString docxSettingValue(DocxDecoderChoice choice)
{
    return valueOf(docxValues, choice);
}

std::optional<DocxDecoderChoice> docxChoiceFromSetting(const QString &value)
{
    return choiceOf(docxValues, value);
}
