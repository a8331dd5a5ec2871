/*
 * Builds the decoder table once and serves it to the rest of the program. makeRows fills a fixed
 * array of decoderCount rows, and rows() keeps it in a function-local static, so every accessor
 * reads the same table for the life of the program. Pointers and spans handed out therefore never
 * dangle. decoderRow and findDecoder index the array by the numeric value of the DecoderId, so the
 * position of each row must match its enumerator.
 */
#include "decoderregistry.h"

#include "docxdecoder.h"
#include "emldecoder.h"
#include "mboxdecoder.h"
#include "outlookdecoder.h"
#include "pdfdecoder.h"
#include "rtfdecoder.h"

#include <array>

namespace {

using Rows = std::array<DecoderRow, decoderCount>;

// Rows must appear in DecoderId order because decoderRow indexes by the enum value. The designated
// initializers must follow DecoderRow's member order. Rows without .decode keep an empty
// DecoderFunction, which findDecoder passes on as is.
Rows makeRows()
{
    using G = DecoderGate;
    using P = OfficeProgram;
    using M = DecoderMenu;
    return {{
        {.id = DecoderId::DocxWordAutomation,
         .extensions = {".docx"},
         .gate = G::DocxOffice,
         .program = P::Word},
        {.id = DecoderId::DocxBuiltin,
         .extensions = {".docx"},
         .gate = G::DocxBuiltin,
         .cliName = "docx",
         .decode = ConvertDocXToString,
         .severalThreads = true},
        {.id = DecoderId::DocWordAutomation,
         .extensions = {".doc"},
         .gate = G::Switch,
         .program = P::Word,
         .settingsKey = "DecodeDOC",
         .menuCaption = "Decode Word Files (DOC)",
         .menuObjectName = "DecodeWordFilesDOC1",
         .menu = M::Options},
        {.id = DecoderId::ExcelAutomation,
         .extensions = {".xlsx", ".xls"},
         .gate = G::Switch,
         .program = P::Excel,
         .settingsKey = "DecodeExcel",
         .menuCaption = "Decode Excel Files",
         .menuObjectName = "DecodeExcelFiles1",
         .menu = M::Options},
        {.id = DecoderId::PowerPointAutomation,
         .extensions = {".pptx", ".ppt", ".pps", ".ppsx"},
         .gate = G::Switch,
         .program = P::PowerPoint,
         .settingsKey = "DecodePowerpoint",
         .menuCaption = "Decode Powerpoint Files",
         .menuObjectName = "DecodePowerpointFiles1",
         .menu = M::Options},
        {.id = DecoderId::OutlookAutomation,
         .extensions = {".pst", ".ost", ".msg", ".oft"},
         .gate = G::Switch,
         .program = P::Outlook,
         .settingsKey = "DecodeOutlook",
         .menuCaption = "Decode Outlook Files (PST, OST, MSG, OFT)",
         .menuObjectName = "DecodeOutlookFilesPSTOSTMSGOFT1",
         .menu = M::EmailFiles,
         .cliName = "outlook",
         .decode = ConvertOutlookToString,
         .severalThreads = true},
        {.id = DecoderId::Eml,
         .extensions = {".eml"},
         .gate = G::Switch,
         .settingsKey = "DecodeEML",
         .menuCaption = "Decode EML Files",
         .menuObjectName = "DecodeEMLFiles1",
         .menu = M::EmailFiles,
         .cliName = "eml",
         .decode = ConvertEmlToString,
         .severalThreads = true},
        {.id = DecoderId::Mbox,
         .extensions = {".mbox"},
         .gate = G::Switch,
         .settingsKey = "DecodeMBOX",
         .menuCaption = "Decode MBOX Files",
         .menuObjectName = "DecodeMBOXFiles1",
         .menu = M::EmailFiles,
         .cliName = "mbox",
         .decode = ConvertMboxToString,
         .severalThreads = true},
        {.id = DecoderId::Rtf,
         .extensions = {".rtf"},
         .gate = G::Switch,
         .settingsKey = "DecodeRTF",
         .menuCaption = "Decode RTF Files",
         .menuObjectName = "DecodeRTFFiles1",
         .menu = M::Options,
         .cliName = "rtf",
         .decode = ConvertRtfToString,
         .severalThreads = true},
        // PDFium and the converter decode one document at a time in the whole program.
        {.id = DecoderId::Pdf, .extensions = {".pdf"}, .gate = G::Always, .decode = ReadPdfFile},
    }};
}

const Rows &rows()
{
    // A function-local static is initialized once, even with several threads calling at once, and
    // lives until program exit. That keeps the row pointers from decoderRowsInMenuOrder valid.
    static const Rows table = makeRows();
    return table;
}

} // namespace

std::span<const DecoderRow> decoderTable()
{
    return rows();
}

const DecoderRow &decoderRow(DecoderId id)
{
    // There is no bounds check, so id must be one of the DecoderId enumerators.
    return rows()[std::size_t(id)];
}

std::vector<const DecoderRow *> decoderRowsInMenuOrder()
{
    std::vector<const DecoderRow *> ordered;
    // One pass over the table per menu, so each group keeps DecoderId order. Traced on this table,
    // None gives DocxWordAutomation, DocxBuiltin, Pdf; Options gives Doc, Excel, PowerPoint, Rtf;
    // EmailFiles gives Outlook, Eml, Mbox.
    for (const DecoderMenu menu :
         {DecoderMenu::None, DecoderMenu::Options, DecoderMenu::EmailFiles})
        for (const DecoderRow &row : rows())
            if (row.menu == menu)
                ordered.push_back(&row);
    return ordered;
}

DecoderFunction findDecoder(DecoderId id)
{
    // Returns a copy of the row's function. For the Word DOC, Excel and PowerPoint rows and the
    // Word DOCX row it is empty.
    return decoderRow(id).decode;
}
