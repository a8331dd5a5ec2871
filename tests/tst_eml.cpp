#include "common/tarvolinerror.h"
#include "extract/emldecoder.h"
#include "support/tempfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Mail text is written with LF here and stored with CR LF, as on the wire.
QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

}  // namespace

class TestEml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void messageText_data();
    void messageText();
    void attachmentsAreNeverRead();
    void endlessNestingEnds();
    void missingFileIsAnError();

private:
    QString file(const QByteArray &bytes)
    {
        return writeFile(m_dir, QStringLiteral("m%1.eml").arg(++m_count), bytes);
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

void TestEml::messageText_data()
{
    QTest::addColumn<QByteArray>("eml");
    QTest::addColumn<QString>("expected");

    QTest::newRow("single part, quoted-printable: body lines, then header lines")
        << crlf("From: Alice <alice@example.com>\n"
                "Subject: =?UTF-8?B?SGVsbG8gw6Q=?=\n"
                "Content-Type: text/plain; charset=utf-8\n"
                "Content-Transfer-Encoding: quoted-printable\n"
                "\n"
                "Caf=C3=A9 soft=\n"
                "break\n"
                "second line\n")
        << QStringLiteral("Caf\u00E9 softbreak\r\nsecond line\r\n"
                          "From: Alice <alice@example.com>\r\n"
                          "Subject: Hello \u00E4\r\n"
                          "Content-Type: text/plain; charset=utf-8\r\n"
                          "Content-Transfer-Encoding: quoted-printable\r\n");
    QTest::newRow("no MIME headers, LF line ends")
        << QByteArray("Subject: plain\n\nline one\nline two\n")
        << QStringLiteral("line one\r\nline two\r\nSubject: plain\r\n");
    QTest::newRow("multipart/alternative in multipart/mixed, base64 and a charset")
        << crlf("Subject: parts\n"
                "MIME-Version: 1.0\n"
                "Content-Type: multipart/mixed; boundary=\"outer\"\n"
                "\n"
                "This is a multi-part message.\n"
                "--outer\n"
                "Content-Type: multipart/alternative; boundary=\"inner\"\n"
                "\n"
                "--inner\n"
                "Content-Type: text/plain; charset=iso-8859-1\n"
                "Content-Transfer-Encoding: base64\n"
                "\n"
                "R3L832U=\n"
                "--inner\n"
                "Content-Type: text/html; charset=windows-1251\n"
                "Content-Transfer-Encoding: quoted-printable\n"
                "\n"
                "<p>=CF=F0=E8=E2=E5=F2</p>\n"
                "<p>two</p>\n"
                "--inner--\n"
                "--outer\n"
                "Content-Type: text/plain\n"
                "\n"
                "\n"
                "--outer--\n")
        << QStringLiteral("Gr\u00FC\u00DFe\r\n\r\n"
                          "<p>\u041F\u0440\u0438\u0432\u0435\u0442</p>\r\n<p>two</p>\r\n\r\n"
                          "\r\n"
                          "This is a multi-part message.\r\n"
                          "Subject: parts\r\n"
                          "MIME-Version: 1.0\r\n"
                          "Content-Type: multipart/mixed; boundary=\"outer\"\r\n");
    QTest::newRow("8-bit text without a charset")
        << QByteArray("Subject: x\n\nna\xc3\xafve\n") << QStringLiteral("na\u00EFve\r\nSubject: x\r\n");
}

void TestEml::messageText()
{
    QFETCH(QByteArray, eml);
    QFETCH(QString, expected);
    QCOMPARE(ConvertEmlToString(file(eml)), expected);
}

void TestEml::attachmentsAreNeverRead()
{
    // Every attachment holds the word; only the inline body and the headers count.
    const QByteArray eml = crlf(
        "Subject: report\n"
        "Content-Type: multipart/mixed; boundary=b\n"
        "\n"
        "--b\n"
        "Content-Type: text/plain\n"
        "\n"
        "see attached\n"
        "--b\n"
        "Content-Type: text/plain; name=\"notes.txt\"\n"
        "\n"
        "zebra in a named part\n"
        "--b\n"
        "Content-Type: text/plain\n"
        "Content-Disposition: attachment\n"
        "Content-Transfer-Encoding: base64\n"
        "\n"
        "emVicmEgaW4gYW4gYXR0YWNobWVudA==\n"
        "--b\n"
        "Content-Type: message/rfc822\n"
        "\n"
        "Subject: zebra forwarded\n"
        "\n"
        "zebra in a forwarded message\n"
        "--b\n"
        "Content-Type: application/octet-stream\n"
        "\n"
        "zebra raw\n"
        "--b\n"
        "Content-Type: text/plain\n"
        "Content-Disposition: inline; filename=\"shown.txt\"\n"
        "\n"
        "shown inline\n"
        "--b--\n");
    const QString text = ConvertEmlToString(file(eml));
    QVERIFY2(!text.contains(QLatin1String("zebra")), qPrintable(text));
    QVERIFY(text.startsWith(QLatin1String("see attached\r\n\r\nshown inline\r\n\r\n")));
    QVERIFY(text.contains(QLatin1String("Subject: report\r\n")));
}

void TestEml::endlessNestingEnds()
{
    QByteArray eml = "Subject: deep\r\nContent-Type: multipart/mixed; boundary=b0\r\n\r\n";
    const int levels = 3000;
    for (int i = 1; i <= levels; ++i)
        eml += "--b" + QByteArray::number(i - 1) + "\r\nContent-Type: multipart/mixed; boundary=b" +
               QByteArray::number(i) + "\r\n\r\n";
    eml += "--b" + QByteArray::number(levels) + "\r\nContent-Type: text/plain\r\n\r\ndeepest\r\n";
    const QString text = ConvertEmlToString(file(eml));
    QVERIFY(text.contains(QLatin1String("Subject: deep\r\n")));
    QVERIFY(!text.contains(QLatin1String("deepest")));  // beyond the depth that is followed
}

void TestEml::missingFileIsAnError()
{
    QVERIFY_THROWS_EXCEPTION(TarvolinError, ConvertEmlToString(m_dir.filePath(QStringLiteral("none.eml"))));
}

QTEST_GUILESS_MAIN(TestEml)
#include "tst_eml.moc"
