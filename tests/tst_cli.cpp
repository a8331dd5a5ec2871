// tarvolin-cli as a user runs it: options, output and exit status.

#include "support/tempfiles.h"

#include <QProcess>
#include <QTest>

// Runs the command-line program on a fixed folder tree with each row's arguments and checks its
// exit code, the files it lists and its error output.
class TestCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void run_data();
    void run();

private:
    QTemporaryDir m_dir;
};

void TestCli::initTestCase()
{
    // The name is stored in UTF-8 here and in a single-byte code page in old.txt, so one search
    // must find it in both.
    writeFile(m_dir, QStringLiteral("t/notes.txt"), "Dear Mr M\xC3\xBCller,\r\nthe contract\r\nis signed.\r\n");
    writeFile(m_dir, QStringLiteral("t/old.txt"), "Herr M\xFCller\n");  // Windows-1252
    // The length 18 (2 byte order mark bytes plus 8 characters of 2 bytes each) is passed because
    // the embedded zero bytes would otherwise end the array at the first one.
    writeFile(m_dir, QStringLiteral("t/sub/wide.txt"), QByteArray("\xFF\xFE" "c\0o\0n\0t\0r\0a\0c\0t\0", 18));
    // 2000 bytes, so the max size row at 1999 leaves it out.
    writeFile(m_dir, QStringLiteral("t/sub/big.log"), QByteArray(2000, 'x'));
}

void TestCli::run_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("found");   // paths relative to the folder, sorted
    QTest::addColumn<QString>("stderrHas");

    // Exit code 0 means something was listed, 1 that nothing was, and 2 a usage error; an empty
    // stderrHas means stderr must stay empty unless the code is 2.
    QTest::newRow("names") << QStringList{} << 0 << QStringList{"notes.txt", "old.txt", "sub/big.log", "sub/wide.txt"}
                           << "";
    QTest::newRow("filter") << QStringList{"--filter", "*.log"} << 0 << QStringList{"sub/big.log"} << "";
    QTest::newRow("substring filter") << QStringList{"--filter-case", "--filter", "ide"} << 0
                                      << QStringList{"sub/wide.txt"} << "";
    QTest::newRow("text both encodings") << QStringList{"--text", "M\u00fcller"} << 0
                                         << QStringList{"notes.txt", "old.txt"} << "";
    QTest::newRow("text utf16") << QStringList{"-t", "CONTRACT"} << 0 << QStringList{"notes.txt", "sub/wide.txt"}
                                << "";
    QTest::newRow("text case") << QStringList{"-t", "CONTRACT", "--text-case"} << 1 << QStringList{} << "";
    QTest::newRow("two lines") << QStringList{"-t", "the contract", "-t", "is signed."} << 0
                               << QStringList{"notes.txt"} << "";
    QTest::newRow("ignore") << QStringList{"-t", "contract", "-x", "signed"} << 0 << QStringList{"sub/wide.txt"}
                            << "";
    // With --missing only old.txt among the .txt files lacks "contract"; notes.txt has it, and
    // wide.txt has it in UTF-16.
    QTest::newRow("missing") << QStringList{"-t", "contract", "--missing", "--filter", "*.txt"} << 0
                             << QStringList{"old.txt"} << "";
    QTest::newRow("max size") << QStringList{"--max-size", "1999", "--filter", "*.log"} << 1 << QStringList{} << "";
    QTest::newRow("no subfolders") << QStringList{"-n", "-t", "contract"} << 0 << QStringList{"notes.txt"} << "";
    // old.txt is not valid UTF-8, so forcing UTF-8 reports an error on stderr, yet the exit code
    // is still 0 because notes.txt was found.
    QTest::newRow("forced utf8 reports") << QStringList{"-e", "utf8", "-t", "M\u00fcller"} << 0
                                         << QStringList{"notes.txt"} << "old.txt: No mapping";
    QTest::newRow("forced utf8, no errors") << QStringList{"-e", "utf8", "-t", "zzz", "--no-errors"} << 1
                                            << QStringList{} << "";
    QTest::newRow("ansi code page") << QStringList{"-e", "ansi", "--ansi-codepage", "1251", "-t", "M\u00fcller"}
                                    << 1 << QStringList{} << "";
    QTest::newRow("invalid mask") << QStringList{"--filter", "[abc"} << 2 << QStringList{}
                                  << "'[abc' is an invalid mask at (5)";
    QTest::newRow("bad encoding") << QStringList{"-e", "klingon"} << 2 << QStringList{} << "Unknown encoding";
    QTest::newRow("bad option") << QStringList{"--frobnicate"} << 2 << QStringList{} << "frobnicate";
}

void TestCli::run()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QStringList, found);
    QFETCH(QString, stderrHas);
    const QString root = m_dir.filePath(QStringLiteral("t"));
    QProcess cli;
    // The folder is always the last argument; appending to args changes only the fetched copy.
    cli.start(QStringLiteral(TARVOLIN_CLI_PATH), args << root);
    QVERIFY(cli.waitForFinished(30000));
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    QCOMPARE(cli.exitCode(), exitCode);
    QStringList got;
    for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
        // Each output line must be a full path under the folder with forward slashes; the prefix
        // is cut so the rows can list relative paths.
        QVERIFY2(line.startsWith(root + u'/'), qPrintable(line));
        got.append(line.mid(root.size() + 1));
    }
    got.sort();
    QCOMPARE(got, found);
    if (!stderrHas.isEmpty())
        QVERIFY2(err.contains(stderrHas), qPrintable(err));
    else if (exitCode != 2)
        QVERIFY2(err.isEmpty(), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
