/*
 * Checks ConvertMboxToString on mailbox files written into one temporary directory, each under a
 * new numbered name. The expected texts show the output: a '=== Message N ===' line before each
 * message, CR LF after every line, and two empty lines between messages. A missing file must throw
 * TarvolinError.
 */
#include "common/tarvolinerror.h"
#include "extract/mboxdecoder.h"
#include "support/tempfiles.h"

#include <QTemporaryDir>
#include <QTest>

class TestMbox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void messages_data();
    void messages();
    void missingFileIsAnError();

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

void TestMbox::messages_data()
{
    QTest::addColumn<QByteArray>("mbox");
    QTest::addColumn<QString>("expected");

    // A separator is a line starting with 'From ' in exactly that case. It is not copied into the
    // text, and the messages after separators are numbered from 1.
    QTest::newRow("two messages of one line")
        << QByteArray("From a@x Mon Jan  1 00:00:00 2024\nA\nFrom b@x Mon Jan  1 00:00:00 2024\nB\n")
        << QStringLiteral("=== Message 1 ===\r\nA\r\n\r\n\r\n=== Message 2 ===\r\nB\r\n");
    // Text before any separator is message 0. A lone CR also ends a line, and the last line gets a
    // CR LF even though the file lacks one.
    QTest::newRow("no separator: everything is message 0")
        << QByteArray("Subject: s\r\n\r\nbody\rlast") << QStringLiteral("=== Message 0 ===\r\nSubject: s\r\n\r\nbody\r\nlast\r\n");
    QTest::newRow("empty file") << QByteArray() << QString();
    // The empty message between 'From x' and 'From y' takes number 1 but prints nothing, so the
    // next block is Message 2.
    QTest::newRow("lines before the first separator, empty message skipped but counted")
        << QByteArray("junk\nFrom x\nFrom y\nFrom: header, not a separator\n")
        << QStringLiteral("=== Message 0 ===\r\njunk\r\n\r\n\r\n=== Message 2 ===\r\nFrom: header, not a separator\r\n");
    QTest::newRow("lower-case and quoted from lines are message text")
        << QByteArray("From a\nfrom the minutes: budget\n>From the archive\nFROM HERE\n")
        << QStringLiteral("=== Message 1 ===\r\nfrom the minutes: budget\r\n>From the archive\r\nFROM HERE\r\n");
    QTest::newRow("ANSI text") << QByteArray("From a\ncaf\xe9\n") << QStringLiteral("=== Message 1 ===\r\ncaf\u00E9\r\n");
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF" "From a\nna\xc3\xafve\n") << QStringLiteral("=== Message 1 ===\r\nna\u00EFve\r\n");
    // The length 18 is passed because the literal holds NUL bytes, where a constructor taking only
    // a char pointer would stop.
    QTest::newRow("UTF-16 with a byte-order mark")
        << QByteArray("\xFF\xFE" "F\0r\0o\0m\0 \0a\0\n\0\x3A\x04\n\0", 18)
        << QStringLiteral("=== Message 1 ===\r\n\u043A\r\n");
}

void TestMbox::messages()
{
    QFETCH(QByteArray, mbox);
    QFETCH(QString, expected);
    const QString path = writeFile(m_dir, QStringLiteral("box%1.mbox").arg(++m_count), mbox);
    QCOMPARE(ConvertMboxToString(path), expected);
}

void TestMbox::missingFileIsAnError()
{
    QVERIFY_THROWS_EXCEPTION(TarvolinError, ConvertMboxToString(m_dir.filePath(QStringLiteral("none.mbox"))));
}

QTEST_GUILESS_MAIN(TestMbox)
#include "tst_mbox.moc"
