/*
 * Converts the run's choices to and from their stored setting strings, and fixes which decoder
 * switches a run starts with. Every setting conversion uses the same two table searches over pairs
 * of value and name, so each choice converts both ways from one list. decoderSwitchesFor walks the
 * decoder table once, asks for each office program's installation check only when needed, and
 * caches each answer in the result.
 */
#include "runchoices.h"

#include "extract/outlookdecoder.h"

#include <array>
#include <utility>

namespace {

// An unset check counts as not installed.
bool ask(const std::function<bool()> &check)
{
    return check ? check() : false;
}

// Names are compared exactly, letter case included, and the order of the pairs does not matter for
// lookups.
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

const std::function<bool()> &OfficeRegistration::checkFor(OfficeProgram program) const
{
    // A static empty function keeps the returned reference valid after the call for None and for
    // any value outside the cases.
    static const std::function<bool()> none;
    switch (program) {
    case OfficeProgram::Word:
        return isWordInstalled;
    case OfficeProgram::Excel:
        return isExcelInstalled;
    case OfficeProgram::PowerPoint:
        return isPowerPointInstalled;
    case OfficeProgram::Outlook:
        return isOutlookInstalled;
    case OfficeProgram::None:
        break;
    }
    return none;
}

OfficeRegistration installedOfficePrograms()
{
    OfficeRegistration office;
    // Only the Outlook check is set; Word, Excel and PowerPoint stay unset and so answer false
    // through ask().
    office.isOutlookInstalled = IsOutlookInstalled;
    return office;
}

DecoderSwitches decoderSwitchesFor(const DecoderSet &wanted, const OfficeRegistration &office)
{
    DecoderSwitches s;
    // Records which programs were already checked, so each check runs at most once per call even
    // when several rows share a program.
    std::bitset<officeProgramCount> asked;
    auto present = [&](OfficeProgram program) {
        // Rows without a program are always available and never start a check.
        if (program == OfficeProgram::None)
            return true;
        const auto index = std::size_t(program);
        if (!asked.test(index)) {
            asked.set(index);
            s.programs.set(index, ask(office.checkFor(program)));
        }
        return s.programs.test(index);
    };
    // Non-switched rows call present() only to cache their program's answer in s.programs;
    // switched rows ask only when wanted. For example, with a Word row whose switch is off
    // followed by an unswitched Word row, Word is checked once, at the second row.
    for (const DecoderRow &row : decoderTable()) {
        if (row.gate != DecoderGate::Switch)
            present(row.program);
        else if (wanted.contains(row.id))
            s.on.set(row.id, present(row.program));
    }
    return s;
}

QString encodingSettingValue(const EncodingChoice &choice)
{
    // Automatic detection stores its own word, and the forced encoding is then ignored.
    return choice.automatic ? QStringLiteral("AutomaticDetection")
                            : valueOf(encodingValues, choice.forced);
}

std::optional<EncodingChoice> encodingChoiceFromSetting(const QString &value)
{
    // Gives the default EncodingChoice: automatic, with forced left at ANSI.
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
