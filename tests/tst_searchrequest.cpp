// The search request: command-line arguments in, request out; the derived
// values; the filter's rewrite; the check of the masks.

#include "app/searchrequest.h"
#include "cli/clioptions.h"
#include "extract/decoderregistry.h"
#include "support/requestfields.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Each slot that has a _data partner runs once per row its _data slot adds, and QFETCH reads that
// row's columns; runSettings runs once.
class TestSearchRequest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandLine_data();
    void commandLine();
    void commandLineDefaults();
    void derived_data();
    void derived();
    void filterRewrite_data();
    void filterRewrite();
    void invalidMask_data();
    void invalidMask();
    void runSettings();

private:
    // The one temporary folder every case passes to parseCommandLine as the folder argument. It
    // gives the parser a path that exists, and commandLineDefaults compares the parsed folder
    // against it.
    QTemporaryDir m_dir;
};

void TestSearchRequest::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("changed"); // fields that differ from a run without options
    QTest::addColumn<QString>("error");       // the message when the line is refused

    // Each entry in changed is Field=value, as requestChanges renders a field of the parsed
    // request that differs from the option-free parse. A multi-line text shows its break as the
    // escaped characters \r\n, as the "two lines, case" row shows.
    QTest::newRow("filter") << QStringList{"--filter", "*.log"} << QStringList{"EditFileText=*.log"}
                            << "";
    // --filter-case turns on casesensitivefile, the mode the row calls substring, and -f takes the
    // filter text the same way --filter does.
    QTest::newRow("substring filter")
        << QStringList{"--filter-case", "-f", "ide"}
        << QStringList{"EditFileText=ide", "casesensitivefile=1"} << "";
    // Repeated -t options are joined into one multi-line text with a CRLF between them, and -c
    // sets casesensitivetext.
    QTest::newRow("two lines, case")
        << QStringList{"-t", "the contract", "-t", "is signed.", "-c"}
        << QStringList{"EditText=the contract\\r\\nis signed.", "casesensitivetext=1"} << "";
    QTest::newRow("ignore text") << QStringList{"-x", "hay", "--ignore-text-case"}
                                 << QStringList{"EditIgnore=hay", "casesensitiveignore=1"} << "";
    // The size text is kept exactly as typed, $ hexadecimal form included. The changed fields come
    // out in the order requestChanges lists them, not in the order of the options.
    QTest::newRow("missing, size, flat")
        << QStringList{"-m", "--max-size", "$3E8", "-n"}
        << QStringList{"EditIgnoreSize=$3E8", "CheckBoxIncludeSubfolders=0",
                       "ListFilesWhereTextIsMissing=1"}
        << "";
    QTest::newRow("encoding") << QStringList{"-e", "UTF16LE"} << QStringList{"encoding=UTF16LE"}
                              << "";
    // With all, docx is among the chosen names, so DocxDecoder keeps its default. Only the
    // switchable decoders appear under decoders, in an order that differs from the one the --help
    // text gives.
    QTest::newRow("every decoder") << QStringList{"--decode", "all"}
                                   << QStringList{"decoders=DecodeOutlook,DecodeEML,DecodeMBOX,DecodeRTF"} << "";
    // Without "docx" the DOCX files are left to the office's Word decoder.
    QTest::newRow("some decoders")
        << QStringList{"--decode", "rtf, EML"}
        << QStringList{"decoders=DecodeEML,DecodeRTF", "DocxDecoder=MicrosoftWord"} << "";
    // none selects no switchable decoder and leaves out docx, so DocxDecoder moves to the
    // MicrosoftWord choice, the same as in the row above.
    QTest::newRow("no decoder") << QStringList{"--decode", "none"}
                                << QStringList{"DocxDecoder=MicrosoftWord"} << "";
    QTest::newRow("pdf way") << QStringList{"--pdf", "plain"} << QStringList{"pdfWay=PlainText"}
                             << "";
    QTest::newRow("no errors") << QStringList{"--no-errors"} << QStringList{"ShowErrorsFlag=0"}
                               << "";
    // One unknown name refuses the whole list, which the message quotes as given; a refused line
    // has no changes to compare.
    QTest::newRow("office decoder not offered")
        << QStringList{"--decode", "docx,pst"} << QStringList{}
        << "Unknown decoder list \"docx,pst\" (see --help).";
    // The reported position (5) is the same here as for "[abc" alone in invalidMask, so it is
    // counted within the failing pattern and not within the whole filter text.
    QTest::newRow("invalid mask") << QStringList{"--filter", "*.txt [abc"} << QStringList{}
                                  << "'[abc' is an invalid mask at (5)";
    QTest::newRow("bad pdf way") << QStringList{"--pdf", "ocr"} << QStringList{}
                                 << "Unknown PDF way \"ocr\" (see --help).";
}

// Parses a line that has only the program and the folder as the baseline, then the row's options
// in front of the same folder. It compares only the fields that differ, so each row states just
// what its options change.
void TestSearchRequest::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, changed);
    QFETCH(QString, error);
    const QString program = QStringLiteral("tarvolin-cli");
    CliOptions plain;
    QString message;
    int exitCode = -1;
    QVERIFY(parseCommandLine({program, m_dir.path()}, plain, message, exitCode));

    CliOptions cli;
    // The folder goes last, as the positional argument after all options.
    const bool parsed =
        parseCommandLine(QStringList{program} << args << m_dir.path(), cli, message, exitCode);
    // The message must equal the row's error exactly, so an accepted line must leave it empty; a
    // refused line exits with 2 and an accepted one with 0.
    QCOMPARE(message, error);
    QCOMPARE(parsed, error.isEmpty());
    QCOMPARE(exitCode, parsed ? 0 : 2);
    if (parsed)
        QCOMPARE(requestChanges(plain.request, cli.request), changed);
}

void TestSearchRequest::commandLineDefaults()
{
    // Without options: every name ("*" by the filter rule), errors shown, DOCX
    // through the built-in decoder, and otherwise a fresh window's options.
    CliOptions cli;
    QString message;
    int exitCode = -1;
    // The folder is given with a trailing separator; expected.folder below has none, so the parser
    // drops it.
    QVERIFY(parseCommandLine({QStringLiteral("tarvolin-cli"), m_dir.path() + u'/'}, cli, message,
                             exitCode));
    SearchRequest expected;
    expected.folder = m_dir.path();
    // Cleared to match the empty filter the parser keeps when no --filter is given; filterText()
    // reads that empty filter as *, as the check below confirms.
    expected.EditFileText.clear();
    // The command line shows errors unless --no-errors is given (see the "no errors" row), so the
    // expected request turns them on.
    expected.ShowErrorsFlag = true;
    QCOMPARE(requestFields(cli.request), requestFields(expected));
    QCOMPARE(cli.request.filterText(), QStringLiteral("*"));

    // The --decode names come from the decoder table, in menu order.
    QProcess help;
    // The macro from the build names the command-line executable, so the help text is checked as
    // the real program prints it.
    help.start(QStringLiteral(TARVOLIN_CLI_PATH), {QStringLiteral("--help")});
    // waitForFinished returns false after 30 seconds, so a hanging program fails the test instead
    // of blocking it.
    QVERIFY(help.waitForFinished(30000));
    // simplified() folds the help's line wrapping and indentation into single spaces, so the
    // phrase matches even if the help breaks it across lines.
    const QString text = QString::fromUtf8(help.readAllStandardOutput()).simplified();
    QVERIFY2(text.contains(
                 QStringLiteral("comma-separated: docx, rtf, outlook, eml, mbox, or all (default: docx)")),
             qPrintable(text));
}

// filter and substring go into EditFileText and casesensitivefile. text goes into both EditText
// and EditIgnore, and size into EditIgnoreSize. The remaining columns are the values expected from
// the derived accessors and from the folder snapshot.
void TestSearchRequest::derived_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("substring");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("filterText");
    QTest::addColumn<QString>("searchText"); // as every folder reads it
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("block");
    QTest::addColumn<qint64>("limit");

    QTest::newRow("designed") << "*" << false << ""
                              << ""
                              << "*"
                              << "" << 0 << false << qint64(0);
    // An empty filter outside substring mode reads as *, while in substring mode (next row) it
    // stays empty.
    QTest::newRow("empty masks") << "" << false << "a"
                                 << "1000"
                                 << "*"
                                 << "a" << 1 << false << qint64(1000);
    // One trailing CRLF is trimmed, so "a\r\n" searches for "a" as a single line. The $3E8 size
    // text is read as hexadecimal and gives 1000.
    QTest::newRow("empty substring") << "" << true << "a\r\n"
                                     << "$3E8"
                                     << ""
                                     << "a" << 1 << false << qint64(1000);
    // The trailing blank makes "1000 " unreadable as a number, so the limit is 0; sizeLimit shows
    // that this lists files of any size. Two lines make searchesBlock() true.
    QTest::newRow("two lines") << "*.txt" << false << "alpha\r\nbeta"
                               << "1000 "
                               << "*.txt"
                               << "alpha\r\nbeta" << 2 << true << qint64(0);
    // Only one of the two trailing breaks is removed, leaving "beta\r\n" with two lines and a
    // block search. The negative size passes through as -5.
    QTest::newRow("two breaks keep one") << "x" << true << "beta\r\n\r\n"
                                         << "-5"
                                         << "x"
                                         << "beta\r\n"
                                         << 2 << true << qint64(-5);
    // The lone break trims to an empty search text, yet lines stays 1 and no block search is made,
    // unlike the truly empty text of the first row, which gives 0. "abc" gives a limit of 0.
    QTest::newRow("a lone break") << "*" << false << "\r\n"
                                  << "abc"
                                  << "*"
                                  << "" << 1 << false << qint64(0);
}

// Checks each derived value on the request and again in the per-folder snapshot that liveOptions()
// builds, so the two agree. The snapshot carries the raw size text next to its number.
void TestSearchRequest::derived()
{
    QFETCH(QString, filter);
    QFETCH(bool, substring);
    QFETCH(QString, text);
    QFETCH(QString, size);
    QFETCH(QString, filterText);
    QFETCH(QString, searchText);
    QFETCH(int, lines);
    QFETCH(bool, block);
    QFETCH(qint64, limit);
    SearchRequest r;
    r.EditFileText = filter;
    r.casesensitivefile = substring;
    r.EditText = text;
    // Sets the ignore field to the same text, so the snapshot check below shows the ignore text
    // trimmed by the same rule as the search text.
    r.EditIgnore = text;
    r.EditIgnoreSize = size;
    r.ShowErrorsFlag = true;
    // Set so the comparisons below show these choices carried into LiveOptions itself rather than
    // into the folder snapshot.
    r.DocxDecoder = DocxDecoderChoice::MicrosoftWord;
    r.pdfWay = PdfWay::Xpdf;
    QCOMPARE(r.filterText(), filterText);
    QCOMPARE(r.EditTextLinesCount(), lines);
    QCOMPARE(r.searchesBlock(), block);
    QCOMPARE(r.EditIgnoreSizeInt64(), limit);

    const LiveOptions live = r.liveOptions();
    const OptionSnapshot &o = live.folder;
    QCOMPARE(o.EditFileText, filterText);
    QCOMPARE(o.casesensitivefile, substring);
    QCOMPARE(o.EditText, searchText);
    QCOMPARE(o.EditIgnore, searchText);
    QCOMPARE(o.EditTextLinesCount, lines);
    QCOMPARE(o.EditIgnoreSize, size);
    QCOMPARE(o.EditIgnoreSizeInt64, limit);
    QVERIFY(live.ShowErrorsFlag);
    QCOMPARE(live.DocxDecoder, DocxDecoderChoice::MicrosoftWord);
    QCOMPARE(live.pdfWay, PdfWay::Xpdf);
}

// from is the mode before the call and to the mode passed to setFilterCaseSensitive; rewritten is
// the filter text afterwards.
void TestSearchRequest::filterRewrite_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("from");
    QTest::addColumn<bool>("to");
    QTest::addColumn<QString>("rewritten");
    // Turning substring mode on strips the wildcards * and ?. Turning it off wraps the text in
    // stars, so a mask still matches every name that contains it.
    QTest::newRow("on drops wildcards") << "*.tx?" << false << true << ".tx";
    QTest::newRow("off wraps in stars") << ".tx" << true << false << "*.tx*";
    // An empty filter leaving substring mode becomes a single *, not **.
    QTest::newRow("off on empty") << "" << true << false << "*";
    QTest::newRow("on leaves nothing of a star") << "*" << false << true << "";
    // When the mode does not change, the filter text is left alone, wildcards and all.
    QTest::newRow("no change, no rewrite") << "*.txt" << false << false << "*.txt";
}

// setFilterCaseSensitive both rewrites EditFileText and stores the new mode, as the last two
// checks require.
void TestSearchRequest::filterRewrite()
{
    QFETCH(QString, filter);
    QFETCH(bool, from);
    QFETCH(bool, to);
    QFETCH(QString, rewritten);
    SearchRequest r;
    r.EditFileText = filter;
    r.casesensitivefile = from;
    r.setFilterCaseSensitive(to);
    QCOMPARE(r.EditFileText, rewritten);
    QCOMPARE(r.casesensitivefile, to);
}

void TestSearchRequest::invalidMask_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("substring");
    QTest::addColumn<QString>("problem");
    QTest::newRow("unclosed set") << "[abc" << false << "'[abc' is an invalid mask at (5)";
    // Patterns are split on ; and, per the last row, on blanks. The message names only the failing
    // pattern, with its position counted inside it.
    QTest::newRow("second pattern") << "*.txt;[abc" << false << "'[abc' is an invalid mask at (5)";
    // In substring mode the filter is plain text, so brackets are not checked as a set.
    QTest::newRow("substring mode takes any text") << "[abc" << true << "";
    QTest::newRow("empty filter is every name") << "" << false << "";
    QTest::newRow("valid masks") << "*.txt [a-c]*" << false << "";
}

void TestSearchRequest::invalidMask()
{
    QFETCH(QString, filter);
    QFETCH(bool, substring);
    QFETCH(QString, problem);
    SearchRequest r;
    r.EditFileText = filter;
    r.casesensitivefile = substring;
    // problem() gives an empty string when the filter can be used, otherwise the message that
    // invalidMaskEndsRun shows a run ending with.
    QCOMPARE(r.problem(), problem);
}

void TestSearchRequest::runSettings()
{
    SearchRequest r;
    // The first member becomes AutoDetectEncoding and the second ForcedEncoding, as the checks
    // below read them.
    r.encoding = {false, TextEncoding::Utf8};
    r.decoders.set(DecoderId::Eml);
    // ExcelAutomation is chosen so that runSettings has a reason to ask isExcelInstalled.
    r.decoders.set(DecoderId::ExcelAutomation);
    QStringList asked;
    // Each installation check appends its name to asked, so the test sees which checks runSettings
    // makes and in what order.
    OfficeRegistration office;
    office.isWordInstalled = [&] {
        asked.append(QStringLiteral("Word"));
        return true;
    };
    office.isExcelInstalled = [&] {
        asked.append(QStringLiteral("Excel"));
        return false;
    };
    office.isPowerPointInstalled = [&] {
        asked.append(QStringLiteral("PowerPoint"));
        return true;
    };
    const RunSettings s = r.runSettings(office);
    QVERIFY(!s.AutoDetectEncoding);
    QCOMPARE(s.ForcedEncoding, TextEncoding::Utf8);
    // Word for the DOCX choice, Excel for its switch; PowerPoint's switch is off.
    QCOMPARE(asked, (QStringList{"Word", "Excel"}));
    QVERIFY(s.switches.WordAvailable());
    QVERIFY(s.switches.UseEmlDecoder());
    // UseExcel stays false because isExcelInstalled answers false, even though ExcelAutomation was
    // chosen.
    QVERIFY(!s.switches.UseExcel());
    // isWordInstalled answered true, yet UseWordForDoc is false, because that switch was not
    // chosen.
    QVERIFY(!s.switches.UseWordForDoc());
    // A default OfficeRegistration has no checks set; runSettings still returns, and the encoding
    // comes from the request alone.
    QVERIFY(r.runSettings(OfficeRegistration{}).AutoDetectEncoding == false);
    // A fresh request detects the encoding automatically.
    QVERIFY(SearchRequest{}.runSettings(OfficeRegistration{}).AutoDetectEncoding);
}

QTEST_GUILESS_MAIN(TestSearchRequest)
#include "tst_searchrequest.moc"
