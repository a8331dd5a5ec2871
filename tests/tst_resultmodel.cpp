/*
 * Unit tests for ResultModel and the free functions it uses: display-name building, item-count
 * text, full-name comparison, header-click sorting, the file-column sort order, selection across
 * sorts, batched row insertion and on-demand icon fetching. Each test builds its own model from
 * records made by the local record() helper. It then drives the model through the calls a view
 * would make (appendRecords, columnClicked, sortBy, setShowIcons, data). Results are checked
 * either as the record order from namesOf() or as the values returned for a role. A counting icon
 * source logs every path the model asks about, so tests can tell when icons are fetched.
 */
#include "results/displayname.h"
#include "results/resultmodel.h"
#include "results/resultsort.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLocale>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

// Fills only the fields the tests read. FName is the text after the last '/', so "/d/a.txt" gives
// "a.txt"; with no slash, lastIndexOf gives -1 and mid(0) keeps the whole string. A zero dateKey
// leaves FDate empty.
TMyRecord record(const QString &fullName, qint64 size = 0, qint64 dateKey = 0)
{
    TMyRecord r;
    r.FFullName = fullName;
    r.FName = fullName.mid(fullName.lastIndexOf(u'/') + 1);
    r.FSize = size;
    r.FDateKey = dateKey;
    r.FDate = dateKey ? QString::number(dateKey) : QString();
    return r;
}

// Returns short names in the model's current record order, so a sort can be compared as a plain
// list.
QStringList namesOf(const ResultModel &model)
{
    QStringList names;
    for (const TMyRecord &r : model.records())
        names.append(r.FName);
    return names;
}

// Counts what the view asks of the icon source.
class CountingIconSource : public FileIconSource
{
public:
    // Logs each request, duplicates included, so tests can count fetches. Paths ending in ".gone"
    // get a default Icon, which the model treats as missing. Any other path gets a red 16x16
    // pixmap keyed by the text after its last dot, so "/a.txt" and "/b.txt" share the key "txt".
    Icon iconFor(const QString &path) override
    {
        asked.append(path);
        if (path.endsWith(QLatin1String(".gone")))
            return {};
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        return {path.section(u'.', -1), QIcon(pixmap)}; // one picture per extension
    }
    QStringList asked;
};

} // namespace

class TestResultModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayName_data();
    void displayName();
    void countText_data();
    void countText();
    void rowTexts();
    void compareFullNames_data();
    void compareFullNames();
    void headerClicks_data();
    void headerClicks();
    void fileSortMatchesComparison_data();
    void fileSortMatchesComparison();
    void newSearchKeepsDirection();
    void fileSortIgnoresHiddenPath();
    void selectionFollowsRecords();
    void batchIsOneInsertion();
    void iconsOnlyForDrawnRowsAndOncePerRecord();
    void missingIconIsAskedAgain();
};

// Hiding the extension cuts at the last dot of the file name only, never in the folder
// ("/x.y/readme" is unchanged). Only the final extension goes: "/a.tar.gz" gives "a.tar". A name
// that starts with its only dot, such as ".profile", vanishes entirely. A trailing dot alone is
// dropped, so "name." gives "name".
void TestResultModel::displayName_data()
{
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<bool>("hidePath");
    QTest::addColumn<bool>("hideExtension");
    QTest::addColumn<QString>("expected");
    const QString report = QStringLiteral("/data/report.final.txt");
    QTest::newRow("both") << report << true << true << QStringLiteral("report.final");
    QTest::newRow("extension only")
        << report << false << true << QStringLiteral("/data/report.final");
    QTest::newRow("path only") << report << true << false << QStringLiteral("report.final.txt");
    QTest::newRow("neither") << report << false << false << report;
    QTest::newRow("dot file, both")
        << QStringLiteral("/data/.profile") << true << true << QString();
    QTest::newRow("dot file, extension")
        << QStringLiteral("/data/.profile") << false << true << QStringLiteral("/data/");
    QTest::newRow("two extensions")
        << QStringLiteral("/a.tar.gz") << true << true << QStringLiteral("a.tar");
    QTest::newRow("dot in folder only")
        << QStringLiteral("/x.y/readme") << false << true << QStringLiteral("/x.y/readme");
    QTest::newRow("trailing dot") << QStringLiteral("/d/name.") << true << true
                                  << QStringLiteral("name");
}

// Checks that the free function and the model's FileColumn text agree. The flags are set after
// appending, so the model must use the current flags when the text is read, not the flags in force
// at insertion.
void TestResultModel::displayName()
{
    QFETCH(QString, fullName);
    QFETCH(bool, hidePath);
    QFETCH(bool, hideExtension);
    QFETCH(QString, expected);
    QCOMPARE(DisplayName(record(fullName), hidePath, hideExtension), expected);

    ResultModel model;
    model.appendRecords({record(fullName)});
    model.setHidePath(hidePath);
    model.setHideExtension(hideExtension);
    QCOMPARE(model.index(0, FileColumn).data().toString(), expected);
}

// Only exactly 1 takes the singular; 0 is plural. The group separator is read from the system
// locale at run time, so 1234 expects "1" + sep + "234 items" on any machine.
void TestResultModel::countText_data()
{
    const QString sep = QLocale::system().groupSeparator();
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << qint64(0) << QStringLiteral("0 items");
    QTest::newRow("one") << qint64(1) << QStringLiteral("1 item");
    QTest::newRow("two") << qint64(2) << QStringLiteral("2 items");
    QTest::newRow("thousand") << qint64(1000) << u'1' + sep + QStringLiteral("000 items");
    QTest::newRow("1234") << qint64(1234) << u'1' + sep + QStringLiteral("234 items");
}

void TestResultModel::countText()
{
    QFETCH(qint64, count);
    QFETCH(QString, expected);
    QCOMPARE(itemCountText(count), expected);
}

// Size text uses the locale's grouping, so 1234567 becomes three groups, while -1 is shown raw.
// The Date column shows FDate verbatim, not text built from FDateKey. Name alignment is tested
// with & because other alignment bits may be set alongside AlignLeft.
void TestResultModel::rowTexts()
{
    const QString sep = QLocale::system().groupSeparator();
    ResultModel model;
    TMyRecord r = record(QStringLiteral("/d/a.txt"), 1234567);
    r.FDate = QStringLiteral("2024-05-01 10:00");
    model.appendRecords({r, record(QStringLiteral("/d/b.txt"), -1)});
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Filename"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Date Modified"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Size (bytes)"));
    QCOMPARE(model.index(0, DateColumn).data().toString(), QStringLiteral("2024-05-01 10:00"));
    QCOMPARE(model.index(0, SizeColumn).data().toString(),
             u'1' + sep + QStringLiteral("234") + sep + QStringLiteral("567"));
    QCOMPARE(model.index(1, SizeColumn).data().toString(), QStringLiteral("-1"));
    QCOMPARE(model.index(0, SizeColumn).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignCenter);
    QCOMPARE(model.index(0, DateColumn).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignCenter);
    QVERIFY(model.index(0, FileColumn).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
            Qt::AlignLeft);
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
}

// Only ASCII letters fold case: "Äb" and "äb" differ, with 'Ä' (U+00C4) below 'ä' (U+00E4). '_'
// sorts after letters even though its code 0x5F is below 'a' at 0x61. In "/Data/x" vs "/datb/x"
// the case difference is ignored and 'a' < 'b' at index 4 decides. Non-ASCII compares by UTF-16
// code unit, so 'z' (0x7A) comes before 'é' (0xE9).
void TestResultModel::compareFullNames_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("sign");
    QTest::newRow("ascii case folded") << QStringLiteral("readme") << QStringLiteral("README") << 0;
    QTest::newRow("accented case kept") << QStringLiteral("Äb") << QStringLiteral("äb") << -1;
    QTest::newRow("prefix first") << QStringLiteral("/a/b") << QStringLiteral("/a/bc") << -1;
    QTest::newRow("letters before underscore") << QStringLiteral("_x") << QStringLiteral("ax") << 1;
    QTest::newRow("difference after fold")
        << QStringLiteral("/Data/x") << QStringLiteral("/datb/x") << -1;
    QTest::newRow("code unit order") << QStringLiteral("z") << QStringLiteral("é") << -1;
    QTest::newRow("equal") << QStringLiteral("/same") << QStringLiteral("/same") << 0;
}

// Only the sign matters: (c > 0) - (c < 0) maps any result to -1, 0 or 1. The swapped call must
// give the opposite sign, so every row also checks antisymmetry.
void TestResultModel::compareFullNames()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, sign);
    const int c = ::compareFullNames(left, right);
    QCOMPARE((c > 0) - (c < 0), sign);
    const int r = ::compareFullNames(right, left);
    QCOMPARE((r > 0) - (r < 0), -sign);
}

// A fresh model already counts column 0 as sorted ascending, so the first Filename click flips it
// to descending. A click on any other column sorts ascending, and a repeat click on the same
// column flips the direction. Filename order "A b c" shows ASCII case folding.
void TestResultModel::headerClicks_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("expected"); // names after the last click
    QTest::addColumn<bool>("descending");
    // b.txt: large and old; c.txt: small and new; A.txt: middle.
    QTest::newRow("filename first: Z to A") << QList<int>{0} << QStringLiteral("c b A") << true;
    QTest::newRow("filename twice") << QList<int>{0, 0} << QStringLiteral("A b c") << false;
    QTest::newRow("size first: ascending") << QList<int>{2} << QStringLiteral("c A b") << false;
    QTest::newRow("size twice: largest first")
        << QList<int>{2, 2} << QStringLiteral("b A c") << true;
    QTest::newRow("date first: oldest first") << QList<int>{1} << QStringLiteral("b A c") << false;
    QTest::newRow("date twice") << QList<int>{1, 1} << QStringLiteral("c A b") << true;
    QTest::newRow("another column: ascending")
        << QList<int>{2, 2, 0} << QStringLiteral("A b c") << false;
}

void TestResultModel::headerClicks()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QString, expected);
    QFETCH(bool, descending);
    ResultModel model;
    model.appendRecords({record(QStringLiteral("/d/A.txt"), 50, 2000),
                         record(QStringLiteral("/d/b.txt"), 900, 1000),
                         record(QStringLiteral("/d/c.txt"), 7, 3000)});
    // The three records differ in name, size and date, and each key gives a different order, so
    // any wrong column shows up.
    for (int column : clicks)
        model.columnClicked(column);
    // ".txt" is stripped so the names match the compact expected strings.
    QCOMPARE(namesOf(model).join(u' ').remove(QStringLiteral(".txt")), expected);
    QCOMPARE(model.descending(), descending);
    QCOMPARE(model.sortedColumn(), clicks.last());
}

void TestResultModel::fileSortMatchesComparison_data()
{
    QTest::addColumn<bool>("descending");
    QTest::newRow("ascending") << false;
    QTest::newRow("descending") << true;
}

void TestResultModel::fileSortMatchesComparison()
{
    // Names from a small alphabet with long shared beginnings: prefixes of
    // each other, equal texts, texts equal but for ASCII case, lengths around
    // the sort's eight-unit steps.
    QFETCH(bool, descending);
    // A fixed seed makes every run produce the same 3000 names, so a failure repeats exactly.
    QRandomGenerator random(99);
    const QString alphabet = QStringLiteral("aAbB/_\u00e9\u00c9");
    const QString stem = QStringLiteral("/srv/shared/");
    std::vector<TMyRecord> records;
    for (int i = 0; i < 3000; ++i) {
        // bounded(4) is nonzero three times in four, so most names share the stem and differ only
        // late.
        QString name = random.bounded(4) ? stem : QString();
        // Lengths run from 0 to 25. A zero length without the stem yields empty names, which
        // supplies many duplicates.
        const int length = int(random.bounded(26));
        for (int c = 0; c < length; ++c)
            name += alphabet.at(random.bounded(alphabet.size()));
        records.push_back(record(name));
    }
    std::vector<quint32> expected(records.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = quint32(i);
    // stable_sort over the identity permutation keeps equal names in input order. The comparator
    // is strict in both directions, so sortOrder must also be stable when descending.
    std::stable_sort(expected.begin(), expected.end(), [&](quint32 l, quint32 r) {
        const int c = ::compareFullNames(records[l].FFullName, records[r].FFullName);
        return descending ? c > 0 : c < 0;
    });
    // sortOrder returns the index permutation itself, compared element by element.
    QCOMPARE(sortOrder(records, FileColumn, descending), expected);
}

void TestResultModel::newSearchKeepsDirection()
{
    ResultModel model;
    model.appendRecords({record(QStringLiteral("/a"), 2), record(QStringLiteral("/b"), 1)});
    model.columnClicked(SizeColumn);
    model.columnClicked(SizeColumn); // descending now
    // A new search: the list is emptied and the sort column goes back to 0,
    // the direction stays; the next click on Filename turns it.
    model.clear();
    // Only the column is reset; the descending flag set above survives, so the next click flips it
    // back to ascending.
    model.setSortedColumn(FileColumn);
    model.appendRecords({record(QStringLiteral("/b")), record(QStringLiteral("/a"))});
    model.columnClicked(FileColumn);
    QCOMPARE(namesOf(model), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QVERIFY(!model.descending());
}

// Sorting keys on FFullName even while only names show. "/a/b.txt" < "/a/z.txt" < "/z/a.txt", so
// the visible order is b, z, a rather than a, b, z. sortBy takes an explicit direction instead of
// toggling.
void TestResultModel::fileSortIgnoresHiddenPath()
{
    ResultModel model;
    model.setHidePath(true);
    model.appendRecords({record(QStringLiteral("/z/a.txt")), record(QStringLiteral("/a/z.txt")),
                         record(QStringLiteral("/a/b.txt"))});
    model.sortBy(FileColumn, false);
    QCOMPARE(namesOf(model), (QStringList{QStringLiteral("b.txt"), QStringLiteral("z.txt"),
                                          QStringLiteral("a.txt")}));
}

// "/c" is selected at row 0, and "/b" at row 2 is current. After the size sort gives a b c, both
// must move with their records, to rows 2 and 1. This needs the model to move persistent indexes
// when it reorders; a model reset would clear the selection instead.
void TestResultModel::selectionFollowsRecords()
{
    ResultModel model;
    model.appendRecords({record(QStringLiteral("/c"), 3), record(QStringLiteral("/a"), 1),
                         record(QStringLiteral("/b"), 2)});
    QItemSelectionModel selection(&model);
    selection.select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate sets the current index without touching the selection, so the two can be checked
    // separately.
    selection.setCurrentIndex(model.index(2, 0), QItemSelectionModel::NoUpdate);
    model.sortBy(SizeColumn, false); // a b c
    const QModelIndexList rows = selection.selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(model.record(rows.first().row()).FFullName, QStringLiteral("/c"));
    QCOMPARE(model.record(selection.currentIndex().row()).FFullName, QStringLiteral("/b"));
}

void TestResultModel::batchIsOneInsertion()
{
    ResultModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    std::vector<TMyRecord> batch;
    for (int i = 0; i < 500; ++i)
        batch.push_back(record(QStringLiteral("/f%1").arg(i)));
    model.appendRecords(std::move(batch));
    model.appendRecords({record(QStringLiteral("/last"))});
    model.appendRecords({});
    // Each non-empty append emits a single rowsInserted signal spanning the whole batch, and the
    // empty append emits none. The signal arguments are parent, first and last, so 500 records
    // give 0..499 and the next append starts at 500.
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 499);
    QCOMPARE(inserted.at(1).at(1).toInt(), 500);
    QCOMPARE(model.rowCount(), 501);
    QCOMPARE(model.record(500).FFullName, QStringLiteral("/last"));
}

void TestResultModel::iconsOnlyForDrawnRowsAndOncePerRecord()
{
    ResultModel model;
    auto source = std::make_shared<CountingIconSource>();
    model.setIconSource(source);
    model.appendRecords({record(QStringLiteral("/a.txt")), record(QStringLiteral("/b.txt")),
                         record(QStringLiteral("/c.pdf")), record(QStringLiteral("/d.txt"))});
    // The image list holds two entries before any icon is fetched. Fetched pictures are appended
    // after them, so the first gets index 2.
    QCOMPARE(model.imageListCount(), 2);

    // Icons off: the generic page on every row, nothing asked.
    const QIcon page = model.index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    QVERIFY(!page.isNull());
    // Equal cache keys show every row gets the same QIcon rather than a fresh one.
    QCOMPARE(model.index(3, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(), page.cacheKey());
    QVERIFY(source->asked.isEmpty());

    model.setShowIcons(true);
    // Rows 0 and 1 are read twice, yet each path is asked once, so the fetched icon is kept per
    // record in FImageIndex.
    for (int row : {0, 1, 2, 0, 1})
        QVERIFY(!model.index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(model.index(0, 1).data(Qt::DecorationRole).isNull()); // only the name column
    QCOMPARE(source->asked, (QStringList{QStringLiteral("/a.txt"), QStringLiteral("/b.txt"),
                                         QStringLiteral("/c.pdf")}));
    QCOMPARE(model.record(0).FImageIndex, 2);
    // "/c.pdf" has a new key and gets index 3. The count becomes 4: the two starting entries plus
    // two fetched pictures. Row 3 was never read, so it was never asked.
    QCOMPARE(model.record(1).FImageIndex, 2); // the same picture is kept once
    QCOMPARE(model.record(2).FImageIndex, 3);
    QCOMPARE(model.record(3).FImageIndex, -1); // never drawn
    QCOMPARE(model.imageListCount(), 4);

    // Off and on again reuses what was fetched.
    model.setShowIcons(false);
    model.index(0, 0).data(Qt::DecorationRole);
    model.setShowIcons(true);
    model.index(0, 0).data(Qt::DecorationRole);
    QCOMPARE(source->asked.size(), 3);

    // clear() drops the fetched pictures and keeps the two starting entries.
    model.clear();
    QCOMPARE(model.imageListCount(), 2);
}

// A missing icon is not stored: FImageIndex stays -1, so each read asks again and two reads give
// two requests.
void TestResultModel::missingIconIsAskedAgain()
{
    ResultModel model;
    auto source = std::make_shared<CountingIconSource>();
    model.setIconSource(source);
    model.setShowIcons(true);
    model.appendRecords({record(QStringLiteral("/x.gone"))});
    QVERIFY(model.index(0, 0).data(Qt::DecorationRole).isNull());
    QVERIFY(model.index(0, 0).data(Qt::DecorationRole).isNull());
    QCOMPARE(source->asked.size(), 2);
    QCOMPARE(model.record(0).FImageIndex, -1);
}

QTEST_MAIN(TestResultModel)
#include "tst_resultmodel.moc"
