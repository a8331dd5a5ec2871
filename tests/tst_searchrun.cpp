// A whole run: the walk, the per-file decision, records, stop and errors.

#include "app/runtexts.h"
#include "app/searchrequest.h"
#include "common/localeformats.h"
#include "search/searchrun.h"
#include "support/recordinghost.h"
#include "support/tempfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh window's options, with errors shown.
SearchRequest defaults()
{
    // Errors are shown so that tests can read what the run reports through host.errors.
    SearchRequest r;
    r.ShowErrorsFlag = true;
    return r;
}

// The defaults with a one-line search text.
SearchRequest searchingFor(const QString &text)
{
    SearchRequest r = defaults();
    r.EditText = text;
    return r;
}

// Wraps the request's live options in the shared PublishedOptions that a SearchRun reads. A test
// that keeps the pointer can publish new options while the run is going.
std::shared_ptr<PublishedOptions> published(const SearchRequest &request)
{
    return std::make_shared<PublishedOptions>(request.liveOptions());
}

// Calls run(), which works on the calling thread, so the host's lists are complete when it
// returns. settings defaults to a value-initialized RunSettings.
RunOutcome runSearch(RecordingHost &host, const QString &root, const SearchRequest &request,
                     RunSettings settings = {})
{
    SearchRun run(host, settings, published(request));
    return run.run(root);
}

}  // namespace

class TestSearchRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void decision_data();
    void decision();
    void subfoldersAndOrder();
    void namesOnlyKeepsWalkOrder();
    void sizeLimit();
    void recordFields();
    void stop();
    void unreadableFiles();
    void decoderErrorsDoNotEndTheRun_data();
    void decoderErrorsDoNotEndTheRun();
    void symlinkLoopAndSpecialFiles();
    void invalidMaskEndsRun();
    void optionsPublishedDuringRun_data();
    void optionsPublishedDuringRun();
    void endTexts();

private:
    // Holds the tree that initTestCase writes once; decision, invalidMaskEndsRun and endTexts
    // search it, while the other tests make their own folders.
    QTemporaryDir m_dir;
};

void TestSearchRun::initTestCase()
{
    // a.txt has both words, b.txt only the search word, c.txt only the ignore
    // word, d.txt neither, e.txt is empty.
    writeFile(m_dir, QStringLiteral("tree/a.txt"), "alpha\nbeta\n");
    // Upper case, so only a case-insensitive search finds it.
    writeFile(m_dir, QStringLiteral("tree/b.txt"), "ALPHA\n");
    writeFile(m_dir, QStringLiteral("tree/c.txt"), "beta\n");
    writeFile(m_dir, QStringLiteral("tree/d.txt"), "gamma\n");
    writeFile(m_dir, QStringLiteral("tree/e.txt"), "");
}

void TestSearchRun::decision_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("textCase");
    QTest::addColumn<QString>("ignore");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QStringList>("listed");
    // With no search text there is nothing to be missing, so the next row's missing mode still
    // lists every name.
    QTest::newRow("names only") << "" << false << "" << false
                                << QStringList{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};
    QTest::newRow("names only, missing mode has no effect")
        << "" << false << "" << true << QStringList{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};
    QTest::newRow("text") << "alpha" << false << "" << false << QStringList{"a.txt", "b.txt"};
    QTest::newRow("text case-sensitive") << "alpha" << true << "" << false << QStringList{"a.txt"};
    // The ignore text drops a.txt even though it contains the search word.
    QTest::newRow("text and ignore") << "alpha" << false << "beta" << false << QStringList{"b.txt"};
    // The ignore text alone lists every file without beta, the empty e.txt included.
    QTest::newRow("ignore only") << "" << false << "beta" << false << QStringList{"b.txt", "d.txt", "e.txt"};
    // The missing mode inverts the text test; being case-insensitive, b.txt counts as having alpha
    // and is left out.
    QTest::newRow("missing") << "alpha" << false << "" << true << QStringList{"c.txt", "d.txt", "e.txt"};
    QTest::newRow("missing and ignore") << "alpha" << false << "beta" << true << QStringList{"d.txt", "e.txt"};
    // One trailing CRLF is trimmed, so this searches for alpha alone; being case-sensitive, b.txt
    // is excluded.
    QTest::newRow("trailing break trimmed") << "alpha\r\n" << true << "" << false << QStringList{"a.txt"};
    // a.txt ends its lines with a bare LF, yet it matches the CRLF in the request, so the two
    // break styles are treated alike.
    QTest::newRow("two lines") << "alpha\r\nbeta" << true << "" << false << QStringList{"a.txt"};
    // After one break is trimmed, the text is beta followed by a break, found in a.txt and c.txt,
    // which both end "beta\n".
    QTest::newRow("two breaks keep one") << "beta\r\n\r\n" << true << "" << false << QStringList{"a.txt", "c.txt"};
}

void TestSearchRun::decision()
{
    QFETCH(QString, text);
    QFETCH(bool, textCase);
    QFETCH(QString, ignore);
    QFETCH(bool, missing);
    QFETCH(QStringList, listed);
    RecordingHost host;
    SearchRequest request = defaults();
    request.EditText = text;
    request.casesensitivetext = textCase;
    request.EditIgnore = ignore;
    request.ListFilesWhereTextIsMissing = missing;
    const RunOutcome outcome = runSearch(host, m_dir.filePath(QStringLiteral("tree")), request);
    QCOMPARE(outcome.kind, RunOutcome::Finished);
    QCOMPARE(host.names(), listed);
    // endings counts the host's end-of-run calls; there must be exactly one per run.
    QCOMPARE(host.endings, 1);
    // Progress is shown only when there is a search text.
    QCOMPARE(host.progress.isEmpty(), trimOneLineBreak(text).isEmpty());
}

void TestSearchRun::subfoldersAndOrder()
{
    QTemporaryDir dir;
    writeFile(dir, QStringLiteral("top.txt"), "x");
    writeFile(dir, QStringLiteral("sub/inner.txt"), "x");
    writeFile(dir, QStringLiteral("sub/deeper/deep.txt"), "x");
    writeFile(dir, QStringLiteral("sub/deeper/skip.doc"), "x");
    RecordingHost host;
    SearchRequest request = defaults();
    request.EditFileText = QStringLiteral("*.txt");
    // The filter *.txt keeps skip.doc out, and the files sit at three folder depths.
    runSearch(host, dir.path() + u'/', request); // a trailing separator is dropped
    QCOMPARE(host.names(), (QStringList{"deep.txt", "inner.txt", "top.txt"}));
    for (const TMyRecord &r : host.records)
        QVERIFY2(!r.FFullName.contains(QStringLiteral("//")), qPrintable(r.FFullName));
    // One entry for each folder entered: the root, sub and sub/deeper. The root is reported
    // without the trailing separator.
    QCOMPARE(host.folders.size(), 3);
    QCOMPARE(host.folders.first(), dir.path());

    RecordingHost flat;
    SearchRequest flatRequest = defaults();
    // With subfolders off, only the root is entered.
    flatRequest.CheckBoxIncludeSubfolders = false;
    runSearch(flat, dir.path(), flatRequest);
    QCOMPARE(flat.names(), QStringList{"top.txt"});
    QCOMPARE(flat.folders.size(), 1);
}

void TestSearchRun::namesOnlyKeepsWalkOrder()
{
    // Name-only folders have their records filled beside the walk; they must
    // come in the order of a walk that fills them one by one.
    QTemporaryDir dir;
    // 700 files spread over 7 × 3 = 21 leaf folders (i % 7 and i % 3), enough for the record order
    // to depend on how the folders are filled.
    for (int i = 0; i < 700; ++i)
        writeFile(dir, QStringLiteral("d%1/e%2/f%3.txt").arg(i % 7).arg(i % 3).arg(i), "x");
    RecordingHost namesOnly;
    runSearch(namesOnly, dir.path(), defaults());
    RecordingHost oneByOne;
    SearchRequest reading = defaults();
    reading.EditIgnore = QStringLiteral("not in any file"); // files are read
    runSearch(oneByOne, dir.path(), reading);
    QCOMPARE(namesOnly.records.size(), std::size_t(700));
    QCOMPARE(namesOnly.records.size(), oneByOne.records.size());
    for (std::size_t i = 0; i < namesOnly.records.size(); ++i) {
        QCOMPARE(namesOnly.records[i].FFullName, oneByOne.records[i].FFullName);
        // Each file holds one byte, so the name-only path must still fill in the real size.
        QCOMPARE(namesOnly.records[i].FSize, qint64(1));
        // The date text must match too, so both paths format it the same way.
        QCOMPARE(namesOnly.records[i].FDate, oneByOne.records[i].FDate);
    }
}

void TestSearchRun::sizeLimit()
{
    QTemporaryDir dir;
    writeFile(dir, QStringLiteral("exact.txt"), QByteArray(1000, 'a'));
    writeFile(dir, QStringLiteral("over.txt"), QByteArray(1001, 'a'));
    // 1000 bytes passes a limit of 1000 and 1001 does not, so the limit is inclusive; $3E8 is the
    // same limit in hexadecimal. "1000 " (limit 0) and -5 filter nothing.
    for (const auto &[limit, names] :
         {std::pair{QStringLiteral("1000"), QStringList{"exact.txt"}},
          std::pair{QStringLiteral("$3E8"), QStringList{"exact.txt"}},
          std::pair{QStringLiteral("1000 "), QStringList{"exact.txt", "over.txt"}},
          std::pair{QStringLiteral("-5"), QStringList{"exact.txt", "over.txt"}}}) {
        RecordingHost host;
        SearchRequest request = defaults();
        request.EditIgnoreSize = limit;
        runSearch(host, dir.path(), request);
        QCOMPARE(host.names(), names);
    }
}

void TestSearchRun::recordFields()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("rec.txt"), "12345");
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 31));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The modification time is set to a known moment so that the date fields can be checked
    // against it.
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();
    RecordingHost host;
    runSearch(host, dir.path(), defaults());
    QCOMPARE(host.records.size(), std::size_t(1));
    const TMyRecord &r = host.records.front();
    QCOMPARE(r.FName, QStringLiteral("rec.txt"));
    QCOMPARE(r.FFullName, dir.path() + QStringLiteral("/rec.txt"));
    QCOMPARE(r.FSize, qint64(5));
    QCOMPARE(r.FImageIndex, -1);
    // The date text parses back, to the time it stands for.
    const QString pattern = localeformats::shortDateTimePattern();
    // Parsed with the same pattern the record was formatted with; the system locale is read at run
    // time, so the check holds under any locale.
    const QDateTime parsed = QLocale::system().toDateTime(r.FDate, pattern);
    QVERIFY2(parsed.isValid(), qPrintable(r.FDate + " / " + pattern));
    QCOMPARE(parsed.toSecsSinceEpoch(), r.FDateKey);
    // FDateKey is whole seconds, no later than the file time and less than a minute before it,
    // which allows for a pattern without seconds.
    QVERIFY(r.FDateKey <= when.toSecsSinceEpoch() && r.FDateKey > when.toSecsSinceEpoch() - 60);
    // Formatting the key back must reproduce the text, so the text and the key stand for the same
    // moment.
    QCOMPARE(QLocale::system().toString(QDateTime::fromSecsSinceEpoch(r.FDateKey), pattern), r.FDate);
    // The full year must appear, since shortDateTimePattern widens two-digit years.
    QVERIFY(r.FDate.contains(QStringLiteral("2024")));
}

void TestSearchRun::stop()
{
    QTemporaryDir dir;
    for (int i = 0; i < 30; ++i)
        writeFile(dir, QStringLiteral("f%1/g.txt").arg(i), "x");
    // STOP while the third folder starts: the walk sees it before that
    // folder's first entry; the file of the second folder was found.
    RecordingHost host;
    const auto options = published(defaults());
    SearchRun run(host, {}, options);
    // onFolder runs as each folder is entered, after the folder has been added to host.folders, so
    // a size of 3 means the third folder.
    host.onFolder = [&](const QString &) {
        if (host.folders.size() == 3)
            run.requestStop();
    };
    const RunOutcome outcome = run.run(dir.path());
    QCOMPARE(outcome.kind, RunOutcome::Interrupted);
    QCOMPARE(host.records.size(), std::size_t(1));  // found records are kept
    // Interruption may be reported more than once, so only at least one report is required.
    QVERIFY(host.interruptions >= 1);
    QCOMPARE(host.endings, 1);

    // A stop asked for while a large file is read abandons that file: in the
    // missing mode it is not listed on the strength of its first part.
    QTemporaryDir bigDir;
    // Three MiB, so the stop lands while the file is still being read.
    writeFile(bigDir, QStringLiteral("big.txt"), QByteArray(3 * 1024 * 1024, 'a'));
    // Requests the stop from inside searchingFile, the moment the file's search begins.
    struct StoppingHost : RecordingHost
    {
        SearchRun *run = nullptr;
        void searchingFile(const QString &path) override
        {
            RecordingHost::searchingFile(path);
            run->requestStop();
        }
    } midFile;
    SearchRequest missing = searchingFor(QStringLiteral("needle"));
    missing.ListFilesWhereTextIsMissing = true;
    SearchRun stopped(midFile, {}, published(missing));
    midFile.run = &stopped;
    QCOMPARE(stopped.run(bigDir.path()).kind, RunOutcome::Interrupted);
    // In the missing mode, a file without needle would be listed; an abandoned read must not count
    // as missing.
    QVERIFY(midFile.records.empty());

    // On the worker thread, a stop from outside ends the run as well.
    RecordingHost threaded;
    SearchRun second(threaded, {}, options);
    // start() clears this earlier request, so the threaded run finds all 30 files and finishes
    // normally.
    second.requestStop();
    second.start(dir.path());  // start() clears an earlier request
    // wait() blocks until the worker thread ends; afterwards host.outcome holds the run's result.
    second.wait();
    QCOMPARE(threaded.outcome.kind, RunOutcome::Finished);
    QCOMPARE(threaded.records.size(), std::size_t(30));
}

void TestSearchRun::unreadableFiles()
{
    QTemporaryDir dir;
    writeFile(dir, QStringLiteral("ok.txt"), "needle");
    const QString dangling = dir.filePath(QStringLiteral("gone.txt"));
    // A symlink to a path that does not exist: the walk lists it, but it cannot be opened.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), dangling));
    for (bool showErrors : {true, false}) {
        RecordingHost host;
        SearchRequest request = searchingFor(QStringLiteral("needle"));
        request.ListFilesWhereTextIsMissing = true;
        request.ShowErrorsFlag = showErrors;
        const RunOutcome outcome = runSearch(host, dir.path(), request);
        QCOMPARE(outcome.kind, RunOutcome::Finished);
        // A file that cannot be opened lacks the text: listed in the missing mode.
        QCOMPARE(host.names(), QStringList{"gone.txt"});
        // FSize -1 marks a file whose size could not be read.
        QCOMPARE(host.records.front().FSize, qint64(-1));
        if (showErrors) {
            QCOMPARE(host.errors.size(), 1);
            QVERIFY(host.errors.first().startsWith(QStringLiteral("Error: ")));
            // The message ends with two carriage returns, then "Filename: " and the full path.
            QVERIFY(host.errors.first().endsWith(QStringLiteral("\r\rFilename: ") + dangling));
        } else {
            QVERIFY(host.errors.isEmpty());
        }
    }
}

void TestSearchRun::decoderErrorsDoNotEndTheRun_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Every broken file also holds the search word in its bytes, so leaving it unlisted shows that
    // a failed decode does not fall back to a plain-text search.
    QTest::addColumn<QString>("error"); // %1 is the path; empty when none is shown
    // An empty ZIP archive: a package, but without a main document.
    QTest::newRow("DOCX package without a document")
        << "broken.docx" << QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')
        << "Error: The DOCX package has no main document.\r\rFilename: %1";
    QTest::newRow("PDF that cannot be opened: the decoder's own box, without \"Error: \"")
        << "broken.pdf" << QByteArray("not a PDF, but word")
        << "File not in PDF format or corrupted\r\rFilename: %1";
    // A name starting with ~$ whose bytes are not a ZIP package: the run skips it without any
    // error.
    QTest::newRow("Word's owner file is no DOCX package: no error")
        << "~$open.docx" << QByteArray("\x05Alice word") << QString();
}

void TestSearchRun::decoderErrorsDoNotEndTheRun()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QTemporaryDir dir;
    // The broken file and the readable one are in different folders, so finding plain.txt shows
    // the walk goes on past the failure.
    const QString path = writeFile(dir, QStringLiteral("a/") + name, bytes);
    writeFile(dir, QStringLiteral("b/plain.txt"), "word");
    RecordingHost host;
    const RunOutcome outcome = runSearch(host, dir.path(), searchingFor(QStringLiteral("word")));
    QCOMPARE(outcome.kind, RunOutcome::Finished);
    QCOMPARE(host.names(), QStringList{"plain.txt"});
    // error.arg(path) puts the broken file's full path in place of %1; an empty error means the
    // host must have received no message at all.
    QCOMPARE(host.errors, error.isEmpty() ? QStringList() : QStringList{error.arg(path)});
}

void TestSearchRun::symlinkLoopAndSpecialFiles()
{
    QTemporaryDir dir;
    writeFile(dir, QStringLiteral("a/file.txt"), "x");
    QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("a/back"))));   // leads to the root
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("alias"))));  // a sibling
    // Opening a FIFO for reading blocks until a writer appears, so the test would hang if the run
    // read it; it has a .txt name and must not be listed.
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.txt"))).constData(), 0600), 0);
    RecordingHost host;
    const RunOutcome outcome = runSearch(host, dir.path(), searchingFor(QStringLiteral("x")));
    QCOMPARE(outcome.kind, RunOutcome::Finished);
    // a/file.txt directly and through "alias"; "a/back" leads into the path and is skipped.
    QCOMPARE(host.names(), (QStringList{"file.txt", "file.txt"}));
}

void TestSearchRun::invalidMaskEndsRun()
{
    QCOMPARE(filterProblem(QStringLiteral("[abc"), false), QStringLiteral("'[abc' is an invalid mask at (5)"));
    // In substring mode the same text is accepted, as invalidMask also shows.
    QCOMPARE(filterProblem(QStringLiteral("[abc"), true), QString());
    RecordingHost host;
    SearchRequest request = defaults();
    request.EditFileText = QStringLiteral("*.txt [abc");
    QCOMPARE(request.problem(), QStringLiteral("'[abc' is an invalid mask at (5)"));
    // A run that is given it all the same ends at its first folder.
    const RunOutcome outcome = runSearch(host, m_dir.filePath(QStringLiteral("tree")), request);
    QCOMPARE(outcome.kind, RunOutcome::Failed);
    // The run fails with the very text problem() gives, and records nothing before failing.
    QCOMPARE(outcome.errorMessage, QStringLiteral("'[abc' is an invalid mask at (5)"));
    QVERIFY(host.records.empty());
}

void TestSearchRun::optionsPublishedDuringRun_data()
{
    // A chain of folders, each with one file: the root, d1, d2, d3. The change
    // is published while folder number atFolder (1 = the root) starts.
    QTest::addColumn<int>("atFolder");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<int>("foldersEntered");
    // The root has already taken its options when onFolder fires, so it still finds f.txt; each
    // folder entered afterwards uses none* and finds nothing.
    QTest::newRow("filter, at the root") << 1 << "filter" << QStringList{"f.txt"} << 4;
    // The root keeps its own older options after d1's subtree, whatever the
    // order of its entries.
    QTest::newRow("filter, at d1") << 2 << "filter" << QStringList{"d1/f.txt", "f.txt"} << 4;
    // d2 has already taken the old text when the change comes, so it finds its file; only d3
    // searches for "absent".
    QTest::newRow("search text, at d2")
        << 3 << "text" << QStringList{"d1/d2/f.txt", "d1/f.txt", "f.txt"} << 4;
    // d1 still descends into d2, which no longer descends into d3.
    QTest::newRow("subfolders, at d1")
        << 2 << "subfolders" << QStringList{"d1/d2/f.txt", "d1/f.txt", "f.txt"} << 3;
}

void TestSearchRun::optionsPublishedDuringRun()
{
    QFETCH(int, atFolder);
    QFETCH(QString, change);
    QFETCH(QStringList, found);
    QFETCH(int, foldersEntered);
    QTemporaryDir dir;
    for (const char *path : {"f.txt", "d1/f.txt", "d1/d2/f.txt", "d1/d2/d3/f.txt"})
        writeFile(dir, QString::fromLatin1(path), "x");
    SearchRequest request = defaults();
    const auto options = published(request);
    RecordingHost host;
    host.onFolder = [&](const QString &) {
        if (host.folders.size() != atFolder)
            return;
        if (change == QLatin1String("filter"))
            request.EditFileText = QStringLiteral("none*");
        else if (change == QLatin1String("text"))
            request.EditText = QStringLiteral("absent");
        else
            request.CheckBoxIncludeSubfolders = false;
        // publish replaces the shared options; only folders entered after this call read the new
        // ones.
        options->publish(request.liveOptions());
    };
    SearchRun run(host, {}, options);
    QCOMPARE(run.run(dir.path()).kind, RunOutcome::Finished);
    QStringList got;
    // Paths are made relative and sorted, because the rows fix which files are found, not their
    // order.
    for (const TMyRecord &r : host.records)
        got.append(QDir(dir.path()).relativeFilePath(r.FFullName));
    got.sort();
    QCOMPARE(got, found);
    QCOMPARE(host.folders.size(), foldersEntered);
}

void TestSearchRun::endTexts()
{
    // The decimal point is swapped for "." so that the check holds under any system locale;
    // seconds have three decimals.
    QCOMPARE(finishedStatusText(1.25).replace(QLocale::system().decimalPoint(), QStringLiteral(".")),
             QStringLiteral("Finished (Elapsed Time: 1.250 s)"));
    QCOMPARE(localeformats::formatSeconds(1.25, QLocale(QLocale::German)), QStringLiteral("1,250"));
    QCOMPARE(localeformats::formatSeconds(0, QLocale(QLocale::English)), QStringLiteral("0.000"));
    // Seconds have no group separators, unlike formatCount just below.
    QCOMPARE(localeformats::formatSeconds(1234.5, QLocale(QLocale::English)), QStringLiteral("1234.500"));
    QCOMPARE(localeformats::formatCount(1234, QLocale(QLocale::English)), QStringLiteral("1,234"));
    // A locale whose decimal point is a comma, as the German seconds above show, gets ";" as its
    // list separator.
    QCOMPARE(localeformats::listSeparator(QLocale(QLocale::German)), QStringLiteral(";"));
    QCOMPARE(localeformats::listSeparator(QLocale(QLocale::English)), QStringLiteral(","));
    // Two-digit years are widened, so the text parses back to the right century.
    QVERIFY(localeformats::shortDateTimePattern(QLocale(QLocale::English, QLocale::UnitedStates))
                .contains(QStringLiteral("yyyy")));
    RecordingHost host;
    const RunOutcome outcome = runSearch(host, m_dir.filePath(QStringLiteral("tree")), defaults());
    QCOMPARE(outcome.kind, RunOutcome::Finished);
    // The run must report a positive elapsed time below a minute, so even a short run is not shown
    // as zero.
    QVERIFY(outcome.elapsedSeconds > 0 && outcome.elapsedSeconds < 60);
    // Accepts either "." or "," as the decimal point, because the text follows the system locale.
    QVERIFY(QRegularExpression(QStringLiteral("^Finished \\(Elapsed Time: \\d+[.,]\\d{3} s\\)$"))
                .match(finishedStatusText(outcome.elapsedSeconds))
                .hasMatch());
    QCOMPARE(interruptedStatusText(), QStringLiteral("Interrupted by user"));
    QCOMPARE(searchingStatusText(QStringLiteral("/a/b.txt")),
             QStringLiteral("Searching... (/a/b.txt)"));
}

QTEST_GUILESS_MAIN(TestSearchRun)
#include "tst_searchrun.moc"
