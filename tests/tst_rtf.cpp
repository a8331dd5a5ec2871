/*
 * Tests the RTF reader. ConvertRtfToString takes a file path and returns plain text, while
 * ReadRtfBytes decodes bytes in memory and also reports whether the document wraps HTML. Each data
 * row is written to a new numbered file in a temporary directory that lives as long as the test
 * object, then converted and compared. Error rows expect a TarvolinError whose message contains a
 * given phrase. Paragraph, line and table-row ends all come out as "\r\n".
 */
#include "common/tarvolinerror.h"
#include "extract/rtfdecoder.h"
#include "support/tempfiles.h"

#include <QTemporaryDir>
#include <QTest>

class TestRtf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every file() call writes into m_dir, so the run stops here if the directory could not be
    // made.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void plainText_data();
    void plainText();
    void savedByLibreOffice();
    void errors_data();
    void errors();
    void missingFileIsAnError();
    void bytesWithWrappedHtml_data();
    void bytesWithWrappedHtml();

private:
    // The counter is incremented before formatting, giving f1.rtf, f2.rtf and so on. Each call
    // gets a new name, so no row reads another row's file.
    QString file(const QByteArray &bytes)
    {
        return writeFile(m_dir, QStringLiteral("f%1.rtf").arg(++m_count), bytes);
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

// Tables turn \cell into a tab and \row into a line break. Every listed destination is dropped,
// including an object's \result, while a field keeps only its \fldrslt, even when that nests
// formatting groups. \- disappears, \_ becomes '-' and \~ becomes U+00A0.
void TestRtf::plainText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("paragraphs, empty paragraph, no break after the last")
        << QByteArray("{\\rtf1\\ansi One\\par\n\\par Two\\par\r\n}")
        << QStringLiteral("One\r\n\r\nTwo");
    QTest::newRow("line break, tabs, spaces ending words")
        << QByteArray("{\\rtf1 a\\line b\\tab c\td\\par e}") << QStringLiteral("a\r\nb\tc\td\r\ne");
    QTest::newRow("tables: cells by tabs, rows by line breaks")
        << QByteArray("{\\rtf1 before\\par\\trowd\\cellx100\\cellx200\\intbl a\\cell b\\cell\\row"
                      "\\trowd\\intbl c\\cell d\\cell\\row\\pard after\\par}")
        << QStringLiteral("before\r\na\tb\r\nc\td\r\nafter");
    QTest::newRow("skipped destinations")
        << QByteArray(
               "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
               "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}{\\*\\generator G;}"
               "{\\header hd}{\\footer ft}{\\pict\\pngblip 89504e47}{\\*\\unknownthing xx}"
               "{\\listtext 1.\\tab}{\\pntext *}{\\footnote note}"
               "{\\object{\\*\\objdata 0102}{\\result res}}visible\\par}")
        << QStringLiteral("visible");
    QTest::newRow("fields show their result")
        << QByteArray("{\\rtf1 Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} of "
                      "{\\field{\\fldinst NUMPAGES}"
                      "{\\fldrslt{\\b 9}}}}")
        << QStringLiteral("Page 7 of 9");
    QTest::newRow("escapes and special characters")
        << QByteArray("{\\rtf1 \\{x\\}\\\\ a\\~b c\\-d e\\_f\\emdash\\endash\\lquote "
                      "q\\rquote\\ldblquote\\rdblquote\\bullet}")
        << QStringLiteral("{x}\\ a\u00A0b cd e-f\u2014\u2013\u2018q\u2019\u201C\u201D\u2022");
    QTest::newRow("hex escapes in the document code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}")
        << QStringLiteral("caf\u00E9 \u20AC");
    QTest::newRow("Cyrillic document code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}")
        << QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442");
    // \'hh bytes use the code page of the current font's \fcharset, and \plain returns to the
    // default font \f0.
    QTest::newRow("code page of the font's character set")
        << QByteArray(
               "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset161 Greek;}"
               "{\\f2\\fcharset238 EE;}}\\'e9{\\f1 \\'e1\\'e2}\\f2\\'e8\\plain\\'e9}")
        << QStringLiteral("\u00E9\u03B1\u03B2\u010D\u00E9");
    QTest::newRow("double-byte code page with literal trail byte")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'83e!}")
        << QStringLiteral("\u3042\u30C6!");
    QTest::newRow("unicode escapes and their stand-ins")
        << QByteArray("{\\rtf1 a\\u8364?b\\uc2\\u946\\'e2\\'e2c{\\uc0\\u233}\\uc1 "
                      "d\\u-4064?e\\u55357?\\u56832?}")
        << QStringLiteral("a\u20ACb\u03B2c\u00E9d\uF020e\U0001F600");
    // The closing brace ends the group before any fallback is read, so "xyz" is kept.
    QTest::newRow("stand-in skipping ends with the group")
        << QByteArray("{\\rtf1\\uc3{\\u1071}xyz}") << QStringLiteral("\u042Fxyz");
    // \binN skips N raw bytes even when they look like braces or control words. After "\bin6 " the
    // six bytes "}{\}\x" are skipped, and the next '}' closes the blob group.
    QTest::newRow("binary data is skipped")
        << QByteArray("{\\rtf1 a{\\*\\blob\\bin6 }{\\}\\x}b\\bin3 XYZc}") << QStringLiteral("abc");
    // An incomplete \' escape does not swallow the following brace, so groups still close
    // correctly.
    QTest::newRow("broken hex escape keeps the group structure")
        << QByteArray("{\\rtf1 a{\\b b\\'}c\\'4}") << QStringLiteral("abc");
    QTest::newRow("text after the closing brace is ignored")
        << QByteArray("{\\rtf1 in}}} out") << QStringLiteral("in");
    QTest::newRow("missing closing braces are tolerated")
        << QByteArray("{\\rtf1 open {\\b bold") << QStringLiteral("open bold");
    QTest::newRow("UTF-8 mark and blanks before the header")
        << QByteArray("\xEF\xBB\xBF \r\n{\\rtf1 x}") << QStringLiteral("x");
}

void TestRtf::plainText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(ConvertRtfToString(file(rtf)), expected);
}

void TestRtf::savedByLibreOffice()
{
    // Made from lists-table-fields.fodt by LibreOffice Writer: list numbers and
    // bullets are drawn by the reader, not kept as text, so they do not show.
    const QString text =
        ConvertRtfToString(QStringLiteral(TARVOLIN_TEST_DATA "/decoders/lists-table-fields.rtf"));
    const QString expected =
        QStringLiteral("First paragraph with alpha\ttabbed.\r\n"
                       "\r\n"
                       "Second paragraph\r\nafter a line break.\r\n"
                       "Apple\r\nBanana\r\nInner one\r\nInner two\r\nCherry\r\n"
                       "Bullet one\r\nBullet two\r\n"
                       "merged\tc3\r\n"
                       "d1\td2\td3\r\n"
                       "\te2\te3\r\n"
                       "Page field: 1 end. Date 3/4/21 done. Author Zed Quill ok.\r\n"
                       "Noted word after note.");
    QCOMPARE(text, expected);
}

void TestRtf::errors_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("messagePart");

    QTest::newRow("plain text") << QByteArray("Hello, not RTF")
                                << QStringLiteral("not an RTF document");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("not an RTF document");
    // 200000 unclosed groups must end in an error naming the nesting, not in text.
    QTest::newRow("endless nesting")
        << "{\\rtf1 " + QByteArray(200000, '{') << QStringLiteral("nests groups");
}

void TestRtf::errors()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, messagePart);
    try {
        const QString text = ConvertRtfToString(file(rtf));
        // QFAIL returns from the test, so the catch runs only when the call throws. The first 80
        // characters of the unexpected text go into the failure message.
        QFAIL(qPrintable(QStringLiteral("no error, text \"%1\"").arg(text.left(80))));
    } catch (const TarvolinError &e) {
        QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
    }
}

void TestRtf::missingFileIsAnError()
{
    QVERIFY_THROWS_EXCEPTION(TarvolinError,
                             ConvertRtfToString(m_dir.filePath(QStringLiteral("none.rtf"))));
}

void TestRtf::bytesWithWrappedHtml_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("html");

    // The way mail programs wrap HTML: tags in \*\htmltag groups, RTF-only parts
    // between \htmlrtf and \htmlrtf0, the HTML's text in between.
    const QByteArray wrapped =
        "{\\rtf1\\ansi\\ansicpg1251\\fromhtml1 \\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
        "{\\*\\htmltag19 <html>}{\\*\\htmltag2 \\par }{\\*\\htmltag64 <p class=\"x\">}"
        "\\htmlrtf {\\htmlrtf0 A &amp; \\'cf\\htmlrtf\\par}\\htmlrtf0\r\n"
        "\\htmlrtf \\par\r\n\\htmlrtf0 {\\*\\htmltag72 </p>}{\\*\\htmltag27 </html>}}";
    QTest::newRow("HTML wrapped in RTF")
        << wrapped << QStringLiteral("<html>\r\n<p class=\"x\">A &amp; \u041F</p></html>") << true;
    QTest::newRow("ordinary RTF") << QByteArray("{\\rtf1\\ansi a\\par b\\par}")
                                  << QStringLiteral("a\r\nb") << false;
    // With \fromhtml0 the htmltag group is skipped like any other \* destination.
    QTest::newRow("\\fromhtml0 is no wrapped HTML")
        << QByteArray("{\\rtf1\\ansi\\fromhtml0 {\\*\\htmltag1 <p>}x}") << QStringLiteral("x")
        << false;
}

void TestRtf::bytesWithWrappedHtml()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QFETCH(bool, html);
    const RtfText text = ReadRtfBytes(rtf);
    QCOMPARE(text.text, expected);
    QCOMPARE(text.html, html);
    // For ordinary RTF the file path must give the same text as the in-memory reader.
    if (!html)
        QCOMPARE(ConvertRtfToString(file(rtf)), expected);
}

QTEST_GUILESS_MAIN(TestRtf)
#include "tst_rtf.moc"
