// The substring test for decoded document texts.

#include "search/textcontains.h"

#include <QTest>

// Each data row gives a text, a wanted string, whether case matters, and whether TextContains
// should report a match.
class TestTextContains : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cases_data();
    void cases();
    void acrossWindows();
};

void TestTextContains::cases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("found");
    QTest::newRow("folded") << "xxABCxx" << "abc" << false << true;
    QTest::newRow("case-sensitive") << "xxABCxx" << "abc" << true << false;
    // With case ignored, only ASCII letters are folded: the umlaut and Cyrillic rows pair upper
    // and lower forms that must stay unmatched.
    QTest::newRow("umlaut kept") << "\u00c4" << "\u00e4" << false << false;
    QTest::newRow("cyrillic kept") << "\u0416" << "\u0436" << false << false;
    // An empty wanted string reports no match, even though every text trivially contains it.
    QTest::newRow("empty wanted") << "abc" << "" << false << false;
    QTest::newRow("empty text") << "" << "a" << false << false;
    // CR and LF are compared as plain characters, while the letters around them are still folded.
    QTest::newRow("line breaks") << "a\r\nB" << "A\r\nb" << false << true;
}

void TestTextContains::cases()
{
    QFETCH(QString, text);
    QFETCH(QString, wanted);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, found);
    QCOMPARE(TextContains(text, wanted, caseSensitive), found);
}

void TestTextContains::acrossWindows()
{
    // Matches placed on and around the 64 Ki-unit window edges.
    for (qsizetype at : {qsizetype(0), qsizetype(65536 - 3), qsizetype(65536), qsizetype(2 * 65536 - 1),
                         qsizetype(3 * 65536 - 6)}) {
        // The text spans three 65536-unit windows. The needle straddles the first edge at 65536 -
        // 3, starts on it at 65536, straddles the second at 2 * 65536 - 1, and ends at the last
        // unit at 3 * 65536 - 6.
        QString text(3 * 65536, u'x');
        text.replace(at, 6, QStringLiteral("NeEdLe"));
        QVERIFY2(TextContains(text, QStringLiteral("needle"), false), qPrintable(QString::number(at)));
        // "needlf" differs only in its last letter, so a partial match cut at a window edge must
        // not count.
        QVERIFY(!TextContains(text, QStringLiteral("needlf"), false));
    }
}

QTEST_APPLESS_MAIN(TestTextContains)
#include "tst_textcontains.moc"
