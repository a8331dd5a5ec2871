/*
 * Checks the window's start-up state and how its settings are kept: the designed defaults, how
 * each settings key is read back into widgets and menu items, how each change is written at once,
 * window geometry, column widths, how the case box rewrites the filter, dialog titles, the
 * command-line folder, reset and online help. init gives each test an empty temporary folder.
 * writeSettings writes the settings file there, open builds a WindowFixture on that folder, and
 * stored reads a key through a new SettingsStore on the same file. Windows opened one after
 * another share that file, so a later open sees what an earlier one wrote.
 */
#include "support/tempfiles.h"
#include "ui/applicationsetup.h"
#include "uitestsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

class TestUiStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void designedState();
    void restoresEachKey_data();
    void restoresEachKey();
    void writesEachChange_data();
    void writesEachChange();
    void multiLineSearchTextComesBackWhole();
    void invalidUtf8SettingsAreReplaced();
    void geometry_data();
    void geometry();
    void movesAndResizesAreStored();
    void columnWidths_data();
    void columnWidths();
    void closeStoresColumnsExitDoesNot();
    void caseBoxRewritesFilter_data();
    void caseBoxRewritesFilter();
    void ignoreLargeFilesRefillsLastLimit();
    void searchTextOffEmptiesAndStores();
    void searchTextOffAtStartKeepsTheText();
    void dialogTitles_data();
    void dialogTitles();
    void commandLine_data();
    void commandLine();
    void resetToDefaults_data();
    void resetToDefaults();
    void onlineHelp();
    void xpdfMissingKeepsChoice();

private:
    // The file name the fixture is expected to use inside the folder open passes to it.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("settings.ini")); }
    void writeSettings(const QByteArray &lines)
    {
        // Writes the header bytes and the [Settings] section line, then the caller's lines as they
        // are, so each caller line ends with CRLF itself.
        writeFile(*m_dir, QStringLiteral("settings.ini"), "\xEF\xBB\xBF[Settings]\r\n" + lines);
    }
    // Passes the test folder for both folder parameters of the fixture, with optional command-line
    // arguments.
    std::unique_ptr<WindowFixture> open(const QStringList &arguments = {})
    {
        return std::make_unique<WindowFixture>(m_dir->path(), arguments, m_dir->path());
    }
    std::optional<QString> stored(const QString &key) const
    {
        return SettingsStore(iniPath()).value(key);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestUiStartup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// With no settings file at all, every widget and menu item must be in its designed state.
void TestUiStartup::designedState()
{
    auto w = open();
    QCOMPARE(w->form->windowTitle(), QStringLiteral("KELBRIX - Tarvolin"));
    QCOMPARE(w->child<QPushButton>("Button1")->text(), QStringLiteral("Start"));
    QVERIFY(w->child<QPushButton>("Button1")->font().bold());
    QCOMPARE(w->child<QLineEdit>("EditFile")->text(), QStringLiteral("*"));
    QVERIFY(w->child<QCheckBox>("CheckBox3")->isChecked());
    for (const char *box :
         {"CheckBox2", "CheckBox4", "CheckBox6", "CheckBoxFile", "CheckBoxText", "CheckBoxIgnore"})
        QVERIFY2(!w->child<QCheckBox>(box)->isChecked(), box);
    QVERIFY(!w->child<QPushButton>("ButtonShowLines")->isEnabled());
    QVERIFY(!w->child<QPushButton>("ButtonExport")->isEnabled());
    QVERIFY(!w->child<QWidget>("PanelFindText")->isHidden());
    QVERIFY(w->child<QWidget>("PanelIgnoreText")->isHidden());
    QVERIFY(w->child<QWidget>("PanelIgnoreSize")->isHidden());
    QCOMPARE(w->child<QToolButton>("BitBtn1")->text(), QStringLiteral("Browse..."));
    for (const char *item : {"SearchText1", "ListfileswhereSearchTextisexisting1", "PDFium1",
                             "BuiltinDecoder1", "AutomaticDetection1"})
        QVERIFY2(w->child<QAction>(item)->isChecked(), item);
    for (const char *item : {"IgnoreText1", "IgnoreLargeFiles1", "ShowErrors1",
                             "DecodeWordFilesDOC1", "DecodeEMLFiles1"})
        QVERIFY2(!w->child<QAction>(item)->isChecked(), item);
    QCOMPARE(w->child<QAction>("Exit1")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    QCOMPARE(w->child<QAction>("Find1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(w->child<QAction>("Help2")->shortcut(), QKeySequence(Qt::Key_F1));
    auto *header = w->child<QTableView>("ListView1")->horizontalHeader();
    QCOMPARE(header->sectionSize(0), 415);
    QCOMPARE(header->sectionSize(1), 175);
    QCOMPARE(header->sectionSize(2), 140);
    QVERIFY(header->sectionsMovable());
    QCOMPARE(w->child<QTableView>("ListView1")->selectionMode(),
             QAbstractItemView::ExtendedSelection);
    QCOMPARE(w->form->statusBar()->objectName(), QStringLiteral("StatusBar1"));
    // The rows keep their order from top to bottom.
    QStringList order;
    // Each panel is shown first, so hidden ones also get a place, and then their tops must
    // increase strictly in the listed order.
    for (const char *row : {"PanelDirectory", "PanelFilename", "PanelFindText", "PanelIgnoreText",
                            "PanelIgnoreSize", "PanelSettings", "PanelStart", "ListView1"}) {
        QWidget *widget = w->child<QWidget>(row);
        widget->show();
        order.append(QString::fromLatin1(row));
    }
    w->form->show();
    int previousTop = -1;
    for (const QString &row : order) {
        QWidget *widget = w->form->findChild<QWidget *>(row);
        QVERIFY2(widget->y() > previousTop, qPrintable(row));
        previousTop = widget->y();
    }
    // The first start stores the folder it shows, which creates the file.
    QCOMPARE(stored(QStringLiteral("Folder")), std::optional<QString>(w->form->currentFolder()));
    QVERIFY(!w->form->currentFolder().isEmpty());
}

// Columns: the settings lines, the object name, the property to read and the expected value. Only
// upper-case ON counts as on. SearchText or IgnoreText OFF still restores the text. IgnoreSize ON
// without a numeric maximum gives 1000000000, and a maximum without ON leaves the field empty. An
// unknown PdfProcessing value falls back to PDFium. Only OFF unchecks subfolders. A trailing slash
// is removed from Folder, and an empty Filename becomes "*".
void TestUiStartup::restoresEachKey_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    auto row = [](const char *name, const char *lines, const char *object, const char *property,
                  QVariant expected) {
        QTest::newRow(name) << QByteArray(lines) << QString::fromLatin1(object)
                            << QString::fromLatin1(property) << expected;
    };
    row("ShowErrors ON", "ShowErrors=ON\r\n", "ShowErrors1", "checked", true);
    row("ShowErrors on (lower case)", "ShowErrors=on\r\n", "ShowErrors1", "checked", false);
    row("SearchText OFF: item", "SearchText=OFF\r\n", "SearchText1", "checked", false);
    row("SearchText OFF: row", "SearchText=OFF\r\n", "PanelFindText", "hidden", true);
    row("SearchText OFF: text restored all the same", "SearchText=OFF\r\nSearch=x\r\n", "EditText",
        "plainText", "x");
    row("IgnoreText OFF: text restored all the same", "IgnoreText=OFF\r\nIgnore=hay\r\n",
        "EditIgnore", "plainText", "hay");
    row("IgnoreText ON: row", "IgnoreText=ON\r\n", "PanelIgnoreText", "hidden", false);
    row("IgnoreText ON: item", "IgnoreText=ON\r\n", "IgnoreText1", "checked", true);
    row("IgnoreSize ON: row", "IgnoreSize=ON\r\n", "PanelIgnoreSize", "hidden", false);
    row("IgnoreSize ON: default limit", "IgnoreSize=ON\r\n", "EditIgnoreSize", "text",
        "1000000000");
    row("IgnoreSize ON: stored limit", "IgnoreSize=ON\r\nIgnoreSizeMaximum=5000\r\n",
        "EditIgnoreSize", "text", "5000");
    row("IgnoreSize ON: non-number", "IgnoreSize=ON\r\nIgnoreSizeMaximum=big\r\n", "EditIgnoreSize",
        "text", "1000000000");
    row("IgnoreSizeMaximum alone", "IgnoreSizeMaximum=5000\r\n", "EditIgnoreSize", "text",
        QString());
    row("PdfProcessing PlainText", "PdfProcessing=PlainText\r\n", "PlainText1", "checked", true);
    row("PdfProcessing Xpdf", "PdfProcessing=Xpdf\r\n", "Xpdf1", "checked", true);
    row("PdfProcessing unknown", "PdfProcessing=pdfium\r\n", "PDFium1", "checked", true);
    row("TextEncoding UTF16LE", "TextEncoding=UTF16LE\r\n", "UTF16LE1", "checked", true);
    row("TextEncoding ANSI", "TextEncoding=ANSI\r\n", "AutomaticDetection1", "checked", false);
    row("TextEncoding UTF7", "TextEncoding=UTF7\r\n", "UTF71", "checked", true);
    row("DocxProcessing MicrosoftWord", "DocxProcessing=MicrosoftWord\r\n", "MicrosoftWord1",
        "checked", true);
    row("DecodeDOC", "DecodeDOC=ON\r\n", "DecodeWordFilesDOC1", "checked", true);
    row("DecodeExcel", "DecodeExcel=ON\r\n", "DecodeExcelFiles1", "checked", true);
    row("DecodePowerpoint", "DecodePowerpoint=ON\r\n", "DecodePowerpointFiles1", "checked", true);
    row("DecodeRTF", "DecodeRTF=ON\r\n", "DecodeRTFFiles1", "checked", true);
    row("DecodeOutlook", "DecodeOutlook=ON\r\n", "DecodeOutlookFilesPSTOSTMSGOFT1", "checked",
        true);
    row("DecodeEML", "DecodeEML=ON\r\n", "DecodeEMLFiles1", "checked", true);
    row("DecodeMBOX", "DecodeMBOX=ON\r\n", "DecodeMBOXFiles1", "checked", true);
    row("CheckBoxFile keeps filter", "CheckBoxFile=ON\r\nFilename=report.txt\r\n", "EditFile",
        "text", "report.txt");
    row("CheckBoxFile", "CheckBoxFile=ON\r\nFilename=report.txt\r\n", "CheckBoxFile", "checked",
        true);
    row("CheckBoxText", "CheckBoxText=ON\r\n", "CheckBoxText", "checked", true);
    row("CheckBoxIgnore", "CheckBoxIgnore=ON\r\n", "CheckBoxIgnore", "checked", true);
    row("CheckBoxHidePath", "CheckBoxHidePath=ON\r\n", "CheckBox2", "checked", true);
    row("CheckBoxHideExt", "CheckBoxHideExt=ON\r\n", "CheckBox6", "checked", true);
    row("CheckBoxIcons", "CheckBoxIcons=ON\r\n", "CheckBox4", "checked", true);
    row("CheckBoxSubfolders OFF", "CheckBoxSubfolders=OFF\r\n", "CheckBox3", "checked", false);
    row("CheckBoxSubfolders other", "CheckBoxSubfolders=no\r\n", "CheckBox3", "checked", true);
    row("Folder", "Folder=/srv/data/\r\n", "LabelDirectory", "text", "/srv/data");
    row("Filename", "Filename=*.c *.h\r\n", "EditFile", "text", "*.c *.h");
    row("Filename empty", "Filename=\r\n", "EditFile", "text", "*");
    row("Search", "Search=needle\r\n", "EditText", "plainText", "needle");
    row("Ignore", "IgnoreText=ON\r\nIgnore=hay\r\n", "EditIgnore", "plainText", "hay");
    row("missing mode is not restored", "ListFilesWhereTextIsMissing=ON\r\n",
        "ListfileswhereSearchTextisexisting1", "checked", true);
}

// Values are compared as strings, so booleans and texts share one column. "hidden" is read through
// isHidden rather than as a property.
void TestUiStartup::restoresEachKey()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, object);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    writeSettings(lines);
    auto w = open();
    QObject *target = w->form->findChild<QObject *>(object);
    QVERIFY2(target, qPrintable(object));
    const QVariant actual = property == QLatin1String("hidden")
                                ? QVariant(static_cast<QWidget *>(target)->isHidden())
                                : target->property(property.toLatin1());
    QCOMPARE(actual.toString(), expected.toString());
}

// The row name is the key and the value joined by a space; the value is what must be stored after
// the change.
void TestUiStartup::writesEachChange_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    auto row = [](const char *object, const char *key, const char *value) {
        QTest::newRow(
            qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(key), QLatin1String(value))))
            << QString::fromLatin1(object) << QString::fromLatin1(key)
            << QString::fromLatin1(value);
    };
    // Toggled items and boxes start from their designed state.
    row("ShowErrors1", "ShowErrors", "ON");
    row("SearchText1", "SearchText", "OFF");
    row("IgnoreText1", "IgnoreText", "ON");
    row("IgnoreLargeFiles1", "IgnoreSize", "ON");
    row("PlainText1", "PdfProcessing", "PlainText");
    row("Xpdf1", "PdfProcessing", "Xpdf");
    row("MicrosoftWord1", "DocxProcessing", "MicrosoftWord");
    row("ASCII1", "TextEncoding", "ASCII");
    row("UTF16BE1", "TextEncoding", "UTF16BE");
    row("DecodeWordFilesDOC1", "DecodeDOC", "ON");
    row("DecodeExcelFiles1", "DecodeExcel", "ON");
    row("DecodePowerpointFiles1", "DecodePowerpoint", "ON");
    row("DecodeRTFFiles1", "DecodeRTF", "ON");
    row("DecodeOutlookFilesPSTOSTMSGOFT1", "DecodeOutlook", "ON");
    row("DecodeEMLFiles1", "DecodeEML", "ON");
    row("DecodeMBOXFiles1", "DecodeMBOX", "ON");
    row("CheckBoxFile", "CheckBoxFile", "ON");
    row("CheckBoxText", "CheckBoxText", "ON");
    row("CheckBoxIgnore", "CheckBoxIgnore", "ON");
    row("CheckBox2", "CheckBoxHidePath", "ON");
    row("CheckBox6", "CheckBoxHideExt", "ON");
    row("CheckBox4", "CheckBoxIcons", "ON");
    row("CheckBox3", "CheckBoxSubfolders", "OFF");
    row("LabelDirectory", "Folder", "/typed/folder");
    row("EditFile", "Filename", "*.cpp");
    row("EditText", "Search", "typed");
    row("EditIgnore", "Ignore", "skip me");
    row("EditIgnoreSize", "IgnoreSizeMaximum", "4096");
}

// Actions are triggered, check boxes clicked, and text fields get the value. The stored key must
// then match at once. A second window must come back with the same checked state; text fields are
// only checked through the stored value.
void TestUiStartup::writesEachChange()
{
    QFETCH(QString, object);
    QFETCH(QString, key);
    QFETCH(QString, value);
    auto w = open();
    QObject *target = w->form->findChild<QObject *>(object);
    QVERIFY2(target, qPrintable(object));
    if (auto *action = qobject_cast<QAction *>(target))
        action->trigger();
    else if (auto *box = qobject_cast<QCheckBox *>(target))
        box->click();
    else if (auto *line = qobject_cast<QLineEdit *>(target))
        line->setText(value);
    else if (auto *text = qobject_cast<QPlainTextEdit *>(target))
        text->setPlainText(value);
    QCOMPARE(stored(key), std::optional<QString>(value));
    // The other way round: the stored value comes back on the next start.
    auto again = open();
    if (auto *action = again->form->findChild<QAction *>(object)) {
        QCOMPARE(action->isChecked(), qobject_cast<QAction *>(target)->isChecked());
    } else if (auto *box = again->form->findChild<QCheckBox *>(object)) {
        QCOMPARE(box->isChecked(), qobject_cast<QCheckBox *>(target)->isChecked());
    }
}

// The Search key holds only the first line, "alpha", yet the next start shows the whole two-line
// text.
void TestUiStartup::multiLineSearchTextComesBackWhole()
{
    {
        auto w = open();
        w->child<QPlainTextEdit>("EditText")->setPlainText(QStringLiteral("alpha\nbeta"));
        QCOMPARE(stored(QStringLiteral("Search")), std::optional<QString>(QStringLiteral("alpha")));
    }
    auto w = open();
    QCOMPARE(w->child<QPlainTextEdit>("EditText")->toPlainText(), QStringLiteral("alpha\nbeta"));
}

// The file lacks the leading bytes writeSettings adds and has an invalid byte in Folder. Nothing
// from it may be used: ShowErrors stays off and the folder is not that value.
void TestUiStartup::invalidUtf8SettingsAreReplaced()
{
    writeFile(*m_dir, QStringLiteral("settings.ini"),
              "[Settings]\r\nShowErrors=ON\r\nFolder=/M\xFCller\r\n");
    auto w = open();
    QVERIFY(!w->child<QAction>("ShowErrors1")->isChecked());
    QVERIFY(w->form->currentFolder() != QLatin1String("/M\xFCller"));
    // The new file is valid and holds only what the start-up wrote.
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF[Settings]\r\nFolder="));
    QVERIFY(!bytes.contains("ShowErrors"));
}

// Columns: the settings lines, the expected position, the expected size and whether the window is
// maximized. Left without Top, a place off every screen, a width above the screen's and a
// non-numeric width are each ignored, leaving the centred, designed window.
void TestUiStartup::geometry_data()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QPoint>("position"); // (-1, -1): centred
    QTest::addColumn<QSize>("size");      // (0, 0): designed
    QTest::addColumn<bool>("maximized");
    QTest::newRow("nothing stored") << QByteArray() << QPoint(-1, -1) << QSize() << false;
    QTest::newRow("left and top") << QByteArray("Left=10\r\nTop=20\r\n") << QPoint(10, 20)
                                  << QSize() << false;
    QTest::newRow("left without top")
        << QByteArray("Left=10\r\n") << QPoint(-1, -1) << QSize() << false;
    QTest::newRow("off every screen")
        << QByteArray("Left=-5000\r\nTop=-5000\r\n") << QPoint(-1, -1) << QSize() << false;
    QTest::newRow("size") << QByteArray("Width=600\r\nHeight=500\r\n") << QPoint(-1, -1)
                          << QSize(600, 500) << false;
    QTest::newRow("width larger than the screen")
        << QByteArray("Width=" + QByteArray::number(screen.width() + 1) + "\r\n") << QPoint(-1, -1)
        << QSize() << false;
    QTest::newRow("width not a number")
        << QByteArray("Width=wide\r\n") << QPoint(-1, -1) << QSize() << false;
    QTest::newRow("maximized") << QByteArray("WindowState=Maximized\r\n") << QPoint(-1, -1)
                               << QSize() << true;
    Q_UNUSED(available);
}

void TestUiStartup::geometry()
{
    QFETCH(QByteArray, lines);
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    QFETCH(bool, maximized);
    writeSettings(lines);
    // The designed size comes from a window built on a different, empty folder, so no stored size
    // applies.
    auto designed = [&] {
        QTemporaryDir other;
        WindowFixture w(other.path());
        return w.form->size();
    }();
    auto w = open();
    QCOMPARE(w->form->isMaximized() || (w->form->windowState() & Qt::WindowMaximized), maximized);
    // A default QSize is invalid, which stands for the designed size.
    const QSize expectedSize = size.isValid() ? size : designed;
    QCOMPARE(w->form->size(), expectedSize);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred means the centre of the available area minus half the size. For an area of 1920 by
    // 1040 at the origin and a 600 by 500 window, QRect::center gives (959, 519) and the position
    // is (659, 269).
    const QPoint expectedPosition =
        position == QPoint(-1, -1)
            ? available.center() - QPoint(expectedSize.width() / 2, expectedSize.height() / 2)
            : position;
    QCOMPARE(w->form->pos(), expectedPosition);
}

// Moves and resizes are stored while they happen. QTRY is used because the window may store them
// only after it has handled the events.
void TestUiStartup::movesAndResizesAreStored()
{
    auto w = open();
    w->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w->form.get()));
    w->form->move(33, 44);
    QTRY_COMPARE(stored(QStringLiteral("Left")), std::optional<QString>(QStringLiteral("33")));
    QCOMPARE(stored(QStringLiteral("Top")), std::optional<QString>(QStringLiteral("44")));
    w->form->resize(700, 520);
    QTRY_COMPARE(stored(QStringLiteral("Width")), std::optional<QString>(QStringLiteral("700")));
    QCOMPARE(stored(QStringLiteral("Height")), std::optional<QString>(QStringLiteral("520")));
    QCOMPARE(stored(QStringLiteral("WindowState")),
             std::optional<QString>(QStringLiteral("Normal")));
    // After maximizing, only WindowState changes; Width and Left keep the normal values.
    w->form->showMaximized();
    QTRY_COMPARE(stored(QStringLiteral("WindowState")),
                 std::optional<QString>(QStringLiteral("Maximized")));
    // The normal place and size stay as they were.
    QCOMPARE(stored(QStringLiteral("Width")), std::optional<QString>(QStringLiteral("700")));
    QCOMPARE(stored(QStringLiteral("Left")), std::optional<QString>(QStringLiteral("33")));
}

// Columns: the settings lines and the expected first and second widths. Absent keys give the
// designed 415 and 175, values that are not integers give 100 each, and the third column is always
// checked at 140.
void TestUiStartup::columnWidths_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("absent") << QByteArray() << 415 << 175;
    QTest::newRow("stored") << QByteArray("Column1=300\r\nColumn2=222\r\n") << 300 << 222;
    QTest::newRow("not integers") << QByteArray("Column1=wide\r\nColumn2=\r\n") << 100 << 100;
}

void TestUiStartup::columnWidths()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, first);
    QFETCH(int, second);
    writeSettings(lines);
    auto w = open();
    auto *header = w->child<QTableView>("ListView1")->horizontalHeader();
    QCOMPARE(header->sectionSize(0), first);
    QCOMPARE(header->sectionSize(1), second);
    QCOMPARE(header->sectionSize(2), 140);
}

// Exit quits without storing column widths, so Column1 stays absent. Closing the window stores
// both widths.
void TestUiStartup::closeStoresColumnsExitDoesNot()
{
    {
        auto w = open();
        w->form->show();
        w->child<QTableView>("ListView1")->horizontalHeader()->resizeSection(0, 333);
        w->child<QAction>("Exit1")->trigger();
        QCOMPARE(w->quits, 1);
    }
    QCOMPARE(stored(QStringLiteral("Column1")), std::nullopt);
    auto w = open();
    w->form->show();
    w->child<QTableView>("ListView1")->horizontalHeader()->resizeSection(0, 333);
    w->child<QTableView>("ListView1")->horizontalHeader()->resizeSection(1, 111);
    QVERIFY(w->form->close());
    QCOMPARE(stored(QStringLiteral("Column1")), std::optional<QString>(QStringLiteral("333")));
    QCOMPARE(stored(QStringLiteral("Column2")), std::optional<QString>(QStringLiteral("111")));
}

// Columns: the starting filter, the text after checking CheckBoxFile, and the text after
// unchecking it. Checking removes wildcards ("*.tx?" becomes ".tx"); unchecking wraps the text in
// stars (".tx" becomes "*.tx*", "report" becomes "*report*"), and an empty text becomes "*".
void TestUiStartup::caseBoxRewritesFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("uncheckedAgain");
    QTest::newRow("masks") << "*.tx?"
                           << ".tx"
                           << "*.tx*";
    QTest::newRow("empty") << ""
                           << ""
                           << "*";
    QTest::newRow("plain") << "report"
                           << "report"
                           << "*report*";
}

void TestUiStartup::caseBoxRewritesFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, checked);
    QFETCH(QString, uncheckedAgain);
    auto w = open();
    auto *edit = w->child<QLineEdit>("EditFile");
    auto *box = w->child<QCheckBox>("CheckBoxFile");
    edit->setText(filter);
    box->click();
    QCOMPARE(edit->text(), checked);
    // The rewritten text is what gets stored under Filename, along with the box state.
    QCOMPARE(stored(QStringLiteral("Filename")), std::optional<QString>(checked));
    QCOMPARE(stored(QStringLiteral("CheckBoxFile")), std::optional<QString>(QStringLiteral("ON")));
    box->click();
    QCOMPARE(edit->text(), uncheckedAgain);
    QCOMPARE(stored(QStringLiteral("CheckBoxFile")), std::optional<QString>(QStringLiteral("OFF")));
}

// Turning the item on fills in 1000000000. Turning it off empties the field but keeps the stored
// 777, which the next turn on brings back, and a later edit stores 888.
void TestUiStartup::ignoreLargeFilesRefillsLastLimit()
{
    auto w = open();
    auto *item = w->child<QAction>("IgnoreLargeFiles1");
    auto *edit = w->child<QLineEdit>("EditIgnoreSize");
    item->trigger();
    QCOMPARE(edit->text(), QStringLiteral("1000000000"));
    edit->setText(QStringLiteral("777"));
    item->trigger(); // off: emptied, the stored limit stays
    QCOMPARE(edit->text(), QString());
    QVERIFY(w->child<QWidget>("PanelIgnoreSize")->isHidden());
    QCOMPARE(stored(QStringLiteral("IgnoreSizeMaximum")),
             std::optional<QString>(QStringLiteral("777")));
    item->trigger();
    QCOMPARE(edit->text(), QStringLiteral("777"));
    edit->setText(QStringLiteral("888"));
    QCOMPARE(stored(QStringLiteral("IgnoreSizeMaximum")),
             std::optional<QString>(QStringLiteral("888")));
}

// Turning search text off empties the field, hides its row and stores an empty Search; turning it
// on shows the row again.
void TestUiStartup::searchTextOffEmptiesAndStores()
{
    auto w = open();
    w->child<QPlainTextEdit>("EditText")->setPlainText(QStringLiteral("needle"));
    w->child<QAction>("SearchText1")->trigger();
    QCOMPARE(w->child<QPlainTextEdit>("EditText")->toPlainText(), QString());
    QVERIFY(w->child<QWidget>("PanelFindText")->isHidden());
    QCOMPARE(stored(QStringLiteral("Search")), std::optional<QString>(QString()));
    w->child<QAction>("SearchText1")->trigger();
    QVERIFY(!w->child<QWidget>("PanelFindText")->isHidden());
}

// When search text is off from the settings, the restored text is kept. Destroying the window
// stores Search and SearchText unchanged.
void TestUiStartup::searchTextOffAtStartKeepsTheText()
{
    writeSettings("SearchText=OFF\r\nSearch=foo\r\n");
    auto w = open();
    QVERIFY(w->child<QWidget>("PanelFindText")->isHidden());
    QVERIFY(!w->child<QAction>("SearchText1")->isChecked());
    QCOMPARE(w->child<QPlainTextEdit>("EditText")->toPlainText(), QStringLiteral("foo"));
    w.reset();
    QCOMPARE(stored(QStringLiteral("Search")), std::optional<QString>(QStringLiteral("foo")));
    QCOMPARE(stored(QStringLiteral("SearchText")), std::optional<QString>(QStringLiteral("OFF")));
    // The next start is the same, and turning the item on shows the text.
    w = open();
    w->child<QAction>("SearchText1")->trigger();
    QVERIFY(!w->child<QWidget>("PanelFindText")->isHidden());
    QCOMPARE(w->child<QPlainTextEdit>("EditText")->toPlainText(), QStringLiteral("foo"));
}

// Columns: which dialog to bring up and the title it must show.
void TestUiStartup::dialogTitles_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("title");
    QTest::newRow("directory not found") << "directory"
                                         << "WARNING";
    QTest::newRow("file error") << "file"
                                << "ERROR";
    QTest::newRow("reset question") << "reset"
                                    << "Confirmation";
    QTest::newRow("Xpdf missing") << "xpdf"
                                  << "Warning";
    QTest::newRow("folder browser") << "browse"
                                    << "Select folder:";
}

void TestUiStartup::dialogTitles()
{
    QFETCH(QString, dialog);
    QFETCH(QString, title);
    // With the program's own set-up: Qt would append a display name to the
    // title the window system shows for every window, so none may be set
    // (the display name then follows the application name).
    setUpApplication();
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    setUpApplication();

    // The file with invalid bytes is only used by the "file" case, which searches this tree.
    writeFile(*m_dir, QStringLiteral("tree/bad.txt"), "hello \xC3\x28");
    auto w = open();
    QStringList titles;
    // A modal dialog runs its own event loop, so a timer every 5 ms does the checking. It records
    // each modal's title once, using the "seen" property, then answers No if there is such a
    // button, else Ok, and rejects any other dialog.
    QTimer closer;
    closer.setInterval(5);
    connect(&closer, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->property("seen").toBool())
            return;
        modal->setProperty("seen", true);
        titles.append(modal->windowTitle());
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            (box->button(QMessageBox::No) ? box->button(QMessageBox::No)
                                          : box->button(QMessageBox::Ok))
                ->click();
        else
            static_cast<QDialog *>(modal)->reject();
    });
    closer.start();
    // PATH is saved because the xpdf case points it at a folder that does not exist, so the tool
    // cannot be found; it is put back at the end.
    const QByteArray path = qgetenv("PATH");
    if (dialog == QLatin1String("directory")) {
        w->child<QLineEdit>("LabelDirectory")->setText(m_dir->filePath(QStringLiteral("none")));
        w->child<QPushButton>("Button1")->click();
    } else if (dialog == QLatin1String("file")) {
        w->child<QAction>("ShowErrors1")->trigger();
        w->child<QAction>("UTF81")->trigger();
        w->child<QPlainTextEdit>("EditText")->setPlainText(QStringLiteral("hello"));
        w->child<QLineEdit>("LabelDirectory")->setText(m_dir->filePath(QStringLiteral("tree")));
        w->child<QPushButton>("Button1")->click();
        QTRY_COMPARE(w->child<QPushButton>("Button1")->text(), QStringLiteral("Start"));
    } else if (dialog == QLatin1String("reset")) {
        w->child<QAction>("ResettoDefaults1")->trigger();
    } else if (dialog == QLatin1String("xpdf")) {
        qputenv("PATH", m_dir->filePath(QStringLiteral("empty")).toLocal8Bit());
        w->child<QAction>("Xpdf1")->trigger();
    } else {
        w->child<QToolButton>("BitBtn1")->click();
    }
    QTRY_COMPARE(titles, QStringList{title});
    qputenv("PATH", path);
}

// Columns: the argument, with @ standing for the temporary folder, and the expected folder
// relative to it. A file argument, absolute or relative, gives its folder; an argument ending in
// .tvop leaves the stored folder.
void TestUiStartup::commandLine_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("folder"); // relative to the temporary folder
    QTest::newRow("folder") << "@/data"
                            << "data";
    QTest::newRow("file") << "@/data/report.txt"
                          << "data";
    QTest::newRow("relative") << "data/report.txt"
                              << "data";
    QTest::newRow("operation file is not a folder") << "@/data/job.tvop"
                                                    << "stored";
}

void TestUiStartup::commandLine()
{
    QFETCH(QString, argument);
    QFETCH(QString, folder);
    writeFile(*m_dir, QStringLiteral("data/report.txt"), "x");
    writeFile(*m_dir, QStringLiteral("stored/x"), "x");
    writeSettings("Folder=" + m_dir->filePath(QStringLiteral("stored")).toUtf8() + "\r\n");
    // replace changes the fetched copy in place, putting the temporary folder path where the @
    // was.
    auto w = open({QStringLiteral("ignored"), argument.replace(u'@', m_dir->path())});
    // Before the window is shown, the folder is still the stored one.
    QCOMPARE(w->form->currentFolder(), m_dir->filePath(QStringLiteral("stored")));
    w->form->show(); // the command line is handled when the window shows
    QCOMPARE(w->form->currentFolder(), m_dir->filePath(folder));
    QCOMPARE(w->child<QLineEdit>("LabelDirectory")->text(), m_dir->filePath(folder));
}

void TestUiStartup::resetToDefaults_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("yes") << QMessageBox::Yes;
    QTest::newRow("no") << QMessageBox::No;
}

// Yes restarts and quits once each and deletes both the settings file and reopen.txt; No keeps
// both files.
void TestUiStartup::resetToDefaults()
{
    QFETCH(QMessageBox::StandardButton, answer);
    writeSettings("ShowErrors=ON\r\n");
    writeFile(*m_dir, QStringLiteral("reopen.txt"), "\xEF\xBB\xBF/data\r\n");
    auto w = open();
    BoxAnswerer box(answer);
    w->child<QAction>("ResettoDefaults1")->trigger();
    QCOMPARE(box.titles, QStringList{QStringLiteral("Confirmation")});
    QCOMPARE(box.texts, QStringList{QStringLiteral("Restart Application?")});
    const bool reset = answer == QMessageBox::Yes;
    QCOMPARE(w->restarts, reset ? 1 : 0);
    QCOMPARE(w->quits, reset ? 1 : 0);
    QCOMPARE(QFile::exists(iniPath()), !reset);
    QCOMPARE(QFile::exists(m_dir->filePath(QStringLiteral("reopen.txt"))), !reset);
    // Nothing is written any more after a reset, not even on closing.
    w->form->close();
    QCOMPARE(QFile::exists(iniPath()), !reset);
}

// Without a HelpAddress setting the built-in address is opened. With one, the same path part that
// the built-in address has is added after the stored address, with a slash.
void TestUiStartup::onlineHelp()
{
    auto w = open();
    w->child<QAction>("Help2")->trigger();
    QCOMPARE(w->opened,
             QList<QUrl>{QUrl(QStringLiteral("https://www.kelbrix.com/help/tarvolin/"))});
    w.reset();
    writeSettings("HelpAddress=https://help.example.org/docs\r\n");
    w = open();
    w->child<QAction>("Help2")->trigger();
    QCOMPARE(w->opened,
             QList<QUrl>{QUrl(QStringLiteral("https://help.example.org/docs/tarvolin/"))});
}

// When Xpdf cannot be found on PATH, a warning starting "File not found!" appears, and PlainText
// stays chosen both in the menu and in the stored setting.
void TestUiStartup::xpdfMissingKeepsChoice()
{
    writeSettings("PdfProcessing=PlainText\r\n");
    auto w = open();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", m_dir->filePath(QStringLiteral("empty")).toLocal8Bit());
    BoxAnswerer box;
    w->child<QAction>("Xpdf1")->trigger();
    QTRY_COMPARE(box.titles, QStringList{QStringLiteral("Warning")});
    qputenv("PATH", path);
    QVERIFY2(box.texts.value(0).startsWith(QLatin1String("File not found!\n\n")),
             qPrintable(box.texts.value(0)));
    QVERIFY(w->child<QAction>("PlainText1")->isChecked());
    QVERIFY(!w->child<QAction>("Xpdf1")->isChecked());
    QCOMPARE(stored(QStringLiteral("PdfProcessing")),
             std::optional<QString>(QStringLiteral("PlainText")));
}

QTEST_MAIN(TestUiStartup)
#include "tst_ui_startup.moc"
