// File-name filters: mask syntax, pattern splitting, substring mode, size texts.

#include "search/filemasks.h"
#include "search/sizelimit.h"

#include <QTest>

class TestFileMasks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void masks_data();
    void masks();
    void invalidMasks_data();
    void invalidMasks();
    void splitting_data();
    void splitting();
    void substring_data();
    void substring();
    void sizeTexts_data();
    void sizeTexts();
};

// Each row is checked through both MatchesFilterMasks and FileNameFilter in mask mode. A filter
// may hold several patterns, and a name matches when any one of them matches the whole name.
void TestFileMasks::masks_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("*.* needs a dot") << "*.*" << "README" << false;
    QTest::newRow("*.* with dot") << "*.*" << "a.b" << true;
    QTest::newRow("* matches all") << "*" << "README" << true;
    // ASCII letters match without regard to case, but non-ASCII letters do not, as the 'ä*' rows
    // show.
    QTest::newRow("ascii case folded") << "*.TXT" << "notes.txt" << true;
    QTest::newRow("whole name") << "*.doc" << "a.docx" << false;
    // A set that starts with '!' excludes its range. Case folding also applies inside the set, so
    // 'Beta.txt' is excluded by a-c.
    QTest::newRow("negated set a") << "[!a-c]*" << "alpha.txt" << false;
    QTest::newRow("negated set B") << "[!a-c]*" << "Beta.txt" << false;
    QTest::newRow("negated set d") << "[!a-c]*" << "delta.txt" << true;
    QTest::newRow("set range") << "file[0-9].log" << "file7.log" << true;
    QTest::newRow("set range miss") << "file[0-9].log" << "filex.log" << false;
    QTest::newRow("question one char") << "a?c" << "abc" << true;
    QTest::newRow("question not zero") << "a?c" << "ac" << false;
    QTest::newRow("star question = star") << "a*?" << "a" << true;
    QTest::newRow("star question question") << "*??.txt" << ".txt" << true;
    // The first '*ab' must not settle on the first 'ab'. The match has to try again so that the
    // final 'ab' lines up with the end of the name.
    QTest::newRow("backtracking") << "*ab*ab" << "xabyab" << true;
    QTest::newRow("non-ascii not folded") << "ä*" << "Äpfel" << false;
    QTest::newRow("non-ascii exact") << "ä*" << "äpfel" << true;
    QTest::newRow("second pattern") << "*.txt;*.doc" << "x.doc" << true;
    QTest::newRow("blank separates") << "*.txt *.doc" << "x.doc" << true;
    // An unquoted blank splits the filter, so 'my file.txt' is the two patterns 'my' and
    // 'file.txt'. Only quotes keep it as one pattern.
    QTest::newRow("unquoted blank: two patterns") << "my file.txt" << "my file.txt" << false;
    QTest::newRow("unquoted blank: first part") << "my file.txt" << "my" << true;
    QTest::newRow("quoted blank") << "\"my file.txt\"" << "my file.txt" << true;
    // An empty filter matches nothing in mask mode, while in substring mode it passes every name.
    QTest::newRow("empty filter") << "" << "a" << false;
    QTest::newRow("dash at set end") << "[a-]x" << "-x" << true;
}

void TestFileMasks::masks()
{
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(MatchesFilterMasks(name, filter), matches);
    QCOMPARE(FileNameFilter(filter, false).matches(name), matches);
}

void TestFileMasks::invalidMasks_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("message");
    // The number in parentheses is a 1-based position. It is one past the end for the unclosed
    // '[abc' (5), the ']' of the empty set (3) and the leading '-' (2).
    QTest::newRow("unclosed set") << "[abc" << "'[abc' is an invalid mask at (5)";
    QTest::newRow("empty set") << "a[]" << "'a[]' is an invalid mask at (3)";
    QTest::newRow("dash first") << "[-a]" << "'[-a]' is an invalid mask at (2)";
    // 31 stars are rejected. With 31 '*x' pairs (62 characters) and with 30 pairs plus a final
    // star (61 characters), the reported position is 62 in both rows.
    QString many;
    for (int i = 0; i < 31; ++i)
        many += QStringLiteral("*x");
    QTest::newRow("31 after star") << many << QStringLiteral("'%1' is an invalid mask at (62)").arg(many);
    QString thirtyAndEnd;
    for (int i = 0; i < 30; ++i)
        thirtyAndEnd += QStringLiteral("*x");
    thirtyAndEnd += u'*';
    QTest::newRow("star at end counts") << thirtyAndEnd
                                        << QStringLiteral("'%1' is an invalid mask at (62)").arg(thirtyAndEnd);
}

void TestFileMasks::invalidMasks()
{
    QFETCH(QString, mask);
    QFETCH(QString, message);
    // The message is compared exactly, so both its wording and its position are part of what the
    // filter must keep.
    try {
        MatchesFilterMasks(QStringLiteral("name"), mask);
        QFAIL("no error");
    } catch (const TarvolinError &e) {
        QCOMPARE(e.message(), message);
    }
    // A valid first pattern does not hide an invalid later one.
    QVERIFY_THROWS_EXCEPTION(TarvolinError, FileNameFilter(QStringLiteral("* ") + mask, false));
}

void TestFileMasks::splitting_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("patterns");
    const QStringList two{QStringLiteral("*.txt"), QStringLiteral("*.doc")};
    QTest::newRow("semicolon blank") << "*.txt; *.doc" << two;
    QTest::newRow("blank") << "*.txt *.doc" << two;
    QTest::newRow("semicolon") << "*.txt;*.doc" << two;
    QTest::newRow("leading blanks and tab") << "  \t*.txt ;  *.doc" << two;
    // A trailing separator yields an empty last pattern, yet an empty filter yields no patterns at
    // all.
    QTest::newRow("trailing semicolon") << "*.txt;" << QStringList{"*.txt", ""};
    QTest::newRow("quoted with semicolon") << "\"a;b c\" d" << QStringList{"a;b c", "d"};
    // Inside quotes, a doubled quote stands for one quote character, and ';' and blanks are plain
    // text.
    QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\"" << QStringList{"say \"hi\""};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestFileMasks::splitting()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, patterns);
    QCOMPARE(splitFilterPatterns(filter), patterns);
}

void TestFileMasks::substring_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    // Substring mode compares with case and treats '*' as a literal character.
    QTest::newRow("contained") << "txt" << "mytxtfile.doc" << true;
    QTest::newRow("case differs") << "txt" << "MYTXT.doc" << false;
    QTest::newRow("star literal") << "*.txt" << "a.txt" << false;
    QTest::newRow("star literal present") << "*.txt" << "x*.txt" << true;
    QTest::newRow("empty passes") << "" << "anything" << true;
}

void TestFileMasks::substring()
{
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(FileNameFilter(filter, true).matches(name), matches);
    // NameContains is skipped for the empty filter, which only FileNameFilter is expected to pass.
    if (!filter.isEmpty())
        QCOMPARE(NameContains(name, filter, true), matches);
}

void TestFileMasks::sizeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    // parseSizeLimit returns 0 for text it rejects: trailing blanks, letters, a lone sign, the
    // empty string and values past the qint64 maximum. Leading blanks and a sign are accepted.
    QTest::newRow("decimal") << "1000" << qint64(1000);
    QTest::newRow("leading blanks") << "  1000" << qint64(1000);
    QTest::newRow("trailing blank") << "1000 " << qint64(0);
    QTest::newRow("letters") << "abc" << qint64(0);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("negative") << "-5" << qint64(-5);
    QTest::newRow("plus") << "+7" << qint64(7);
    // Both '$' and '0x' start a hex number: 3E8 is 3*256 + 14*16 + 8 = 1000.
    QTest::newRow("dollar hex") << "$3E8" << qint64(1000);
    QTest::newRow("0x hex") << "0x3e8" << qint64(1000);
    QTest::newRow("max") << "9223372036854775807" << qint64(9223372036854775807LL);
    // One past the qint64 maximum overflows, and overflow gives 0 rather than a wrapped value.
    QTest::newRow("overflow") << "9223372036854775808" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("sign only") << "-" << qint64(0);
}

void TestFileMasks::sizeTexts()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(parseSizeLimit(text), value);
}

QTEST_APPLESS_MAIN(TestFileMasks)
#include "tst_filemasks.moc"
