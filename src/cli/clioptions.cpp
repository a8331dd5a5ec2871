#include "clioptions.h"

#include "common/textencoding.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

QString joinLines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

bool parseEncoding(const QString &name, RunSettings &settings)
{
    static const struct
    {
        const char *name;
        TextEncoding encoding;
    } table[] = {{"ansi", TextEncoding::Ansi},       {"ascii", TextEncoding::Ascii},
                 {"utf7", TextEncoding::Utf7},       {"utf8", TextEncoding::Utf8},
                 {"utf16le", TextEncoding::Utf16LE}, {"utf16be", TextEncoding::Utf16BE}};
    const QString n = name.toLower();
    if (n == QLatin1String("auto")) {
        settings.AutoDetectEncoding = true;
        return true;
    }
    for (const auto &row : table)
        if (n == QLatin1String(row.name)) {
            settings.AutoDetectEncoding = false;
            settings.ForcedEncoding = row.encoding;
            return true;
        }
    return false;
}

// "docx,rtf,eml,mbox" or "all". Without docx, DOCX files are left to the office
// layer's Word decoder, and read as raw bytes where that is not available.
bool parseDecoders(const QString &list, CliOptions &out)
{
    DecoderSwitches &s = out.settings.switches;
    bool docx = false;
    for (const QString &item : list.split(u',', Qt::SkipEmptyParts)) {
        const QString name = item.trimmed().toLower();
        if (name == QLatin1String("all")) {
            docx = s.UseRtfDecoder = s.UseEmlDecoder = s.UseMboxDecoder = true;
        } else if (name == QLatin1String("docx")) {
            docx = true;
        } else if (name == QLatin1String("rtf")) {
            s.UseRtfDecoder = true;
        } else if (name == QLatin1String("eml")) {
            s.UseEmlDecoder = true;
        } else if (name == QLatin1String("mbox")) {
            s.UseMboxDecoder = true;
        } else if (name != QLatin1String("none")) {
            return false;
        }
    }
    out.docxDecoder = docx ? DocxDecoderChoice::BuiltinDecoder : DocxDecoderChoice::MicrosoftWord;
    return true;
}

}  // namespace

bool parseCommandLine(const QStringList &arguments, CliOptions &out, QString &message, int &exitCode)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Finds files in FOLDER and its sub-folders by name and content and prints one full path\n"
        "per found file, in the order the folders are walked.\n"
        "Exit status: 0 when files were listed, 1 when none, 2 on an error."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption filter({QStringLiteral("f"), QStringLiteral("filter")},
        QStringLiteral("File-name masks separated by blanks or ';' (\"*\" any run, \"?\" one "
                       "character, \"[a-z]\" a set); with --filter-case a plain substring. "
                       "Default: \"*\" (every name)."),
        QStringLiteral("TEXT"));
    const QCommandLineOption filterCase(QStringLiteral("filter-case"),
        QStringLiteral("Match file names case-sensitively, as a plain substring."));
    const QCommandLineOption text({QStringLiteral("t"), QStringLiteral("text")},
        QStringLiteral("Search text. Repeat for each further line of a multi-line text, which "
                       "must occur as consecutive lines."),
        QStringLiteral("LINE"));
    const QCommandLineOption textCase({QStringLiteral("c"), QStringLiteral("text-case")},
        QStringLiteral("Search text is case-sensitive (otherwise only A-Z/a-z are folded)."));
    const QCommandLineOption ignore({QStringLiteral("x"), QStringLiteral("ignore-text")},
        QStringLiteral("Drop files that contain this text (repeat for more lines)."),
        QStringLiteral("LINE"));
    const QCommandLineOption ignoreCase(QStringLiteral("ignore-text-case"),
        QStringLiteral("Ignore text is case-sensitive."));
    const QCommandLineOption missing({QStringLiteral("m"), QStringLiteral("missing")},
        QStringLiteral("List the files that do NOT contain the search text."));
    const QCommandLineOption maxSize(QStringLiteral("max-size"),
        QStringLiteral("Skip files larger than this many bytes (decimal, or hex after \"$\" or "
                       "\"0x\"; 0, a negative number or other text: no limit)."),
        QStringLiteral("BYTES"));
    const QCommandLineOption noSub({QStringLiteral("n"), QStringLiteral("no-subfolders")},
        QStringLiteral("Search FOLDER only, not its sub-folders."));
    const QCommandLineOption encoding({QStringLiteral("e"), QStringLiteral("encoding")},
        QStringLiteral("Encoding of plain-text files: auto (default: byte-order mark, else "
                       "UTF-8, else ANSI), ansi, ascii, utf7, utf8, utf16le, utf16be. A "
                       "byte-order mark always wins."),
        QStringLiteral("NAME"), QStringLiteral("auto"));
    const QCommandLineOption codePage(QStringLiteral("ansi-codepage"),
        QStringLiteral("The ANSI code page, e.g. 1252, 1251, windows-1250 (default: the one of "
                       "the locale's language)."),
        QStringLiteral("NAME"));
    const QCommandLineOption decode(QStringLiteral("decode"),
        QStringLiteral("Documents to decode, comma-separated: docx, rtf, eml, mbox, or all "
                       "(default: docx). Other documents are searched in their raw bytes."),
        QStringLiteral("LIST"), QStringLiteral("docx"));
    const QCommandLineOption pdf(QStringLiteral("pdf"),
        QStringLiteral("How PDF files are read: pdfium (default, the page texts), xpdf (the "
                       "pdftotext converter) or plain (the raw bytes)."),
        QStringLiteral("WAY"), QStringLiteral("pdfium"));
    const QCommandLineOption noErrors(QStringLiteral("no-errors"),
        QStringLiteral("Do not report files that cannot be read or decoded."));
    parser.addOptions({filter, filterCase, text, textCase, ignore, ignoreCase, missing, maxSize,
                       noSub, encoding, codePage, decode, pdf, noErrors});
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The folder to search."));

    exitCode = 2;
    if (!parser.parse(arguments)) {
        message = parser.errorText();
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        message.clear();
        exitCode = 0;
        return false;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("tarvolin-cli %s\n", TARVOLIN_VERSION);
        message.clear();
        exitCode = 0;
        return false;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        message = QStringLiteral("Give exactly one FOLDER (see --help).");
        return false;
    }
    QString folder = positional.first();
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (!QFileInfo(folder).isDir()) {
        message = QStringLiteral("Directory not found!\n") + positional.first();
        return false;
    }
    out.folder = folder;

    OptionSnapshot &o = out.options;
    o.casesensitivefile = parser.isSet(filterCase);
    o.EditFileText = parser.isSet(filter) ? parser.value(filter)
                                          : (o.casesensitivefile ? QString() : QStringLiteral("*"));
    if (o.EditFileText.isEmpty() && !o.casesensitivefile)
        o.EditFileText = QStringLiteral("*");
    o.EditText = joinLines(parser.values(text));
    o.EditTextLinesCount = editLineCount(o.EditText);
    o.casesensitivetext = parser.isSet(textCase);
    o.EditIgnore = joinLines(parser.values(ignore));
    o.casesensitiveignore = parser.isSet(ignoreCase);
    o.ListFilesWhereTextIsMissing = parser.isSet(missing);
    o.EditIgnoreSize = parser.value(maxSize);
    o.CheckBoxIncludeSubfolders = !parser.isSet(noSub);
    out.showErrors = !parser.isSet(noErrors);

    if (!parseEncoding(parser.value(encoding), out.settings)) {
        message = QStringLiteral("Unknown encoding \"%1\" (see --help).").arg(parser.value(encoding));
        return false;
    }
    if (parser.isSet(codePage) && !setAnsiCodePageOverride(parser.value(codePage))) {
        message = QStringLiteral("Unknown code page \"%1\".").arg(parser.value(codePage));
        return false;
    }
    if (!parseDecoders(parser.value(decode), out)) {
        message = QStringLiteral("Unknown decoder list \"%1\" (see --help).").arg(parser.value(decode));
        return false;
    }
    const QString way = parser.value(pdf).toLower();
    if (way == QLatin1String("pdfium"))
        out.pdfWay = PdfWay::PDFium;
    else if (way == QLatin1String("xpdf"))
        out.pdfWay = PdfWay::Xpdf;
    else if (way == QLatin1String("plain"))
        out.pdfWay = PdfWay::PlainText;
    else {
        message = QStringLiteral("Unknown PDF way \"%1\" (see --help).").arg(parser.value(pdf));
        return false;
    }
    exitCode = 0;
    return true;
}
