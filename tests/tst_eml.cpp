/*
 * Checks the e-mail converter end to end. Each row's message is written as a new numbered file in
 * one temporary directory, and ConvertEmlToString must turn it into exactly the expected text. The
 * expected texts show the shape the converter keeps: body text first, then the top-level header
 * lines with encoded words decoded, with every line ended by CR LF. Header-value decoding is also
 * tested on its own through decodeHeaderValue. Further tests cover skipped attachments, very deep
 * nesting and a missing file.
 */
#include "common/tarvolinerror.h"
#include "extract/emldecoder.h"
#include "extract/encodedwords.h"
#include "support/tempfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Mail text is written with LF here and stored with CR LF, as on the wire.
QByteArray crlf(QByteArray text)
{
    // Every LF becomes CR LF, so input that already holds CR LF would end up with CR CR LF. Rows
    // that test bare LF build their bytes without this helper.
    return text.replace("\n", "\r\n");
}

} // namespace

class TestEml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all rows. Every other test writes into m_dir, so a failed temporary
    // directory stops the run here.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void messageText_data();
    void messageText();
    void encodedWords_data();
    void encodedWords();
    void attachmentsAreNeverRead();
    void endlessNestingEnds();
    void missingFileIsAnError();

private:
    // Gives each call its own name (m1.eml, m2.eml and so on), so no row reads a file written by
    // an earlier row. The counter is shared by all test functions.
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

    // Two decodings meet here. An '=' at a line end is a soft break, so 'soft=' and 'break' join
    // into 'softbreak', and =C3=A9 become the é of the expected text. The encoded Subject is
    // decoded in the header part of the output.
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
    // Bare LF input still comes out with CR LF line ends, and the empty line still ends the
    // headers.
    QTest::newRow("no MIME headers, LF line ends")
        << QByteArray("Subject: plain\n\nline one\nline two\n")
        << QStringLiteral("line one\r\nline two\r\nSubject: plain\r\n");
    // The expected text shows the order. The parts' texts come first, in message order, each
    // followed by an empty line. Then comes the preamble that stood before the first boundary, and
    // then the top-level headers only. The HTML part keeps its tags, and each part is read in its
    // own charset and transfer encoding.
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
    // Neighbouring encoded words separated only by blanks or a folded line are joined without
    // those blanks. A Q word's underscore becomes a space, and words inside a quoted display name
    // are decoded too. Addresses and plain text stay as written.
    QTest::newRow("encoded words in the subject and the display names")
        << crlf("From: =?ISO-8859-1?B?SGVsbG8=?= =?ISO-8859-1?B?IFdvcmxk?= <hw@example.com>\n"
                "To: =?UTF-8?Q?J=C3=B6rg?=\n =?UTF-8?Q?_M=C3=BCller?= <jm@example.com>\n"
                "CC: \"=?UTF-8?B?w4VzYQ==?=\" <asa@example.com>, bob@example.com\n"
                "Subject: =?ISO-8859-1?B?SGVsbG8=?= =?ISO-8859-1?B?IFdvcmxk?=\n"
                "\n"
                "body\n")
        << QStringLiteral("body\r\n"
                          "From: Hello World <hw@example.com>\r\n"
                          "To: J\u00F6rg M\u00FCller <jm@example.com>\r\n"
                          "CC: \"\u00C5sa\" <asa@example.com>, bob@example.com\r\n"
                          "Subject: Hello World\r\n");
    // An empty file gives an empty string, not an error.
    QTest::newRow("empty file") << QByteArray() << QString();
    // Without a charset, the 8-bit body bytes are read as UTF-8.
    QTest::newRow("8-bit text without a charset") << QByteArray("Subject: x\n\nna\xc3\xafve\n")
                                                  << QStringLiteral("na\u00EFve\r\nSubject: x\r\n");
}

void TestEml::messageText()
{
    QFETCH(QByteArray, eml);
    QFETCH(QString, expected);
    QCOMPARE(ConvertEmlToString(file(eml)), expected);
}

void TestEml::encodedWords_data()
{
    QTest::addColumn<QByteArray>("raw"); // the header value as it stands in the message
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const char *raw, const QString &expected) {
        QTest::newRow(name) << QByteArray(raw) << expected;
    };
    // The leading blank and the trailing CR LF of the value are not in the result, and the blank
    // between the two words is dropped.
    row("B words after \"=\" padding", " =?ISO-8859-1?B?SGVsbG8=?= =?ISO-8859-1?B?IFdvcmxk?=\r\n",
        QStringLiteral("Hello World"));
    row("B word without padding", "=?UTF-8?B?w6Q?=", QStringLiteral("\u00E4"));
    row("lower-case encoding letter", "=?utf-8?b?w6Q=?=", QStringLiteral("\u00E4"));
    row("Q word: underscore and hex",
        "=?UTF-8?Q?Caf=C3=A9_au_lait?=", QStringLiteral("Caf\u00E9 au lait"));
    // A fold is CR LF followed by a tab or a blank. Between two encoded words it vanishes like a
    // plain blank.
    row("folded words are joined",
        "=?UTF-8?Q?a?=\r\n\t=?UTF-8?Q?b?=\r\n =?UTF-8?Q?c?=", QStringLiteral("abc"));
    row("words next to each other", "=?UTF-8?Q?a?==?UTF-8?Q?b?=", QStringLiteral("ab"));
    // Blanks are dropped only between two encoded words. In the plain text between them, both
    // blanks after 'and' stay.
    row("text between words keeps its blanks",
        "=?UTF-8?Q?a?= and  =?UTF-8?Q?b?=", QStringLiteral("a and  b"));
    row("plain text around a word", "Re: =?UTF-8?Q?=C3=A4?= ok", QStringLiteral("Re: \u00E4 ok"));
    row("mixed charsets", "=?ISO-8859-1?Q?=E4?= =?windows-1251?B?z/Do4uXy?=",
        QStringLiteral("\u00E4\u041F\u0440\u0438\u0432\u0435\u0442"));
    row("charset alias", "=?latin1?Q?=FC?=", QStringLiteral("\u00FC"));
    row("language suffix", "=?UTF-8*en?Q?hi?=", QStringLiteral("hi"));
    row("empty word", "x =?UTF-8?Q?\?= y", QStringLiteral("x  y"));
    // A word that cannot be decoded, because of its charset, encoding letter, base64, hex or a
    // missing '?=', is kept exactly as written.
    row("unknown charset stays",
        "=?x-no-such-charset?Q?abc?=", QStringLiteral("=?x-no-such-charset?Q?abc?="));
    row("unknown encoding stays", "=?UTF-8?X?abc?=", QStringLiteral("=?UTF-8?X?abc?="));
    row("broken base64 stays", "=?UTF-8?B?w6Q*?=", QStringLiteral("=?UTF-8?B?w6Q*?="));
    row("broken hex stays", "=?UTF-8?Q?a=ZZ?=", QStringLiteral("=?UTF-8?Q?a=ZZ?="));
    row("unfinished word stays", "=?UTF-8?Q?abc", QStringLiteral("=?UTF-8?Q?abc"));
    // Because the middle word stays as text, the blanks on both sides of it no longer lie between
    // two decoded words, so they are kept.
    row("an invalid word keeps the blanks around it",
        "=?UTF-8?Q?a?= =?bogus?Q?b?= =?UTF-8?Q?c?=", QStringLiteral("a =?bogus?Q?b?= c"));
    row("display name in quotes", "\"=?UTF-8?Q?J=C3=B6rg?=\" <j@example.com>",
        QStringLiteral("\"J\u00F6rg\" <j@example.com>"));
    // The literal is split so that the hex escape \x9F does not run on into the following 'e',
    // which is itself a hex digit.
    row("8-bit UTF-8 outside words",
        "Gr\xC3\xBC\xC3\x9F"
        "e =?UTF-8?Q?=C3=A4?=",
        QStringLiteral("Gr\u00FC\u00DFe \u00E4"));
}

void TestEml::encodedWords()
{
    QFETCH(QByteArray, raw);
    QFETCH(QString, expected);
    QCOMPARE(decodeHeaderValue(raw), expected);
}

void TestEml::attachmentsAreNeverRead()
{
    // Every attachment holds the word; only the inline body and the headers count.
    const QByteArray eml = crlf("Subject: report\n"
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
    // Four parts are left out: the one with a name parameter, the one marked attachment, the
    // forwarded message/rfc822 and the application/octet-stream one. The part with an inline
    // disposition and a filename is still read.
    const QString text = ConvertEmlToString(file(eml));
    QVERIFY2(!text.contains(QLatin1String("zebra")), qPrintable(text));
    // The kept bodies come first, in order, each followed by an empty line, and the headers follow
    // them.
    QVERIFY(text.startsWith(QLatin1String("see attached\r\n\r\nshown inline\r\n\r\n")));
    QVERIFY(text.contains(QLatin1String("Subject: report\r\n")));
}

void TestEml::endlessNestingEnds()
{
    // The part that declares boundary b(i) is opened by the line --b(i-1), so each part starts the
    // next level. 3000 levels end in a text/plain part.
    QByteArray eml = "Subject: deep\r\nContent-Type: multipart/mixed; boundary=b0\r\n\r\n";
    const int levels = 3000;
    for (int i = 1; i <= levels; ++i)
        eml += "--b" + QByteArray::number(i - 1) + "\r\nContent-Type: multipart/mixed; boundary=b" +
               QByteArray::number(i) + "\r\n\r\n";
    eml += "--b" + QByteArray::number(levels) + "\r\nContent-Type: text/plain\r\n\r\ndeepest\r\n";
    // The conversion must return at all on 3000 nested multiparts, and the top-level headers must
    // still appear in its text.
    const QString text = ConvertEmlToString(file(eml));
    QVERIFY(text.contains(QLatin1String("Subject: deep\r\n")));
    QVERIFY(!text.contains(QLatin1String("deepest"))); // beyond the depth that is followed
}

void TestEml::missingFileIsAnError()
{
    // A path that does not exist throws TarvolinError instead of giving empty text.
    QVERIFY_THROWS_EXCEPTION(TarvolinError,
                             ConvertEmlToString(m_dir.filePath(QStringLiteral("none.eml"))));
}

QTEST_GUILESS_MAIN(TestEml)
#include "tst_eml.moc"
