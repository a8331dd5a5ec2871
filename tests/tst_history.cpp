/*
 * Exercises DirectoryHistory against a fresh temporary directory for each test function and data
 * row. init replaces m_dir, and each test builds a SettingsStore on settings.ini there and a
 * DirectoryHistory on the same folder. Tests call load when a file is already there, then call
 * add, clear, disable, enable or discard. They compare both entries() and the exact bytes of
 * reopen.txt. The expected files show the format: a UTF-8 byte-order mark, then one folder per
 * line, oldest first, each ended by CR LF.
 */
#include "app/directoryhistory.h"
#include "app/settingsstore.h"
#include "common/textencoding.h"
#include "support/tempfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The directory history on its own: the list, the file "reopen.txt" and the
// "Reopen" switch in the settings.
class TestHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void adds_data();
    void adds();
    void loads_data();
    void loads();
    void clearLeavesOnlyTheMark();
    void disableAndEnable();
    void reopenSetting_data();
    void reopenSetting();
    void failedWriteIsReported();
    void discardWritesNothingMore();

private:
    QString historyPath() const { return m_dir->filePath(QStringLiteral("reopen.txt")); }
    QString iniPath() const { return m_dir->filePath(QStringLiteral("settings.ini")); }
    QByteArray fileBytes() const
    {
        QFile file(historyPath());
        if (!file.open(QIODevice::ReadOnly))
            return "<none>";
        return file.readAll();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHistory::initTestCase()
{
    // Text that is not UTF-8 is read in the ANSI code page: make it a known one.
    QVERIFY(setAnsiCodePageOverride(QStringLiteral("1252")));
}

void TestHistory::init()
{
    // A new QTemporaryDir for each test and row. The old one is removed when the pointer is
    // replaced, so no reopen.txt or settings.ini carries over.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestHistory::adds_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected"); // oldest first
    QTest::newRow("one") << QStringList{"/data"} << QStringList{"/data"};
    QTest::newRow("same folder twice moves to the newest place")
        << QStringList{"/a", "/b", "/c", "/a"} << QStringList{"/b", "/c", "/a"};
    QTest::newRow("newest again changes nothing")
        << QStringList{"/a", "/b", "/b"} << QStringList{"/a", "/b"};
    QTest::newRow("letter case keeps folders apart")
        << QStringList{"/srv/data", "/srv/Data"} << QStringList{"/srv/data", "/srv/Data"};
    QStringList eleven;
    for (int i = 1; i <= 11; ++i)
        eleven.append(QStringLiteral("/f%1").arg(i));
    // With eleven adds the oldest, /f1, is dropped, because the list keeps at most ten.
    QTest::newRow("eleven keep the newest ten") << eleven << eleven.mid(1);
    QTest::newRow("names outside ASCII") << QStringList{"/home/ağaç/Müller", "/tmp/日本"}
                                         << QStringList{"/home/ağaç/Müller", "/tmp/日本"};
    QTest::newRow("an empty folder is an entry too")
        << QStringList{"/a", ""} << QStringList{"/a", ""};
    // add still returns true for names holding CR or LF, as the QVERIFY in adds requires. These
    // names appear neither in the list nor in the file.
    QTest::newRow("a name with a line break is not kept")
        << QStringList{"/a", "/b\nc", "/d\re"} << QStringList{"/a"};
}

void TestHistory::adds()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);
    SettingsStore store(iniPath());
    DirectoryHistory history(store, m_dir->path());
    history.load();
    for (const QString &folder : added)
        QVERIFY(history.add(folder));
    QCOMPARE(history.entries(), expected);

    // Builds the exact expected file: the UTF-8 mark, then each expected folder in UTF-8 followed
    // by CR LF.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString &folder : expected)
        bytes += folder.toUtf8() + "\r\n";
    QCOMPARE(fileBytes(), bytes);

    // A second instance on the same folder loads the written file back and must reach the same
    // list.
    DirectoryHistory again(store, m_dir->path());
    again.load();
    QCOMPARE(again.entries(), expected);
}

void TestHistory::loads_data()
{
    QTest::addColumn<QByteArray>("bytes"); // "<dir>": reopen.txt is a folder
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("as written") << QByteArray("\xEF\xBB\xBF/a\r\n/b\r\n")
                                << QStringList{"/a", "/b"};
    QTest::newRow("no mark, LF and a last line without a break")
        << QByteArray("/a\n/b") << QStringList{"/a", "/b"};
    QTest::newRow("only the mark") << QByteArray("\xEF\xBB\xBF") << QStringList{};
    // Without a byte-order mark, bytes that are not valid UTF-8 are read in the ANSI code page set
    // to 1252 in initTestCase, which gives the expected ü.
    QTest::newRow("not UTF-8: the ANSI code page")
        << QByteArray("/M\xFCller\r\n/x\r\n") << QStringList{"/Müller", "/x"};
    // With the mark present, the bytes must be UTF-8. When they are not, the file yields no
    // entries at all.
    QTest::newRow("a UTF-8 mark before bytes that are not UTF-8")
        << QByteArray("\xEF\xBB\xBF/M\xFCller\r\n") << QStringList{};
    QTest::newRow("a folder of that name") << QByteArray("<dir>") << QStringList{};
    // Trace: of the twelve lines, the later /3 replaces the earlier one. That leaves eleven
    // distinct folders: /1, /2, /4 to /10, /3 and /11. Dropping the oldest, /1, leaves the ten
    // expected.
    QTest::newRow("edited by hand: newest ten distinct")
        << QByteArray("/1\r\n/2\r\n/3\r\n/4\r\n/5\r\n/6\r\n/7\r\n/8\r\n/9\r\n/10\r\n/3\r\n/11\r\n")
        << QStringList{"/2", "/4", "/5", "/6", "/7", "/8", "/9", "/10", "/3", "/11"};
}

void TestHistory::loads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    // The '<dir>' row puts a directory where the file would be, so load meets a path it cannot
    // read as a file.
    if (bytes == "<dir>")
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("reopen.txt")));
    else
        writeFile(*m_dir, QStringLiteral("reopen.txt"), bytes);
    SettingsStore store(iniPath());
    DirectoryHistory history(store, m_dir->path());
    history.load();
    QCOMPARE(history.entries(), expected);
}

void TestHistory::clearLeavesOnlyTheMark()
{
    SettingsStore store(iniPath());
    DirectoryHistory history(store, m_dir->path());
    history.add(QStringLiteral("/a"));
    history.add(QStringLiteral("/b"));
    // clear leaves a file that holds only the mark. The history stays on and takes new folders
    // from an empty list.
    QVERIFY(history.clear());
    QCOMPARE(history.entries(), QStringList{});
    QCOMPARE(fileBytes(), QByteArray("\xEF\xBB\xBF"));
    QVERIFY(history.isEnabled());
    history.add(QStringLiteral("/c"));
    QCOMPARE(history.entries(), QStringList{QStringLiteral("/c")});
}

void TestHistory::disableAndEnable()
{
    SettingsStore store(iniPath());
    auto history = std::make_unique<DirectoryHistory>(store, m_dir->path());
    history->add(QStringLiteral("/a"));
    // disable removes reopen.txt, empties the list and stores Reopen=False, which a separate
    // SettingsStore reads back from settings.ini.
    QVERIFY(history->disable());
    QVERIFY(!history->isEnabled());
    QCOMPARE(history->entries(), QStringList{});
    QVERIFY(!QFile::exists(historyPath()));
    QCOMPARE(SettingsStore(iniPath()).value(QStringLiteral("Reopen")),
             std::optional<QString>(QStringLiteral("False")));

    // Off: folders change neither the list nor the file.
    QVERIFY(history->add(QStringLiteral("/b")));
    QCOMPARE(history->entries(), QStringList{});
    QVERIFY(!QFile::exists(historyPath()));

    // Off stays off for the next start.
    history = std::make_unique<DirectoryHistory>(store, m_dir->path());
    history->load();
    QVERIFY(!history->isEnabled());

    // enable stores Reopen=True but brings nothing back. The list stays empty until the next add
    // writes a new file.
    history->enable();
    QVERIFY(history->isEnabled());
    QCOMPARE(SettingsStore(iniPath()).value(QStringLiteral("Reopen")),
             std::optional<QString>(QStringLiteral("True")));
    QCOMPARE(history->entries(), QStringList{});
    history->add(QStringLiteral("/c"));
    QCOMPARE(fileBytes(), QByteArray("\xEF\xBB\xBF/c\r\n"));
}

void TestHistory::reopenSetting_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("enabled");
    // Only the exact value 'False' switches the history off, while the key is found in any letter
    // case. An absent key means on.
    QTest::newRow("absent") << QByteArray() << true;
    QTest::newRow("False") << QByteArray("Reopen=False\r\n") << false;
    QTest::newRow("True") << QByteArray("Reopen=True\r\n") << true;
    QTest::newRow("false in lower case") << QByteArray("Reopen=false\r\n") << true;
    QTest::newRow("key in another case") << QByteArray("REOPEN=False\r\n") << false;
}

void TestHistory::reopenSetting()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, enabled);
    // The settings file gets a [Settings] section holding the row's line, and reopen.txt gets one
    // folder. The last compare then shows whether add wrote to the file.
    writeFile(*m_dir, QStringLiteral("settings.ini"), "\xEF\xBB\xBF[Settings]\r\n" + line);
    writeFile(*m_dir, QStringLiteral("reopen.txt"), "\xEF\xBB\xBF/kept\r\n");
    SettingsStore store(iniPath());
    DirectoryHistory history(store, m_dir->path());
    history.load();
    QCOMPARE(history.isEnabled(), enabled);
    history.add(QStringLiteral("/new"));
    QCOMPARE(fileBytes(), enabled ? QByteArray("\xEF\xBB\xBF/kept\r\n/new\r\n")
                                  : QByteArray("\xEF\xBB\xBF/kept\r\n"));
}

void TestHistory::failedWriteIsReported()
{
    // A directory named reopen.txt makes every write of the history file fail.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("reopen.txt")));
    SettingsStore store(iniPath());
    DirectoryHistory history(store, m_dir->path());
    QStringList messages;
    history.setWriteErrorHandler([&](const QString &message) { messages.append(message); });
    history.load();
    // add reports the failure through its result and through the handler, once per failed write,
    // with the file's path in the message.
    QVERIFY(!history.add(QStringLiteral("/a")));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(historyPath()), qPrintable(messages.first()));
    // The folder is remembered for this session all the same.
    QCOMPARE(history.entries(), QStringList{QStringLiteral("/a")});
    // disable fails here as well and reports a second message.
    QVERIFY(!history.disable());
    QCOMPARE(messages.size(), 2);
}

void TestHistory::discardWritesNothingMore()
{
    SettingsStore store(iniPath());
    DirectoryHistory history(store, m_dir->path());
    history.add(QStringLiteral("/a"));
    QVERIFY(QFile::exists(historyPath()));
    // discard removes the file, and later calls to add and clear must not create it again.
    history.discard();
    QVERIFY(!QFile::exists(historyPath()));
    history.add(QStringLiteral("/b"));
    history.clear();
    QVERIFY(!QFile::exists(historyPath()));
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
