/*
 * Drives the search window through its widgets and checks each part of a run: which files are
 * listed, the status texts, which controls are enabled during and after a run, stopping, warnings
 * that block a run, header sorting, view options, opening files, and closing or destroying the
 * window mid-run. Each test gets a new settings folder and file tree from init and a WindowFixture
 * on them, and cleanup destroys the fixture and checks no override cursor is left. A run starts
 * with a click on Button1 and is awaited until that button reads "Start" again. Message boxes are
 * answered by BoxAnswerer, whose recorded titles and texts the tests compare and whose callback
 * runs while a box is open.
 */
#include "results/displayname.h"
#include "results/resultmodel.h"
#include "search/searchrun.h"
#include "support/tempfiles.h"
#include "uitestsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Upper bound for one run; the QTRY macros poll until their condition holds or this many
// milliseconds pass.
constexpr int runTimeoutMs = 30000;

// Column 0 display text of every model row behind ListView1, in model order. Depending on the view
// options this is the full path, the bare name or the name without its extension. It returns an
// empty list when nothing was found.
QStringList shownRows(const WindowFixture &w)
{
    const QAbstractItemModel *model = w.child<QTableView>("ListView1")->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows.append(model->index(r, 0).data().toString());
    return rows;
}

// Clicks the middle of a header section. sectionViewportPosition takes the logical column, so the
// click still lands on it if sections were moved or scrolled.
void clickHeader(QTableView *view, int column)
{
    QHeaderView *header = view->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the test of the same
// name.
class TestUiSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void startListsFoundFiles_data();
    void startListsFoundFiles();
    void showFoundLinesStaysEnabled();
    void emptyFilterBecomesStar();
    void runningWindowAndStopAtErrorBox();
    void stopDuringLongSearch();
    void missingFolderWarnsAndDoesNotRun();
    void invalidMaskWarnsAndDoesNotRun();
    void headerClicksSort_data();
    void headerClicksSort();
    void viewOptionsApplyToShownRows();
    void doubleClickOpens();
    void openSeveralAsksFirst();
    void closingDuringRunWaitsForStop();
    void destroyingDuringRunDoesNotHang();

private:
    void setUpTree();
    // Clicks Start without waiting, for tests that need the run still going or a warning that
    // stops it from starting.
    void start(WindowFixture &w)
    {
        QTest::mouseClick(w.child<QPushButton>("Button1"), Qt::LeftButton);
    }
    // Waiting only for the label is not enough on its own, so isSearching is also checked to make
    // sure the run has really ended.
    void startAndWait(WindowFixture &w)
    {
        start(w);
        QTRY_COMPARE_WITH_TIMEOUT(w.child<QPushButton>("Button1")->text(), QStringLiteral("Start"),
                                  runTimeoutMs);
        QVERIFY(!w.form->isSearching());
    }

    // m_settings is the folder the fixture keeps its settings in; m_tree is the folder that gets
    // searched.
    std::unique_ptr<QTemporaryDir> m_settings;
    std::unique_ptr<QTemporaryDir> m_tree;
    // Declared last so it is destroyed first, before the folders the window still refers to.
    std::unique_ptr<WindowFixture> m_w;
};

void TestUiSearch::init()
{
    // New folders for every test, so settings or files written by one test never reach the next.
    m_settings = std::make_unique<QTemporaryDir>();
    m_tree = std::make_unique<QTemporaryDir>();
    QVERIFY(m_settings->isValid() && m_tree->isValid());
    setUpTree();
    m_w = std::make_unique<WindowFixture>(m_settings->path());
    // The form gets the tree path before it is shown, and every expected path in these tests is
    // built from m_tree.
    m_w->form->KlasorDegisti(m_tree->path());
    m_w->form->show();
}

void TestUiSearch::cleanup()
{
    // The fixture is destroyed first so that a run still going ends and its busy cursor is removed
    // before the check.
    m_w.reset();
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestUiSearch::setUpTree()
{
    // Sizes are 13, 20, 23 and 5 bytes for a.txt, b.log, sub/c.txt and sub/d.md. Lower-case
    // "hello" is in a.txt and sub/d.md, capitalised "Hello" only in sub/c.txt, and b.log has
    // neither.
    writeFile(*m_tree, QStringLiteral("a.txt"), "hello world\r\n");
    writeFile(*m_tree, QStringLiteral("b.log"), "nothing here at all\n");
    writeFile(*m_tree, QStringLiteral("sub/c.txt"), "first line\nHello there\n");
    writeFile(*m_tree, QStringLiteral("sub/d.md"), "hello");
}

// Columns: file mask, search text, case-sensitive text, include subfolders, and the expected paths
// relative to the tree. "text, case" drops sub/c.txt because it only holds "Hello".
void TestUiSearch::startListsFoundFiles_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("textCase");
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all") << "*"
                         << "" << false << true
                         << QStringList{"a.txt", "b.log", "sub/c.txt", "sub/d.md"};
    QTest::newRow("mask") << "*.txt"
                          << "" << false << true << QStringList{"a.txt", "sub/c.txt"};
    QTest::newRow("text") << "*"
                          << "hello" << false << true
                          << QStringList{"a.txt", "sub/c.txt", "sub/d.md"};
    QTest::newRow("text, case") << "*"
                                << "hello" << true << true << QStringList{"a.txt", "sub/d.md"};
    QTest::newRow("no subfolders") << "*"
                                   << "" << false << false << QStringList{"a.txt", "b.log"};
    QTest::newRow("nothing") << "*.none"
                             << "" << false << true << QStringList{};
    QTest::newRow("one") << "*.md"
                         << "" << false << true << QStringList{"sub/d.md"};
}

void TestUiSearch::startListsFoundFiles()
{
    QFETCH(QString, filter);
    QFETCH(QString, text);
    QFETCH(bool, textCase);
    QFETCH(bool, subfolders);
    QFETCH(QStringList, expected);
    WindowFixture &w = *m_w;
    w.child<QLineEdit>("EditFile")->setText(filter);
    w.child<QPlainTextEdit>("EditText")->setPlainText(text);
    w.child<QCheckBox>("CheckBoxText")->setChecked(textCase);
    w.child<QCheckBox>("CheckBox3")->setChecked(subfolders);
    startAndWait(w);

    // Sorted because rows come in the order they were found, which depends on the file system.
    QStringList rows = shownRows(w);
    rows.sort();
    for (QString &name : expected)
        name = m_tree->filePath(name);
    QCOMPARE(rows, expected);
    QCOMPARE(w.form->statusText(0), itemCountText(expected.size()));
    const QString end = w.form->statusText(1);
    // Only the prefix and suffix are compared, since the elapsed seconds differ from run to run.
    QVERIFY2(end.startsWith(QLatin1String("Finished (Elapsed Time: ")) &&
                 end.endsWith(QLatin1String(" s)")),
             qPrintable(end));
    // Every input control must be enabled again once the run is over.
    for (const char *name : {"EditFile", "EditText", "CheckBox2", "CheckBox3", "CheckBox4",
                             "CheckBox6", "CheckBoxText", "CheckBoxFile", "BitBtn1"})
        QVERIFY2(w.child<QWidget>(name)->isEnabled(), name);
    QVERIFY(w.child<QPushButton>("ButtonExport")->isEnabled());
    // Each row starts from a new window, so here the button is enabled exactly when this run
    // searched for text.
    QCOMPARE(w.child<QPushButton>("ButtonShowLines")->isEnabled(), !text.isEmpty());
    // Found files are listed in the order found, not sorted.
    QVERIFY(!w.child<QTableView>("ListView1")->horizontalHeader()->isSortIndicatorShown());
}

// Once a text search has enabled the button, a later run without any text leaves it enabled.
void TestUiSearch::showFoundLinesStaysEnabled()
{
    WindowFixture &w = *m_w;
    auto *showLines = w.child<QPushButton>("ButtonShowLines");
    QVERIFY(!showLines->isEnabled());
    startAndWait(w);
    QVERIFY(!showLines->isEnabled());
    w.child<QPlainTextEdit>("EditText")->setPlainText(QStringLiteral("hello"));
    startAndWait(w);
    QVERIFY(showLines->isEnabled());
    w.child<QPlainTextEdit>("EditText")->clear();
    startAndWait(w);
    QVERIFY(showLines->isEnabled());
}

// With CheckBoxFile off an empty filter is rewritten to "*" before the run. With it on, the filter
// stays empty and all four files are still listed.
void TestUiSearch::emptyFilterBecomesStar()
{
    WindowFixture &w = *m_w;
    auto *filter = w.child<QLineEdit>("EditFile");
    filter->clear();
    startAndWait(w);
    QCOMPARE(filter->text(), QStringLiteral("*"));
    QCOMPARE(shownRows(w).size(), 4);

    w.child<QCheckBox>("CheckBoxFile")->setChecked(true);
    filter->clear();
    startAndWait(w);
    QCOMPARE(filter->text(), QString());
    QCOMPARE(shownRows(w).size(), 4);
}

void TestUiSearch::runningWindowAndStopAtErrorBox()
{
    // A file that is not UTF-8 read as UTF-8 with errors shown: the error box
    // holds the worker, so the running window can be looked at.
    writeFile(*m_tree, QStringLiteral("sub/bad.txt"), "hello \xC3\x28 world");
    WindowFixture &w = *m_w;
    w.child<QAction>("ShowErrors1")->trigger();
    w.child<QAction>("UTF81")->trigger();
    w.child<QPlainTextEdit>("EditText")->setPlainText(QStringLiteral("hello"));

    // Filled in by the box callback while the worker is held, so they show the window as it looks
    // mid-run.
    bool checked = false;
    QStringList disabled;
    QStringList enabled;
    QString button;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    BoxAnswerer answer(QMessageBox::Ok, [&](QMessageBox *) {
        checked = true;
        button = w.child<QPushButton>("Button1")->text();
        // Each of these ten names must be disabled during the run; any enabled one is left out, so
        // the count at the end falls below 10.
        for (const char *name :
             {"EditFile", "EditText", "EditIgnore", "CheckBox2", "CheckBox3", "CheckBox4",
              "CheckBox6", "CheckBoxText", "CheckBoxFile", "BitBtn1"})
            if (!w.child<QWidget>(name)->isEnabled())
                disabled.append(QString::fromLatin1(name));
        // These four must stay enabled during the run; the later comparison with 4 fails if any of
        // them is disabled.
        for (const char *name :
             {"LabelDirectory", "CheckBoxIgnore", "EditIgnoreSize", "ButtonExport"})
            if (w.child<QWidget>(name)->isEnabled())
                enabled.append(QString::fromLatin1(name));
        if (QGuiApplication::overrideCursor())
            cursor = QGuiApplication::overrideCursor()->shape();
        w.form->Button1Click(); // STOP, while the worker waits
    });
    // The callback sends STOP before the box closes. Afterwards the status must read "Interrupted
    // by user" and the bad file must not be listed.
    startAndWait(w);

    // Exactly one box; its text starts with "Error: " and ends with a blank line and the bad
    // file's full path.
    QCOMPARE(answer.titles, QStringList{QStringLiteral("ERROR")});
    QVERIFY2(answer.texts.value(0).startsWith(QLatin1String("Error: ")),
             qPrintable(answer.texts.value(0)));
    QVERIFY(answer.texts.value(0).endsWith(QStringLiteral("\n\nFilename: ") +
                                           m_tree->filePath(QStringLiteral("sub/bad.txt"))));
    QVERIFY(checked);
    QCOMPARE(button, QStringLiteral("STOP"));
    QCOMPARE(disabled.size(), 10);
    QCOMPARE(enabled.size(), 4);
    QCOMPARE(cursor, Qt::BusyCursor);
    QCOMPARE(w.form->statusText(1), QStringLiteral("Interrupted by user"));
    const QStringList rows = shownRows(w);
    QCOMPARE(w.form->statusText(0), itemCountText(rows.size()));
    QVERIFY(!rows.contains(m_tree->filePath(QStringLiteral("sub/bad.txt"))));
}

void TestUiSearch::stopDuringLongSearch()
{
    // Thirty folders, each with five matches and one file that opens an error
    // box. Once rows are on screen while a box holds the run, STOP is pressed.
    const int folders = 30;
    // 30 folders times 5 matches makes 150 matching files, plus 30 files that each open a box.
    for (int f = 0; f < folders; ++f) {
        for (int i = 0; i < 5; ++i)
            writeFile(*m_tree, QStringLiteral("long/f%1/m%2.txt").arg(f).arg(i), "hello");
        writeFile(*m_tree, QStringLiteral("long/f%1/bad.txt").arg(f), "hello \xC3\x28");
    }
    WindowFixture &w = *m_w;
    w.form->KlasorDegisti(m_tree->filePath(QStringLiteral("long")));
    w.child<QAction>("ShowErrors1")->trigger();
    w.child<QAction>("UTF81")->trigger();
    w.child<QPlainTextEdit>("EditText")->setPlainText(QStringLiteral("hello"));
    int rowsAtStop = -1;
    QString buttonAtStop;
    // The rowsAtStop guard makes the click happen at the first box after rows appear; every later
    // box only gets Ok.
    BoxAnswerer answer(QMessageBox::Ok, [&](QMessageBox *) {
        const int rows = w.form->resultModel()->rowCount();
        if (rowsAtStop < 0 && rows > 0) {
            rowsAtStop = rows;
            buttonAtStop = w.child<QPushButton>("Button1")->text();
            QTest::mouseClick(w.child<QPushButton>("Button1"), Qt::LeftButton);
        }
    });
    startAndWait(w);
    QVERIFY(rowsAtStop > 0);
    QCOMPARE(buttonAtStop, QStringLiteral("STOP"));
    QCOMPARE(w.form->statusText(1), QStringLiteral("Interrupted by user"));
    // The row count is unchanged after the stop, so nothing was added once STOP was pressed.
    QCOMPARE(w.form->resultModel()->rowCount(), rowsAtStop); // nothing after the stop
    // Fewer than all 150 matches proves the run ended before the tree was done.
    QVERIFY(rowsAtStop < folders * 5);
}

// A folder that does not exist gives one warning naming it, and no run starts: the status text
// stays empty, Export stays disabled and the filter stays editable.
void TestUiSearch::missingFolderWarnsAndDoesNotRun()
{
    WindowFixture &w = *m_w;
    const QString missing = m_tree->filePath(QStringLiteral("nope"));
    w.child<QLineEdit>("LabelDirectory")->setText(missing);
    BoxAnswerer answer;
    start(w);
    QCOMPARE(answer.titles, QStringList{QStringLiteral("WARNING")});
    QCOMPARE(answer.texts, QStringList{QStringLiteral("Directory not found!\n\n") + missing});
    QVERIFY(!w.form->isSearching());
    QCOMPARE(w.child<QPushButton>("Button1")->text(), QStringLiteral("Start"));
    QCOMPARE(w.form->statusText(1), QString());
    QVERIFY(!w.child<QPushButton>("ButtonExport")->isEnabled());
    QVERIFY(w.child<QLineEdit>("EditFile")->isEnabled());
}

// An unclosed bracket in the mask gives a warning equal to filterProblem for that mask and quoting
// the bad part, and no run starts.
void TestUiSearch::invalidMaskWarnsAndDoesNotRun()
{
    WindowFixture &w = *m_w;
    w.child<QLineEdit>("EditFile")->setText(QStringLiteral("*.txt [a"));
    BoxAnswerer answer;
    start(w);
    QCOMPARE(answer.titles, QStringList{QStringLiteral("WARNING")});
    QCOMPARE(answer.texts.value(0), filterProblem(QStringLiteral("*.txt [a"), false));
    QVERIFY(answer.texts.value(0).contains(QLatin1String("[a")));
    QVERIFY(!w.form->isSearching());
    QVERIFY(!w.child<QPushButton>("ButtonExport")->isEnabled());
}

// Columns: header sections clicked in order, expected relative paths, and the indicator order. A
// first click on the name sorts Z to A, a first click on date or size sorts ascending, and a
// second click on size turns it round. Sizes 5, 13, 20, 23 give d, a, b, c.
void TestUiSearch::headerClicksSort_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<Qt::SortOrder>("indicator");
    QTest::newRow("filename first: Z to A")
        << QList<int>{0} << QStringList{"sub/d.md", "sub/c.txt", "b.log", "a.txt"}
        << Qt::DescendingOrder;
    QTest::newRow("size: smallest first")
        << QList<int>{2} << QStringList{"sub/d.md", "a.txt", "b.log", "sub/c.txt"}
        << Qt::AscendingOrder;
    QTest::newRow("size twice: largest first")
        << QList<int>{2, 2} << QStringList{"sub/c.txt", "b.log", "a.txt", "sub/d.md"}
        << Qt::DescendingOrder;
    QTest::newRow("date: oldest first")
        << QList<int>{1} << QStringList{"sub/c.txt", "a.txt", "sub/d.md", "b.log"}
        << Qt::AscendingOrder;
}

void TestUiSearch::headerClicksSort()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, expected);
    QFETCH(Qt::SortOrder, indicator);
    // Dates a minute apart: c, a, d, b.
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    const char *byAge[] = {"sub/c.txt", "a.txt", "sub/d.md", "b.log"};
    for (int i = 0; i < 4; ++i) {
        QFile f(m_tree->filePath(QString::fromLatin1(byAge[i])));
        // QFileDevice::setFileTime only works on an open file.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(base.addSecs(120 * i), QFileDevice::FileModificationTime));
    }
    WindowFixture &w = *m_w;
    startAndWait(w);
    auto *view = w.child<QTableView>("ListView1");
    for (int column : clicks)
        clickHeader(view, column);
    for (QString &name : expected)
        name = m_tree->filePath(name);
    QCOMPARE(shownRows(w), expected);
    QVERIFY(view->horizontalHeader()->isSortIndicatorShown());
    // The indicator sits on the last section that was clicked.
    QCOMPARE(view->horizontalHeader()->sortIndicatorSection(), clicks.last());
    QCOMPARE(view->horizontalHeader()->sortIndicatorOrder(), indicator);
}

// The mask "a.txt" has no wildcard, so only the top-level a.txt matches. CheckBox2 hides the path
// ("a.txt"), CheckBox6 then also hides the extension ("a"), and CheckBox4 turns on icons in the
// model.
void TestUiSearch::viewOptionsApplyToShownRows()
{
    WindowFixture &w = *m_w;
    w.child<QLineEdit>("EditFile")->setText(QStringLiteral("a.txt"));
    startAndWait(w);
    QCOMPARE(shownRows(w), QStringList{m_tree->filePath(QStringLiteral("a.txt"))});
    w.child<QCheckBox>("CheckBox2")->setChecked(true);
    QCOMPARE(shownRows(w), QStringList{QStringLiteral("a.txt")});
    w.child<QCheckBox>("CheckBox6")->setChecked(true);
    QCOMPARE(shownRows(w), QStringList{QStringLiteral("a")});
    w.child<QCheckBox>("CheckBox4")->setChecked(true);
    QVERIFY(w.form->resultModel()->showIcons());
}

void TestUiSearch::doubleClickOpens()
{
    WindowFixture &w = *m_w;
    w.child<QLineEdit>("EditFile")->setText(QStringLiteral("*.md"));
    startAndWait(w);
    auto *view = w.child<QTableView>("ListView1");
    const QRect cell = view->visualRect(view->model()->index(0, 0));
    // The single click selects the row before the double click opens it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    // The fixture's opened list must hold just the local URL of the one file.
    QCOMPARE(w.opened,
             QList<QUrl>{QUrl::fromLocalFile(m_tree->filePath(QStringLiteral("sub/d.md")))});
}

// Both .txt rows are selected, so Open asks "Open 2 files?". No leaves nothing opened; Yes opens
// both.
void TestUiSearch::openSeveralAsksFirst()
{
    WindowFixture &w = *m_w;
    w.child<QLineEdit>("EditFile")->setText(QStringLiteral("*.txt"));
    startAndWait(w);
    w.child<QTableView>("ListView1")->selectAll();
    {
        BoxAnswerer no(QMessageBox::No);
        w.child<QAction>("Open1")->trigger();
        QCOMPARE(no.titles, QStringList{QStringLiteral("Confirmation")});
        QCOMPARE(no.texts, QStringList{QStringLiteral("Open 2 files?")});
    }
    QVERIFY(w.opened.isEmpty());
    BoxAnswerer yes(QMessageBox::Yes);
    w.child<QAction>("Open1")->trigger();
    QCOMPARE(w.opened.size(), 2);
}

// While the worker stops, close is refused, and the window hides itself once the run has ended.
// That close stores the designed first column width, 415.
void TestUiSearch::closingDuringRunWaitsForStop()
{
    WindowFixture &w = *m_w;
    start(w);
    QVERIFY(w.form->isSearching());
    QVERIFY(!w.form->close()); // refused while the worker stops
    QTRY_VERIFY_WITH_TIMEOUT(!w.form->isVisible(), runTimeoutMs);
    QVERIFY(!w.form->isSearching());
    QCOMPARE(w.store.value(QStringLiteral("Column1")),
             std::optional<QString>(QStringLiteral("415")));
}

// Destroying the form while the worker waits must return and leave no override cursor behind.
void TestUiSearch::destroyingDuringRunDoesNotHang()
{
    WindowFixture &w = *m_w;
    start(w); // the worker now waits for the window to hand it the options
    QVERIFY(w.form->isSearching());
    w.form.reset();
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

QTEST_MAIN(TestUiSearch)
#include "tst_ui_search.moc"
