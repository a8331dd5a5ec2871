/*
 * Turns the command line into a SearchRequest. QCommandLineParser reads the options, then each
 * value is checked and converted in turn, and the filter is validated last through
 * SearchRequest::problem(). Help and version are printed here and end parsing with status 0; every
 * other failure leaves a message and status 2. Decoder names come from the shared decoder table,
 * so the help text lists the same names that parsing accepts.
 */
#include "clioptions.h"

#include "common/textencoding.h"
#include "extract/decoderregistry.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

QString joinLines(const QStringList &lines)
{
    // CR LF joins lines the way a SearchRequest expects; no --text options give an empty text, and
    // one gives a single line.
    return lines.join(QStringLiteral("\r\n"));
}

bool parseEncoding(const QString &name, EncodingChoice &choice)
{
    static const struct
    {
        const char *name;
        TextEncoding encoding;
    } table[] = {{"ansi", TextEncoding::Ansi},       {"ascii", TextEncoding::Ascii},
                 {"utf7", TextEncoding::Utf7},       {"utf8", TextEncoding::Utf8},
                 {"utf16le", TextEncoding::Utf16LE}, {"utf16be", TextEncoding::Utf16BE}};
    // Names match in any case, so "UTF8" and "utf8" select the same encoding.
    const QString n = name.toLower();
    if (n == QLatin1String("auto")) {
        choice = EncodingChoice{};
        return true;
    }
    for (const auto &row : table)
        if (n == QLatin1String(row.name)) {
            // A named encoding turns automatic detection off and forces that encoding.
            choice = EncodingChoice{false, row.encoding};
            return true;
        }
    // On an unknown name, choice is left as it was.
    return false;
}

// The --decode names: those of the decoder table, in menu order.
QStringList decoderNames()
{
    QStringList names;
    // Rows without a command-line name cannot be named on the command line and are not listed.
    for (const DecoderRow *row : decoderRowsInMenuOrder())
        if (row->cliName)
            names.append(QLatin1String(row->cliName));
    return names;
}

// A comma-separated list of --decode names, "all" or "none". The switches
// named are turned on; DOCX files go to the built-in decoder when its name is
// in the list and are otherwise left to the office layer's Word decoder (and
// read as raw bytes where that is not available).
bool parseDecoders(const QString &list, SearchRequest &request)
{
    DecoderSet named;
    // Empty items are skipped, so "docx,," equals "docx".
    for (const QString &item : list.split(u',', Qt::SkipEmptyParts)) {
        const QString name = item.trimmed().toLower();
        // "none" names nothing; on its own it gives an empty set, no switches on and the
        // non-built-in DOCX choice.
        if (name == QLatin1String("none"))
            continue;
        bool known = false;
        for (const DecoderRow &row : decoderTable()) {
            // "all" matches every row that has a command-line name, and a match does not stop the
            // loop, so every row sharing a name is set.
            if (row.cliName &&
                (name == QLatin1String("all") || name == QLatin1String(row.cliName))) {
                named.set(row.id);
                known = true;
            }
        }
        if (!known)
            return false;
    }
    request.decoders = DecoderSet{};
    // Both fields are reset first, so the list replaces the defaults rather than adding to them.
    request.DocxDecoder = DocxDecoderChoice::MicrosoftWord;
    for (const DecoderRow &row : decoderTable()) {
        if (!named.contains(row.id))
            continue;
        // The gate alone decides the effect: a switch row turns its switch on, the built-in DOCX
        // row picks the built-in decoder, and rows with other gates change nothing here.
        if (row.gate == DecoderGate::Switch)
            request.decoders.set(row.id);
        else if (row.gate == DecoderGate::DocxBuiltin)
            request.DocxDecoder = DocxDecoderChoice::BuiltinDecoder;
    }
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
    const QCommandLineOption decode(
        QStringLiteral("decode"),
        QStringLiteral("Documents to decode, comma-separated: %1, or all "
                       "(default: docx). Other documents are searched in their raw bytes.")
            .arg(decoderNames().join(QStringLiteral(", "))),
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

    // Set to 2 first so that each early return below reports an error status; only help, version
    // and full success set 0.
    exitCode = 2;
    if (!parser.parse(arguments)) {
        message = parser.errorText();
        return false;
    }
    // Help and version also return false, with an empty message, so the caller exits at once
    // without printing anything more.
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
    // Trailing slashes are chopped but a lone "/" is kept: "/data//" becomes "/data".
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (!QFileInfo(folder).isDir()) {
        // The message shows the folder as given, slashes included.
        message = QStringLiteral("Directory not found!\n") + positional.first();
        return false;
    }
    SearchRequest &r = out.request;
    r.folder = folder;
    // The case flag is assigned directly rather than through setFilterCaseSensitive(), so the
    // filter text is taken exactly as typed, with no stars added or removed.
    r.casesensitivefile = parser.isSet(filterCase);
    // Without --filter this is empty, which filterText() turns into "*" in mask mode and leaves
    // empty with --filter-case.
    r.EditFileText = parser.value(filter);
    r.EditText = joinLines(parser.values(text));
    r.casesensitivetext = parser.isSet(textCase);
    r.EditIgnore = joinLines(parser.values(ignore));
    r.casesensitiveignore = parser.isSet(ignoreCase);
    r.ListFilesWhereTextIsMissing = parser.isSet(missing);
    // Kept as typed; EditIgnoreSizeInt64() parses it when the options are built.
    r.EditIgnoreSize = parser.value(maxSize);
    r.CheckBoxIncludeSubfolders = !parser.isSet(noSub);
    r.ShowErrorsFlag = !parser.isSet(noErrors);

    if (!parseEncoding(parser.value(encoding), r.encoding)) {
        message = QStringLiteral("Unknown encoding \"%1\" (see --help).").arg(parser.value(encoding));
        return false;
    }
    // The code page is checked only when the option is given; otherwise nothing is overridden.
    if (parser.isSet(codePage) && !setAnsiCodePageOverride(parser.value(codePage))) {
        message = QStringLiteral("Unknown code page \"%1\".").arg(parser.value(codePage));
        return false;
    }
    if (!parseDecoders(parser.value(decode), r)) {
        message = QStringLiteral("Unknown decoder list \"%1\" (see --help).").arg(parser.value(decode));
        return false;
    }
    // Compared in lower case, so "PDFium" and "pdfium" name the same way.
    const QString way = parser.value(pdf).toLower();
    if (way == QLatin1String("pdfium"))
        r.pdfWay = PdfWay::PDFium;
    else if (way == QLatin1String("xpdf"))
        r.pdfWay = PdfWay::Xpdf;
    else if (way == QLatin1String("plain"))
        r.pdfWay = PdfWay::PlainText;
    else {
        message = QStringLiteral("Unknown PDF way \"%1\" (see --help).").arg(parser.value(pdf));
        return false;
    }
    // This is the last check: the first invalid file-name mask, if any, becomes the message.
    message = r.problem();
    if (!message.isEmpty())
        return false;
    exitCode = 0;
    return true;
}
