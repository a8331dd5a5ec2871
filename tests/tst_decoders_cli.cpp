/*
 * Builds a fresh temporary folder for each row, holding a docx, an RTF file, a base64 mail body, a
 * mail whose word lies only in an attachment, and an mbox. It then runs the command-line program
 * with the row's --decode value and -t lines. The set of listed file names is compared with the
 * row's.
 */
#include "support/tempfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// tarvolin-cli --decode all over a folder of every decoded kind: the word is
// found through each decoder (in none of these files do the raw bytes hold it)
// and never in an attachment.
class TestDecodersCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsWordThroughEachDecoder_data();
    void findsWordThroughEachDecoder();

private:
    QSet<QString> run(const QStringList &arguments);
};

QSet<QString> TestDecodersCli::run(const QStringList &arguments)
{
    QProcess cli;
    cli.start(QStringLiteral(TARVOLIN_CLI_PATH), arguments);
    // A timeout yields a marker name that no row expects, so the comparison fails.
    if (!cli.waitForFinished(60000))
        return {QStringLiteral("<timeout>")};
    QSet<QString> found;
    for (const QString &line : QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        found.insert(QFileInfo(line).fileName());
    return found;
}

void TestDecodersCli::findsWordThroughEachDecoder_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("decode");
    QTest::addColumn<QStringList>("expected");

    const QStringList everyKind = {QStringLiteral("doc.docx"), QStringLiteral("doc.rtf"),
                                   QStringLiteral("body.eml"), QStringLiteral("box.mbox")};
    QTest::newRow("all decoders") << QStringList{QStringLiteral("Zed Quill")} << QStringLiteral("all")
                                  << everyKind;
    // With only the docx decoder on, box.mbox is still listed because its word stands there as
    // plain text; the RTF and base64 files are not.
    QTest::newRow("only docx decoded") << QStringList{QStringLiteral("Zed Quill")} << QStringLiteral("docx")
                                       << QStringList{QStringLiteral("doc.docx"), QStringLiteral("box.mbox")};
    // The head line is not in the mbox's bytes, so only the decoded mbox text can match it.
    QTest::newRow("mbox head line") << QStringList{QStringLiteral("=== Message 1 ===")} << QStringLiteral("all")
                                    << QStringList{QStringLiteral("box.mbox")};
    QTest::newRow("two lines across a docx table")
        << QStringList{QStringLiteral("d1"), QStringLiteral("d2")} << QStringLiteral("all")
        << QStringList{QStringLiteral("doc.docx")};
}

void TestDecodersCli::findsWordThroughEachDecoder()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, decode);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(QStringLiteral(TARVOLIN_TEST_DATA "/decoders/lists-table-fields.docx"),
                        dir.filePath(QStringLiteral("doc.docx"))));
    // The bold group splits the word, so only decoded RTF text reads "Zed Quill".
    writeFile(dir, QStringLiteral("doc.rtf"), "{\\rtf1\\ansi Zed {\\b Qu}ill\\par}");
    writeFile(dir, QStringLiteral("body.eml"),
              "Subject: b\r\nContent-Transfer-Encoding: base64\r\n\r\n" + QByteArray("Zed Quill\r\n").toBase64() + "\r\n");
    writeFile(dir, QStringLiteral("mail/attach.eml"),
              "Subject: a\r\nContent-Type: multipart/mixed; boundary=q\r\n\r\n--q\r\nContent-Type: text/plain\r\n\r\n"
              "nothing\r\n--q\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=a.txt\r\n"
              "Content-Transfer-Encoding: base64\r\n\r\n" + QByteArray("Zed Quill\r\n").toBase64() + "\r\n--q--\r\n");
    writeFile(dir, QStringLiteral("box.mbox"), "From z@example.com\nSubject: m\n\nZed Quill\n");

    QStringList arguments{QStringLiteral("--decode"), decode};
    for (const QString &text : texts)
        arguments << QStringLiteral("-t") << text;
    arguments << dir.path();
    // expected is turned into a set because run returns the names in no particular order.
    QCOMPARE(run(arguments), QSet<QString>(expected.begin(), expected.end()));
}

QTEST_GUILESS_MAIN(TestDecodersCli)
#include "tst_decoders_cli.moc"
