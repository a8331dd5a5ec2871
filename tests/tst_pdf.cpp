// PDF files: page texts through Qt Pdf and how they are joined, documents that
// cannot be opened, the converter way with its fall-backs, time limit and stop,
// the raw reading, the converter's location, and the three ways end to end
// through tarvolin-cli. Every PDF is generated here.

#include "common/textencoding.h"
#include "common/textfilereader.h"
#include "extract/decoder.h"
#include "extract/pdfdecoder.h"
#include "support/tempfiles.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <csignal>
#include <thread>

// Tests the PDF text readers against PDFs made here, either by hand through handMadePdf or with
// QPdfWriter. Each test calls ReadPdfFile, YuklePDFium or YukleXPDF with a DecodeContext from
// Recorder, which collects every reported file error so the test can check whether errors were
// reported. Converter behaviour is probed with small shell scripts named pdftotext that record
// their arguments, fail, hang or write chosen bytes, and the stop flag and time limit must leave
// none of them alive. initTestCase must run first: it fixes the ANSI code page to 1252 and fills
// the fixture paths that the data functions read.
Q_DECLARE_METATYPE(PdfWay)

namespace {

// A PDF written by hand: uncompressed content streams with the standard font
// Helvetica, one page per entry (an empty entry is a page without text), and
// the customary binary comment after the header, so the bytes are not UTF-8.
QByteArray handMadePdf(const QStringList &pages)
{
    QList<QByteArray> objects;
    QByteArray kids;
    // Objects 1 to 3 are catalog, page tree and font, so page i is object 4 + 2i and its content
    // stream is 5 + 2i; with two pages the kids read "4 0 R 6 0 R ".
    const int firstPage = 4;
    for (int i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(firstPage + 2 * i) + " 0 R ";
    objects << "<< /Type /Catalog /Pages 2 0 R >>"
            << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>"
            << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    for (int i = 0; i < pages.size(); ++i) {
        // An empty page still gets a content stream, of /Length 0, so the page count and object
        // numbering stay the same. Page texts go into a literal string unescaped, so they must
        // hold no parentheses or backslashes and must fit Latin-1.
        const QByteArray content =
            pages[i].isEmpty() ? QByteArray()
                               : "BT /F1 24 Tf 72 700 Td (" + pages[i].toLatin1() + ") Tj ET";
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << "
                   "/F1 3 0 R >> >> /Contents " +
                       QByteArray::number(firstPage + 2 * i + 1) + " 0 R >>"
                << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                       "\nendstream";
    }
    // Written as a QByteArray so the header and the bytes of the binary comment are kept exactly.
    QByteArray pdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, because each xref entry must give the
        // exact byte position of its "N 0 obj" line.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // One subsection from object 0; entry 0 is the free head with generation 65535, so with one
    // page the 5 objects give "0 6" and /Size 6.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A PDF written by Qt's own writer: compressed content streams and an embedded
// font subset, so no page text stands in the file's bytes.
void writeQtPdf(const QString &path, const QStringList &pages)
{
    QPdfWriter writer(path);
    // The painter is declared after the writer, so it is destroyed and ends the document before
    // the writer goes away.
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
    for (int i = 0; i < pages.size(); ++i) {
        // The writer starts with one page, so a new page is opened only before the second and
        // later entries; empty entries still get their page.
        if (i > 0)
            writer.newPage();
        if (!pages[i].isEmpty())
            painter.drawText(QPointF(1000, 2000), pages[i]);
    }
}

QString writeScript(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    // The shebang is prepended and the owner execute bit added, so the file can be started
    // directly as a program.
    const QString path = writeFile(dir, name, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

bool processAlive(qint64 pid)
{
    // Signal 0 sends nothing and only checks that the process still exists and can be signalled.
    return ::kill(pid_t(pid), 0) == 0;
}

// Collects the messages and paths passed to reportFileError, in call order, so a test can compare
// them.
struct Recorder
{
    QStringList messages;
    QStringList paths;
    DecodeContext context(PdfWay way, const std::atomic<bool> *stop = nullptr)
    {
        DecodeContext c;
        c.pdfWay = way;
        c.stopRequested = stop;
        // The callback captures this, so the Recorder must outlive every use of the returned
        // context.
        c.reportFileError = [this](const QString &message, const QString &path) {
            messages << message;
            paths << path;
        };
        return c;
    }
};

}  // namespace

class TestPdf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pageTexts_data();
    void pageTexts();
    void cannotOpen_data();
    void cannotOpen();
    void ways_data();
    void ways();
    void converterArguments();
    void converterFallbacks_data();
    void converterFallbacks();
    void converterOutputReadAsAnsi();
    void stopKillsConverter();
    void workerThread();
    void xpdfAvailability_data();
    void xpdfAvailability();
    void cli_data();
    void cli();

private:
    QString waitForPid(const QString &pidFile);

    QTemporaryDir m_dir;
    QString m_converter;      // pdftotext on PATH
    QString m_threePages;     // ALPHA, empty, BRAVO (hand-made)
    QString m_compressed;     // ZEBRAWORD in a compressed stream (Qt's writer)
    QString m_uncompressed;   // PLAINWORD standing in the file's bytes
    // A PDF header followed by a cut-off catalog that names a missing page tree.
    QString m_broken;
    QString m_encrypted;      // empty when qpdf is not installed
};

void TestPdf::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Fixes the ANSI code page to 1252 for the whole run; converterOutputReadAsAnsi and the plain
    // reading of uncompressed.pdf depend on it.
    QVERIFY(setAnsiCodePageOverride(QStringLiteral("1252")));
    m_converter = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!m_converter.isEmpty(), "pdftotext (poppler-utils) is needed");

    m_threePages = writeFile(m_dir, QStringLiteral("fixtures/three.pdf"),
                             handMadePdf({QStringLiteral("ALPHA"), {}, QStringLiteral("BRAVO")}));
    m_uncompressed = writeFile(m_dir, QStringLiteral("fixtures/uncompressed.pdf"),
                               handMadePdf({QStringLiteral("PLAINWORD")}));
    m_compressed = m_dir.filePath(QStringLiteral("fixtures/compressed.pdf"));
    writeQtPdf(m_compressed, {QStringLiteral("ZEBRAWORD")});
    // Both checks confirm the fixtures suit the ways test: the compressed word must not stand in
    // the bytes, and the uncompressed one must.
    QVERIFY(!readWholeFile(m_compressed).contains("ZEBRAWORD"));
    QVERIFY(readWholeFile(m_uncompressed).contains("(PLAINWORD)"));
    m_broken = writeFile(m_dir, QStringLiteral("fixtures/broken.pdf"),
                         "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 9 0 R\nthis is not a PDF");

    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    // Without qpdf m_encrypted stays empty, and cannotOpen skips its encrypted rows.
    if (!qpdf.isEmpty()) {
        m_encrypted = m_dir.filePath(QStringLiteral("fixtures/encrypted.pdf"));
        // Encrypts three.pdf with a user password and a 256-bit key, so opening it without a
        // password must fail.
        QCOMPARE(QProcess::execute(qpdf, {QStringLiteral("--encrypt"), QStringLiteral("user-pw"),
                                          QStringLiteral("owner-pw"), QStringLiteral("256"),
                                          QStringLiteral("--"), m_threePages, m_encrypted}),
                 0);
    }
}

void TestPdf::pageTexts_data()
{
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<bool>("qtWriter");
    QTest::addColumn<QString>("expected");

    const QString a = QStringLiteral("ALPHA"), b = QStringLiteral("BRAVO"), none;
    // Going by these rows, page texts are joined with "\r\r" per page boundary once text has
    // begun: leading empty pages add nothing, and a trailing empty page still adds its separator,
    // as in "ALPHA\r\r".
    QTest::newRow("A, empty, B") << QStringList{a, none, b} << false << "ALPHA\r\r\r\rBRAVO";
    QTest::newRow("empty, B") << QStringList{none, b} << false << "BRAVO";
    QTest::newRow("empty, empty, B") << QStringList{none, none, b} << false << "BRAVO";
    QTest::newRow("A, empty") << QStringList{a, none} << false << "ALPHA\r\r";
    QTest::newRow("A, B") << QStringList{a, b} << false << "ALPHA\r\rBRAVO";
    QTest::newRow("only empty pages") << QStringList{none, none} << false << "";
    QTest::newRow("no pages") << QStringList{} << false << "";
    QTest::newRow("Qt writer: A, empty, B") << QStringList{a, none, b} << true << "ALPHA\r\r\r\rBRAVO";
}

void TestPdf::pageTexts()
{
    QFETCH(QStringList, pages);
    QFETCH(bool, qtWriter);
    QFETCH(QString, expected);

    // The data tag becomes the file name, so each row gets its own file. QPdfWriter opens the path
    // directly, so the folder is created first.
    const QString path = m_dir.filePath(QStringLiteral("pages/%1.pdf").arg(QTest::currentDataTag()));
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (qtWriter)
        writeQtPdf(path, pages);
    else
        writeFile(m_dir, QDir(m_dir.path()).relativeFilePath(path), handMadePdf(pages));

    Recorder recorder;
    QCOMPARE(ReadPdfFile(path, recorder.context(PdfWay::PDFium)), expected);
    QCOMPARE(recorder.messages, QStringList());
}

void TestPdf::cannotOpen_data()
{
    QTest::addColumn<PdfWay>("way");
    QTest::addColumn<QString>("converter");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("messagePart");

    // Each way is paired with a converter path; the rows use m_converter, so they rely on
    // initTestCase having found it.
    const struct
    {
        const char *name;
        PdfWay way;
        QString converter;
    } ways[] = {{"PDFium", PdfWay::PDFium, {}},
                {"Xpdf", PdfWay::Xpdf, m_converter},
                {"Xpdf without converter", PdfWay::Xpdf, {}}};
    for (const auto &w : ways) {
        // The same three faults are expected to give the same kind of message with Xpdf, even
        // without any converter.
        QTest::addRow("%s: broken", w.name) << w.way << w.converter << m_broken << "corrupted";
        QTest::addRow("%s: missing", w.name)
            << w.way << w.converter << m_dir.filePath(QStringLiteral("nowhere.pdf")) << "not found";
        QTest::addRow("%s: encrypted", w.name) << w.way << w.converter << m_encrypted << "password";
    }
    // The page tree names a page object that does not exist.
    QByteArray lostPage = handMadePdf({QStringLiteral("ALPHA")});
    // Works only for a single page, since the kids string then reads exactly "4 0 R " before the
    // closing bracket; object 9 does not exist.
    lostPage.replace("/Kids [4 0 R ]", "/Kids [9 0 R ]");
    QTest::newRow("PDFium: lost page")
        << PdfWay::PDFium << QString()
        << writeFile(m_dir, QStringLiteral("fixtures/lostpage.pdf"), lostPage) << "pages";
}

void TestPdf::cannotOpen()
{
    QFETCH(PdfWay, way);
    QFETCH(QString, converter);
    QFETCH(QString, fixture);
    QFETCH(QString, messagePart);
    if (fixture.isEmpty())
        QSKIP("qpdf is not installed");

    Recorder recorder;
    const DecodeContext context = recorder.context(way);
    // Xpdf rows go through YukleXPDF with the row's converter, all others through ReadPdfFile.
    const QString text = way == PdfWay::Xpdf ? YukleXPDF(fixture, context, converter)
                                             : ReadPdfFile(fixture, context);
    QCOMPARE(text, QString());
    // Exactly one report, naming the file, and no text.
    QCOMPARE(recorder.paths, QStringList{fixture});
    QVERIFY2(recorder.messages.first().contains(messagePart, Qt::CaseInsensitive),
             qPrintable(recorder.messages.first()));
}

void TestPdf::ways_data()
{
    QTest::addColumn<PdfWay>("way");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("found");

    QTest::newRow("PDFium, compressed") << PdfWay::PDFium << m_compressed << "ZEBRAWORD" << true;
    QTest::newRow("Xpdf, compressed") << PdfWay::Xpdf << m_compressed << "ZEBRAWORD" << true;
    // The plain way reads raw bytes, so text in a compressed stream cannot be found.
    QTest::newRow("Plain, compressed") << PdfWay::PlainText << m_compressed << "ZEBRAWORD" << false;
    QTest::newRow("PDFium, uncompressed") << PdfWay::PDFium << m_uncompressed << "PLAINWORD" << true;
    QTest::newRow("Xpdf, uncompressed") << PdfWay::Xpdf << m_uncompressed << "PLAINWORD" << true;
    // The binary comment makes the UTF-8 reading fail: found through the ANSI reading.
    QTest::newRow("Plain, uncompressed") << PdfWay::PlainText << m_uncompressed << "(PLAINWORD) Tj"
                                         << true;
    QTest::newRow("Plain, broken: raw text, no error")
        << PdfWay::PlainText << m_broken << "this is not a PDF\r\n" << true;
}

void TestPdf::ways()
{
    QFETCH(PdfWay, way);
    QFETCH(QString, fixture);
    QFETCH(QString, word);
    QFETCH(bool, found);

    Recorder recorder;
    const DecodeContext context = recorder.context(way);
    const QString text = way == PdfWay::Xpdf ? YukleXPDF(fixture, context, m_converter)
                                             : ReadPdfFile(fixture, context);
    QCOMPARE(text.contains(word), found);
    QCOMPARE(recorder.messages, QStringList());
}

void TestPdf::converterArguments()
{
    // The converter records its arguments, one a line, as its output.
    QTemporaryDir work;
    // The script writes each argument on its own line into its fourth argument, the output file,
    // and then appends its working folder.
    const QString converter = writeScript(
        work, QStringLiteral("bin/pdftotext"),
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$4\"\npwd >> \"$4\"");
    // Quotes, "$(...)", backticks and "&" in the name must reach the converter as one argument;
    // nothing may run them as commands, which the PWNED checks below confirm.
    const QString pdf = work.filePath(QStringLiteral("it's \"$(touch PWNED)\"; `touch PWNED` & x.pdf"));
    QVERIFY(QFile::copy(m_threePages, pdf));
    const QString scratch = work.filePath(QStringLiteral("scratch"));
    QVERIFY(QDir().mkpath(scratch));

    Recorder recorder;
    DecodeContext context = recorder.context(PdfWay::Xpdf);
    context.scratchFolder = scratch;
    const QStringList first = splitLines(YukleXPDF(pdf, context, converter));
    const QStringList second = splitLines(YukleXPDF(pdf, context, converter));

    // Four arguments plus the working folder line, so the converter gets no other arguments.
    QCOMPARE(first.size(), 5);
    QCOMPARE(first.mid(0, 3), (QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf}));
    QVERIFY2(first[3].startsWith(scratch + u'/') && first[3].endsWith(QStringLiteral("/temp.txt")),
             qPrintable(first[3]));
    // The converter runs in the folder that holds it, not in the test's folder.
    QCOMPARE(first[4], work.filePath(QStringLiteral("bin")));
    // Each conversion writes to a fresh output file, removed after reading.
    QVERIFY(first[3] != second[3]);
    // Each run's output file lies in its own folder under scratch, and nothing of either run is
    // left behind.
    QCOMPARE(QDir(scratch).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QVERIFY(QDir(work.path()).entryList({QStringLiteral("PWNED")}).isEmpty());
    QVERIFY(QDir(work.filePath(QStringLiteral("bin"))).entryList({QStringLiteral("PWNED")}).isEmpty());
    QCOMPARE(recorder.messages, QStringList());
}

void TestPdf::converterFallbacks_data()
{
    // "-" marks a file that exists but has no execute bit.
    QTest::addColumn<QByteArray>("script");  // empty: no converter at all
    QTest::addColumn<int>("timeLimitMs");

    QTest::newRow("no converter") << QByteArray() << defaultPdfToTextTimeLimitMs;
    QTest::newRow("cannot be started") << QByteArray("-") << defaultPdfToTextTimeLimitMs;
    QTest::newRow("writes nothing") << QByteArray("exit 0") << defaultPdfToTextTimeLimitMs;
    QTest::newRow("fails") << QByteArray("echo broken >&2; exit 3") << defaultPdfToTextTimeLimitMs;
    // Would write LATE after 20 s; the time limit kills it long before.
    QTest::newRow("overruns the time limit")
        << QByteArray("echo $$ > \"$PIDFILE\"\ni=0\nwhile [ $i -lt 200 ]; do sleep 0.1; "
                      "i=$((i+1)); done\nprintf LATE > \"$4\"")
        << 300;
}

void TestPdf::converterFallbacks()
{
    QFETCH(QByteArray, script);
    QFETCH(int, timeLimitMs);

    QTemporaryDir work;
    const QString pidFile = work.filePath(QStringLiteral("pid"));
    QString converter;
    if (script == "-") {
        converter = writeFile(work, QStringLiteral("pdftotext"), "not executable");
    } else if (!script.isEmpty()) {
        // The placeholder is replaced with the real pid file path, so the test can find the
        // script's process afterwards.
        script.replace("$PIDFILE", pidFile.toUtf8());
        converter = writeScript(work, QStringLiteral("pdftotext"), script);
    }

    Recorder pdfium;
    // The PDFium text of three.pdf is the reference; every converter failure must fall back to it
    // without reporting anything.
    const QString expected = YuklePDFium(m_threePages, pdfium.context(PdfWay::PDFium));
    QCOMPARE(expected, QStringLiteral("ALPHA\r\r\r\rBRAVO"));

    Recorder recorder;
    QCOMPARE(YukleXPDF(m_threePages, recorder.context(PdfWay::Xpdf), converter, timeLimitMs), expected);
    QCOMPARE(recorder.messages, QStringList());
    // Only the overrunning script writes a pid file; its process must have been killed by the time
    // limit.
    if (QFile::exists(pidFile))
        QVERIFY(!processAlive(readWholeFile(pidFile).trimmed().toLongLong()));
}

void TestPdf::converterOutputReadAsAnsi()
{
    QTemporaryDir work;
    const QString converter =
        writeScript(work, QStringLiteral("pdftotext"), "printf 'caf\\351 ANSI\\nline 2' > \"$4\"");
    Recorder recorder;
    QCOMPARE(YukleXPDF(m_threePages, recorder.context(PdfWay::Xpdf), converter),
             QStringLiteral("caf\u00e9 ANSI\r\nline 2\r\n"));
}

QString TestPdf::waitForPid(const QString &pidFile)
{
    QByteArray pid;
    // Polls every 50 ms for at most 600 tries, about 30 s. The file can exist before the pid is
    // written, so an empty read keeps the loop going; on timeout the result is empty.
    for (int i = 0; i < 600 && pid.isEmpty(); ++i) {
        QThread::msleep(50);
        QFile file(pidFile);
        if (file.open(QIODevice::ReadOnly))
            pid = file.readAll().trimmed();
    }
    return QString::fromLatin1(pid);
}

void TestPdf::stopKillsConverter()
{
    QTemporaryDir work;
    const QString pidFile = work.filePath(QStringLiteral("pid"));
    const QString converter = writeScript(
        work, QStringLiteral("pdftotext"),
        "echo $$ > \"" + pidFile.toUtf8() +
            "\"\ni=0\nwhile [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done\nprintf LATE > \"$4\"");

    std::atomic<bool> stop{false};
    QString pid;
    // The stop flag is set only after the script has written its pid, so the converter is sure to
    // be running when the stop arrives.
    std::thread stopper([&] {
        pid = waitForPid(pidFile);
        stop = true;
    });
    Recorder recorder;
    const QString text = YukleXPDF(m_threePages, recorder.context(PdfWay::Xpdf, &stop), converter);
    stopper.join();

    // Neither the late output nor the PDFium text: the run is ending.
    QCOMPARE(text, QString());
    QVERIFY(!pid.isEmpty());
    QVERIFY(!processAlive(pid.toLongLong()));
    QCOMPARE(recorder.messages, QStringList());
}

void TestPdf::workerThread()
{
    // The search worker is a plain thread without an event loop; Qt Pdf and the
    // converter must work there without complaint.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QString pdfium, xpdf;
    QStringList messages;
    std::thread worker([&] {
        Recorder recorder;
        pdfium = ReadPdfFile(m_threePages, recorder.context(PdfWay::PDFium));
        xpdf = YukleXPDF(m_compressed, recorder.context(PdfWay::Xpdf), m_converter);
        ReadPdfFile(m_broken, recorder.context(PdfWay::PDFium));
        messages = recorder.messages;
    });
    worker.join();
    QCOMPARE(pdfium, QStringLiteral("ALPHA\r\r\r\rBRAVO"));
    QVERIFY2(xpdf.contains(QStringLiteral("ZEBRAWORD")), qPrintable(xpdf));
    // Only the broken file may report, and only once.
    QCOMPARE(messages.size(), 1);
}

void TestPdf::xpdfAvailability_data()
{
    QTest::addColumn<bool>("bundled");
    QTest::addColumn<bool>("bundledExecutable");
    QTest::addColumn<bool>("onPath");
    QTest::addColumn<QString>("expected");  // "bundled", "path" or "" (warning)

    QTest::newRow("bundled and on PATH") << true << true << true << "bundled";
    QTest::newRow("only on PATH") << false << false << true << "path";
    // A bundled file without the execute bit is passed over in favour of the search folder.
    QTest::newRow("bundled not executable") << true << false << true << "path";
    QTest::newRow("nowhere") << false << false << false << "";
}

void TestPdf::xpdfAvailability()
{
    QFETCH(bool, bundled);
    QFETCH(bool, bundledExecutable);
    QFETCH(bool, onPath);
    QFETCH(QString, expected);

    QTemporaryDir work;
    const QString program = work.filePath(QStringLiteral("program"));
    const QString searchDir = work.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(program) && QDir().mkpath(searchDir));
    QString bundledPath, pathPath;
    if (bundled) {
        // The bundled converter is looked for at xpdf/pdftotext inside the program folder.
        bundledPath = writeFile(work, QStringLiteral("program/xpdf/pdftotext"), "#!/bin/sh\n");
        if (bundledExecutable)
            QFile::setPermissions(bundledPath, QFile::permissions(bundledPath) | QFile::ExeOwner);
    }
    if (onPath)
        pathPath = writeScript(work, QStringLiteral("bin/pdftotext"), "exit 0");

    // Only searchDir is searched, so a pdftotext on the real PATH cannot affect the result.
    const XpdfAvailability result = checkXpdfAvailable(program, {searchDir});
    QCOMPARE(result.found, !expected.isEmpty());
    QCOMPARE(result.converterPath, expected == u"bundled" ? bundledPath
                                   : expected == u"path"  ? pathPath
                                                          : QString());
    // When nothing is found, the warning names the bundled location after "File not found!\r\r".
    QCOMPARE(result.warningText, expected.isEmpty() ? QStringLiteral("File not found!\r\r") + program +
                                                          QStringLiteral("/xpdf/pdftotext")
                                                    : QString());
}

void TestPdf::cli_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("expected");  // file names found

    const QStringList compressed{QStringLiteral("compressed.pdf")};
    const QStringList uncompressed{QStringLiteral("uncompressed.pdf")};
    QTest::newRow("pdfium, compressed") << "pdfium" << "zebraword" << compressed;
    QTest::newRow("xpdf, compressed") << "xpdf" << "zebraword" << compressed;
    QTest::newRow("plain, compressed") << "plain" << "zebraword" << QStringList();
    // With no --pdf option the default way must still find a word that stands in the file's bytes.
    QTest::newRow("default, uncompressed") << "" << "plainword" << uncompressed;
    QTest::newRow("plain, uncompressed") << "plain" << "plainword" << uncompressed;
}

void TestPdf::cli()
{
    QFETCH(QString, way);
    QFETCH(QString, word);
    QFETCH(QStringList, expected);

    QStringList arguments{QStringLiteral("-t"), word};
    if (!way.isEmpty())
        arguments << QStringLiteral("--pdf") << way;
    // Searches the whole fixtures folder, so the other fixtures there, the broken, lost-page and
    // encrypted ones included, must not show up in the results.
    arguments << QFileInfo(m_compressed).absolutePath();
    QProcess cli;
    cli.start(QStringLiteral(TARVOLIN_CLI_PATH), arguments);
    QVERIFY(cli.waitForFinished(60'000));
    QStringList found;
    // Each output line is taken as a found path; only file names are compared, sorted, so their
    // order and folder do not matter.
    for (const QString &line : QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        found << QFileInfo(line).fileName();
    found.sort();
    QCOMPARE(found, expected);
    // The expected exit code is 1 when nothing is found and 0 otherwise.
    QCOMPARE(cli.exitCode(), expected.isEmpty() ? 1 : 0);
}

QTEST_MAIN(TestPdf)
#include "tst_pdf.moc"
