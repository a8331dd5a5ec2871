/*
 * Qt Test suite that drives the main search window through WindowFixture, with a fresh temporary
 * folder for each test that holds settings.ini and reopen.txt. The first group changes one control
 * at a time, as a user would, and checks four things: which settings lines are newly written,
 * which panel rows show and in what order, what SearchRequest and run settings result, and what a
 * restarted window restores. The second group covers the folder setter and the directory history
 * file and menu, the folder browser dialog, and a history file that cannot be written. Helpers
 * read both files back raw, so each check sees what is on disk.
 */
#include "app/directoryhistory.h"
#include "support/requestfields.h"
#include "support/tempfiles.h"
#include "ui/balloonhint.h"
#include "uitestsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

// Every row widget that shownRows inspects. Their order here does not matter, because shownRows
// sorts the shown rows by their y position.
const char *const rowNames[] = {"PanelDirectory",  "PanelFilename",   "PanelFindText",
                                "PanelIgnoreText", "PanelIgnoreSize", "PanelSettings",
                                "PanelStart",      "ListView1"};

// Turns Latin-1 literals into a QStringList in the same order. It is used both for expected row
// lists and for sequences of menu items to trigger.
QStringList rows(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

// The rows a freshly opened window shows with no stored settings: the ignore-text and size-limit
// panels are hidden.
const QStringList designedRows = rows({"PanelDirectory", "PanelFilename", "PanelFindText",
                                       "PanelSettings", "PanelStart", "ListView1"});

// The "Key=Value" lines of the settings file, as written.
QStringList settingsLines(const QString &path)
{
    // A file that cannot be opened gives an empty list. Splitting on CRLF leaves an empty piece
    // after the final line break, and removeAll drops it along with any blank line.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

// The items of a menu: "-" for a separator, "(off)" after a disabled item.
QStringList menuItems(const QMenu *menu)
{
    // Produces a flat list, so a whole menu can be compared in one QCOMPARE.
    QStringList items;
    for (const QAction *action : menu->actions())
        items.append(action->isSeparator()
                         ? QStringLiteral("-")
                         : action->text() +
                               (action->isEnabled() ? QString() : QStringLiteral("(off)")));
    return items;
}

// Returns the first action whose text matches exactly, so an entry whose menu text escapes an
// ampersand must be looked up with "&&". qFatal ends the whole test run, not only the current
// test.
QAction *menuItem(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    qFatal("no menu item %s", qPrintable(text));
}

// Flattens the options a run used into one line, so a data row can state the whole expected run as
// a string. The three-argument arg call fills the lowest remaining markers %2 to %4, and the
// following int args then fill %5 to %12 in order.
QString describeRun(const LiveOptions &live, const RunSettings &run)
{
    const DecoderSwitches &s = run.switches;
    return QStringLiteral("errors=%1 docx=%2 pdf=%3 encoding=%4 word=%5 doc=%6 excel=%7 "
                          "powerpoint=%8 rtf=%9 outlook=%10 eml=%11 mbox=%12")
        .arg(int(live.ShowErrorsFlag))
        .arg(docxSettingValue(live.DocxDecoder), pdfWaySettingValue(live.pdfWay),
             encodingSettingValue({run.AutoDetectEncoding, run.ForcedEncoding}))
        .arg(int(s.WordAvailable()))
        .arg(int(s.UseWordForDoc()))
        .arg(int(s.UseExcel()))
        .arg(int(s.UsePowerpoint()))
        .arg(int(s.UseRtfDecoder()))
        .arg(int(s.UseOutlook()))
        .arg(int(s.UseEmlDecoder()))
        .arg(int(s.UseMboxDecoder()));
}

} // namespace

// Each slot gets an empty temporary folder from init(). The private helpers open windows on that
// folder and read its files back.
class TestUiOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before every test function and before every data row, so no row sees the
    // files another row wrote.
    void init();
    void eachOption_data();
    void eachOption();
    void rowsKeepTheirOrder_data();
    void rowsKeepTheirOrder();
    void optionsReachTheRun_data();
    void optionsReachTheRun();
    void controlsMakeTheRequest_data();
    void controlsMakeTheRequest();
    void restartRestoresEveryOption();
    void caseBoxSetByCodeRewritesFilter_data();
    void caseBoxSetByCodeRewritesFilter();
    void lineBreakInALineBoxKeepsTheFileWhole();
    void balloonHint();

    void folderSetter_data();
    void folderSetter();
    void historyMenu();
    void typingStoresOnlyStartRemembers();
    void startupAndCommandLineAreRemembered();
    void folderBrowser_data();
    void folderBrowser();
    void unwritableHistoryIsReportedOnce();

private:
    // The settings file the window reads and writes inside the temporary folder.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("settings.ini")); }
    // The directory history file inside the temporary folder.
    QString historyPath() const { return m_dir->filePath(QStringLiteral("reopen.txt")); }
    QByteArray historyBytes() const
    {
        QFile file(historyPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    // Adds the UTF-8 BOM and the [Settings] header. The caller's lines must carry their own CRLF
    // endings.
    void writeSettings(const QByteArray &lines)
    {
        writeFile(*m_dir, QStringLiteral("settings.ini"), "\xEF\xBB\xBF[Settings]\r\n" + lines);
    }
    // Shows the form before returning, because some handling only happens on show (see
    // startupAndCommandLineAreRemembered). adjust is handed to the fixture so a test can change
    // the AppFormEnvironment, as optionsReachTheRun does for the office answers.
    std::unique_ptr<WindowFixture>
    open(const QStringList &arguments = {},
         const std::function<void(AppFormEnvironment &)> &adjust = {})
    {
        auto w = std::make_unique<WindowFixture>(m_dir->path(), arguments, m_dir->path(), adjust);
        w->form->show();
        return w;
    }
    // Reads one key through a new SettingsStore on the ini path, so the value comes from the file
    // rather than from the form.
    std::optional<QString> stored(const QString &key) const
    {
        return SettingsStore(iniPath()).value(key);
    }
    // The rows not hidden, from the top; each panel must sit right below the
    // row before it.
    static QStringList shownRows(WindowFixture &w);
    static void act(WindowFixture &w, const QString &object, const QString &typed);
    static QStringList snapshot(WindowFixture &w);
    // mkpath also succeeds when the folder exists, so calling this twice with one name returns the
    // same path. folderBrowser relies on this to recompute the chosen folder.
    QString folder(const char *name) const
    {
        const QString path = m_dir->filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        return path;
    }

    // Replacing it in init() destroys the previous QTemporaryDir, which removes that folder with
    // its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestUiOptions::init()
{
    // Assigning here releases the previous test's directory before the new one is checked.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QStringList TestUiOptions::shownRows(WindowFixture &w)
{
    // Activating the layout first makes the geometry reflect the most recent show or hide calls
    // before any y position is read.
    w.form->centralWidget()->layout()->activate();
    QList<QWidget *> shown;
    for (const char *name : rowNames) {
        QWidget *row = w.child<QWidget>(name);
        // isHidden reports an explicit hide even when an ancestor is not visible, so only rows the
        // form itself hid are left out.
        if (!row->isHidden())
            shown.append(row);
    }
    std::sort(shown.begin(), shown.end(),
              [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
    QStringList names;
    // bottom is the lower edge of the previous shown row. The value -1 means no row has been seen
    // yet, so the top row is never marked.
    int bottom = -1;
    for (const QWidget *row : shown) {
        QString name = row->objectName();
        const bool panel = name.startsWith(QLatin1String("Panel"));
        // A panel must start exactly at the previous row's bottom. For example, PanelDirectory at
        // y 0 with height 30 requires the next panel at y 30. ListView1 only must not overlap the
        // row above it. A row that breaks the rule is named with "(misplaced)", so the list
        // comparison fails visibly.
        if (bottom >= 0 && (panel ? row->y() != bottom : row->y() < bottom))
            name += QStringLiteral("(misplaced)");
        names.append(name);
        bottom = row->y() + row->height();
    }
    return names;
}

// Changes one control as the user would: a menu item is chosen, a box
// clicked, a text typed over the old one.
void TestUiOptions::act(WindowFixture &w, const QString &object, const QString &typed)
{
    // findChild searches recursively by object name, so menu actions, boxes and edits nested
    // anywhere under the form are found.
    QObject *target = w.form->findChild<QObject *>(object);
    QVERIFY2(target, qPrintable(object));
    if (auto *item = qobject_cast<QAction *>(target)) {
        // For a checkable action, trigger() flips the check state and emits triggered, just as
        // choosing the menu item does.
        item->trigger();
    } else if (auto *box = qobject_cast<QCheckBox *>(target)) {
        // Clicks near the left edge, halfway down, where the indicator sits, so the box toggles
        // through its normal click path.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    } else if (auto *line = qobject_cast<QLineEdit *>(target)) {
        // Selecting everything first makes the typed text replace the old text. keyClicks then
        // sends one key event per character, so edit signals fire as they do for real typing.
        line->selectAll();
        QTest::keyClicks(line, typed);
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(target)) {
        text->selectAll();
        // A newline in typed becomes a Return key between lines: "alpha\nbeta" is typed as
        // "alpha", Return, "beta".
        const QStringList lines = typed.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(text, Qt::Key_Return);
            QTest::keyClicks(text, lines[i]);
        }
    } else {
        // Any other kind of object is not a control this helper can change.
        QFAIL(qPrintable(object));
    }
}

void TestUiOptions::eachOption_data()
{
    QTest::addColumn<QString>("before"); // an item chosen first, or empty
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("written"); // every key the change writes
    QTest::addColumn<QStringList>("shown");
    // The typed text is read as UTF-8, while object names stay Latin-1.
    auto row = [](const char *name, const char *before, const char *object, const char *typed,
                  QStringList written, QStringList shown) {
        QTest::newRow(name) << QString::fromLatin1(before) << QString::fromLatin1(object)
                            << QString::fromUtf8(typed) << written << shown;
    };
    // With Ignore Text on, its panel sits between the find-text panel and the settings panel.
    const QStringList withIgnoreText =
        rows({"PanelDirectory", "PanelFilename", "PanelFindText", "PanelIgnoreText",
              "PanelSettings", "PanelStart", "ListView1"});
    const QStringList withIgnoreSize =
        rows({"PanelDirectory", "PanelFilename", "PanelFindText", "PanelIgnoreSize",
              "PanelSettings", "PanelStart", "ListView1"});

    // Check boxes: "ON"/"OFF" and nothing else, except the filter rewrite.
    row("Case-Sensitive (filter)", "", "CheckBoxFile", "", {"Filename=", "CheckBoxFile=ON"},
        designedRows);
    row("Case-Sensitive (text)", "", "CheckBoxText", "", {"CheckBoxText=ON"}, designedRows);
    row("Case-Sensitive (ignore)", "IgnoreText1", "CheckBoxIgnore", "", {"CheckBoxIgnore=ON"},
        withIgnoreText);
    row("Hide File Path", "", "CheckBox2", "", {"CheckBoxHidePath=ON"}, designedRows);
    // Subfolders are included in the designed window, so one click writes OFF.
    row("Include Subfolders", "", "CheckBox3", "", {"CheckBoxSubfolders=OFF"}, designedRows);
    row("Show Icons", "", "CheckBox4", "", {"CheckBoxIcons=ON"}, designedRows);
    row("Hide File Extension", "", "CheckBox6", "", {"CheckBoxHideExt=ON"}, designedRows);

    // Toggling items.
    row("Decode Word Files (DOC)", "", "DecodeWordFilesDOC1", "", {"DecodeDOC=ON"}, designedRows);
    row("Decode Excel Files", "", "DecodeExcelFiles1", "", {"DecodeExcel=ON"}, designedRows);
    row("Decode Powerpoint Files", "", "DecodePowerpointFiles1", "", {"DecodePowerpoint=ON"},
        designedRows);
    row("Decode RTF Files", "", "DecodeRTFFiles1", "", {"DecodeRTF=ON"}, designedRows);
    row("Decode Outlook Files", "", "DecodeOutlookFilesPSTOSTMSGOFT1", "", {"DecodeOutlook=ON"},
        designedRows);
    row("Decode EML Files", "", "DecodeEMLFiles1", "", {"DecodeEML=ON"}, designedRows);
    row("Decode MBOX Files", "", "DecodeMBOXFiles1", "", {"DecodeMBOX=ON"}, designedRows);
    row("Show Errors", "", "ShowErrors1", "", {"ShowErrors=ON"}, designedRows);
    // The item triggered in before is on when the baseline is taken, so only the OFF line counts
    // as new: the ON line was already in the file.
    row("Show Errors off again", "ShowErrors1", "ShowErrors1", "", {"ShowErrors=OFF"},
        designedRows);
    // Turning Search Text off also clears the search text, which writes an empty Search value, and
    // hides PanelFindText.
    row("Search Text off", "", "SearchText1", "", {"SearchText=OFF", "Search="},
        rows({"PanelDirectory", "PanelFilename", "PanelSettings", "PanelStart", "ListView1"}));
    row("Search Text on again", "SearchText1", "SearchText1", "", {"SearchText=ON"}, designedRows);
    row("Ignore Text", "", "IgnoreText1", "", {"IgnoreText=ON"}, withIgnoreText);
    row("Ignore Text off again", "IgnoreText1", "IgnoreText1", "", {"IgnoreText=OFF", "Ignore="},
        designedRows);
    // Turning the size limit on writes its default maximum along with the switch.
    row("Ignore Large Files", "", "IgnoreLargeFiles1", "",
        {"IgnoreSize=ON", "IgnoreSizeMaximum=1000000000"}, withIgnoreSize);
    // Only the switch line is new here: the maximum written when it was turned on stays in the
    // file unchanged.
    row("Ignore Large Files off again (limit kept)", "IgnoreLargeFiles1", "IgnoreLargeFiles1", "",
        {"IgnoreSize=OFF"}, designedRows);

    // Radio items, also the one checked already.
    row("Plain Text", "", "PlainText1", "", {"PdfProcessing=PlainText"}, designedRows);
    row("PDFium", "", "PDFium1", "", {"PdfProcessing=PDFium"}, designedRows);
    row("PDFium after Plain Text", "PlainText1", "PDFium1", "", {"PdfProcessing=PDFium"},
        designedRows);
    row("Xpdf", "", "Xpdf1", "", {"PdfProcessing=Xpdf"}, designedRows);
    row("Built-in Decoder", "", "BuiltinDecoder1", "", {"DocxProcessing=BuiltinDecoder"},
        designedRows);
    row("Microsoft Word", "", "MicrosoftWord1", "", {"DocxProcessing=MicrosoftWord"}, designedRows);
    row("Automatic Detection", "", "AutomaticDetection1", "", {"TextEncoding=AutomaticDetection"},
        designedRows);
    row("Automatic Detection after UTF-8", "UTF81", "AutomaticDetection1", "",
        {"TextEncoding=AutomaticDetection"}, designedRows);
    row("ANSI", "", "ANSI1", "", {"TextEncoding=ANSI"}, designedRows);
    row("ASCII", "", "ASCII1", "", {"TextEncoding=ASCII"}, designedRows);
    row("UTF-7", "", "UTF71", "", {"TextEncoding=UTF7"}, designedRows);
    row("UTF-8", "", "UTF81", "", {"TextEncoding=UTF8"}, designedRows);
    row("UTF-16 BE", "", "UTF16BE1", "", {"TextEncoding=UTF16BE"}, designedRows);
    row("UTF-16 LE", "", "UTF16LE1", "", {"TextEncoding=UTF16LE"}, designedRows);
    // The existing/missing mode writes nothing, which matches restartRestoresEveryOption, where
    // this mode is not restored.
    row("Search Text is missing", "", "ListfileswhereSearchTextismissing1", "", {}, designedRows);
    row("Search Text is existing", "ListfileswhereSearchTextismissing1",
        "ListfileswhereSearchTextisexisting1", "", {}, designedRows);

    // Edit boxes: the whole text as typed.
    row("Directory typed", "", "LabelDirectory", "/typed/folder/", {"Folder=/typed/folder/"},
        designedRows);
    row("Filename Filter", "", "EditFile", "*.cpp *.h", {"Filename=*.cpp *.h"}, designedRows);
    row("Search Text", "", "EditText", "needle", {"Search=needle"}, designedRows);
    row("Ignore Text", "IgnoreText1", "EditIgnore", "skip me", {"Ignore=skip me"}, withIgnoreText);
    row("Size limit", "IgnoreLargeFiles1", "EditIgnoreSize", "4096", {"IgnoreSizeMaximum=4096"},
        withIgnoreSize);
    // The limit text is stored as typed even when it is not a plain number.
    row("Size limit not a number", "IgnoreLargeFiles1", "EditIgnoreSize", "1e6",
        {"IgnoreSizeMaximum=1e6"}, withIgnoreSize);
}

void TestUiOptions::eachOption()
{
    QFETCH(QString, before);
    QFETCH(QString, object);
    QFETCH(QString, typed);
    QFETCH(QStringList, written);
    QFETCH(QStringList, shown);
    // The Xpdf item needs pdftotext; without it on PATH this row cannot be checked.
    if (object == QLatin1String("Xpdf1") &&
        QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("no pdftotext on PATH");
    auto w = open();
    // The before item is triggered before the baseline is taken, so its own writes are not
    // counted.
    if (!before.isEmpty())
        w->child<QAction>(before.toLatin1().constData())->trigger();
    const QStringList linesBefore = settingsLines(iniPath());
    const QByteArray historyBefore = historyBytes();

    act(*w, object, typed);

    QStringList changed;
    // A line counts as written if it was not in the file before. Lines that vanished are not
    // checked here.
    for (const QString &line : settingsLines(iniPath()))
        if (!linesBefore.contains(line))
            changed.append(line);
    // The order in which keys are written does not matter. written is a local copy from QFETCH, so
    // sorting it changes nothing outside this row.
    std::sort(changed.begin(), changed.end());
    std::sort(written.begin(), written.end());
    QCOMPARE(changed, written);
    QCOMPARE(shownRows(*w), shown);
    // No option touches the directory history.
    QCOMPARE(historyBytes(), historyBefore);
}

void TestUiOptions::rowsKeepTheirOrder_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("shown");
    // The size limit is turned on first, yet the ignore-text panel still goes above it, so the
    // rows follow a fixed order rather than the order they appeared in.
    QTest::newRow("size limit, then ignore text")
        << rows({"IgnoreLargeFiles1", "IgnoreText1"})
        << rows({"PanelDirectory", "PanelFilename", "PanelFindText", "PanelIgnoreText",
                 "PanelIgnoreSize", "PanelSettings", "PanelStart", "ListView1"});
    // With the find-text panel hidden, the ignore-text panel moves up directly under
    // PanelFilename.
    QTest::newRow("ignore text without search text")
        << rows({"SearchText1", "IgnoreText1"})
        << rows({"PanelDirectory", "PanelFilename", "PanelIgnoreText", "PanelSettings",
                 "PanelStart", "ListView1"});
    QTest::newRow("search text shown again above ignore text and size limit")
        << rows({"SearchText1", "IgnoreLargeFiles1", "IgnoreText1", "SearchText1"})
        << rows({"PanelDirectory", "PanelFilename", "PanelFindText", "PanelIgnoreText",
                 "PanelIgnoreSize", "PanelSettings", "PanelStart", "ListView1"});
    // Ignore Text and the size limit are each toggled on and off, and Search Text is turned off,
    // leaving all three panels hidden.
    QTest::newRow("all three off")
        << rows({"IgnoreText1", "IgnoreLargeFiles1", "SearchText1", "IgnoreText1",
                 "IgnoreLargeFiles1"})
        << rows({"PanelDirectory", "PanelFilename", "PanelSettings", "PanelStart", "ListView1"});
}

void TestUiOptions::rowsKeepTheirOrder()
{
    QFETCH(QStringList, items);
    QFETCH(QStringList, shown);
    auto w = open();
    for (const QString &item : items)
        w->child<QAction>(item.toLatin1().constData())->trigger();
    QCOMPARE(shownRows(*w), shown);
}

void TestUiOptions::optionsReachTheRun_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("office"); // the office programs are registered
    QTest::addColumn<QString>("expected");
    // The run settings of a window nobody touched. word is 0 because the rows marked false report
    // no office programs.
    const QString designed = QStringLiteral(
        "errors=0 docx=BuiltinDecoder pdf=PDFium encoding=AutomaticDetection word=0 doc=0 "
        "excel=0 powerpoint=0 rtf=0 outlook=0 eml=0 mbox=0");
    // Copies designed and replaces one substring, so each row states only what it changes.
    auto with = [&](const char *from, const char *to) {
        return QString(designed).replace(QLatin1String(from), QLatin1String(to));
    };
    QTest::newRow("designed") << QStringList{} << false << designed;
    QTest::newRow("Show Errors") << rows({"ShowErrors1"}) << false << with("errors=0", "errors=1");
    // The second trigger turns the item off again, giving the designed run.
    QTest::newRow("Show Errors twice") << rows({"ShowErrors1", "ShowErrors1"}) << false << designed;
    QTest::newRow("Microsoft Word")
        << rows({"MicrosoftWord1"}) << false << with("BuiltinDecoder", "MicrosoftWord");
    QTest::newRow("Built-in Decoder again")
        << rows({"MicrosoftWord1", "BuiltinDecoder1"}) << false << designed;
    QTest::newRow("Plain Text") << rows({"PlainText1"}) << false
                                << with("pdf=PDFium", "pdf=PlainText");
    const struct
    {
        const char *item;
        const char *value;
    } encodings[] = {{"ANSI1", "ANSI"}, {"ASCII1", "ASCII"},     {"UTF71", "UTF7"},
                     {"UTF81", "UTF8"}, {"UTF16BE1", "UTF16BE"}, {"UTF16LE1", "UTF16LE"}};
    // Each encoding row replaces only the encoding value in the designed line.
    for (const auto &e : encodings)
        QTest::newRow(e.item) << rows({e.item}) << false
                              << QString(designed).replace(QLatin1String("AutomaticDetection"),
                                                           QLatin1String(e.value));
    QTest::newRow("Automatic Detection again")
        << rows({"UTF81", "AutomaticDetection1"}) << false << designed;
    QTest::newRow("RTF, EML, MBOX")
        << rows({"DecodeRTFFiles1", "DecodeEMLFiles1", "DecodeMBOXFiles1"}) << false
        << with("rtf=0 outlook=0 eml=0 mbox=0", "rtf=1 outlook=0 eml=1 mbox=1");
    const QStringList officeItems =
        rows({"DecodeWordFilesDOC1", "DecodeExcelFiles1", "DecodePowerpointFiles1",
              "DecodeOutlookFilesPSTOSTMSGOFT1"});
    // Without office programs, the DOC, Excel, PowerPoint and Outlook switches read 0 even though
    // their items were turned on.
    QTest::newRow("office items, no office") << officeItems << false << designed;
    // With office programs but no items turned on, only WordAvailable becomes 1.
    QTest::newRow("no office items, office") << QStringList{} << true << with("word=0", "word=1");
    QTest::newRow("office items, office")
        << officeItems << true
        << QStringLiteral("errors=0 docx=BuiltinDecoder pdf=PDFium encoding=AutomaticDetection "
                          "word=1 doc=1 excel=1 powerpoint=1 rtf=0 outlook=1 eml=0 mbox=0");
}

void TestUiOptions::optionsReachTheRun()
{
    QFETCH(QStringList, items);
    QFETCH(bool, office);
    QFETCH(QString, expected);
    // All four office answers return the row's flag. The lambda captures office by value, so it
    // stays valid after this function returns.
    auto w = open({}, [office](AppFormEnvironment &env) {
        const auto answer = [office] { return office; };
        env.office = {answer, answer, answer, answer};
    });
    for (const QString &item : items)
        w->child<QAction>(item.toLatin1().constData())->trigger();
    // The run needs an existing folder, so one is created and set before Start is pressed.
    w->form->KlasorDegisti(folder("tree"));
    w->form->Button1Click();
    // QTRY_VERIFY keeps processing events until the search ends or the QtTest timeout passes.
    QTRY_VERIFY(!w->form->isSearching());
    QCOMPARE(describeRun(*w->form->liveOptions(), w->form->lastRunSettings()), expected);
}

void TestUiOptions::controlsMakeTheRequest_data()
{
    QTest::addColumn<QStringList>("steps"); // "Object" (chosen, clicked) or "Object=typed"
    QTest::addColumn<QStringList>(
        "changed"); // request fields that differ from the designed window's
    auto row = [](const char *name, QStringList steps, QStringList changed) {
        QTest::newRow(name) << steps << changed;
    };
    row("designed", {}, {});
    row("filter typed", {"EditFile=*.txt"}, {"EditFileText=*.txt"});
    // Checking the case box rewrites "*.tx?" to ".tx" by dropping the wildcards.
    row("filter case rewrites it", {"EditFile=*.tx?", "CheckBoxFile"},
        {"EditFileText=.tx", "casesensitivefile=1"});
    // Checking and unchecking the box gives the designed request again.
    row("filter case off again", {"CheckBoxFile", "CheckBoxFile"}, {});
    // The typed line break reaches the request as CRLF. requestFields shows it escaped, as
    // backslash-r backslash-n.
    row("search text of two lines", {"EditText=alpha\nbeta", "CheckBoxText"},
        {"EditText=alpha\\r\\nbeta", "casesensitivetext=1"});
    // Turning Search Text off clears the typed text, so the request matches the designed one.
    row("Search Text off empties it", {"EditText=alpha", "SearchText1"}, {});
    row("ignore text", {"IgnoreText1", "EditIgnore=hay", "CheckBoxIgnore"},
        {"EditIgnore=hay", "casesensitiveignore=1"});
    row("size limit", {"IgnoreLargeFiles1", "EditIgnoreSize=1000"}, {"EditIgnoreSize=1000"});
    // Turning the size limit off empties its text, so nothing differs from the designed request.
    row("size limit off empties it", {"IgnoreLargeFiles1", "IgnoreLargeFiles1"}, {});
    row("subfolders and missing mode", {"CheckBox3", "ListfileswhereSearchTextismissing1"},
        {"CheckBoxIncludeSubfolders=0", "ListFilesWhereTextIsMissing=1"});
    row("existing mode again",
        {"ListfileswhereSearchTextismissing1", "ListfileswhereSearchTextisexisting1"}, {});
    // The decoders field lists DOC, MBOX, RTF in that order, not in the RTF, MBOX, DOC order they
    // were clicked.
    row("decoder switches", {"DecodeRTFFiles1", "DecodeMBOXFiles1", "DecodeWordFilesDOC1"},
        {"decoders=DecodeDOC,DecodeMBOX,DecodeRTF"});
    row("choices", {"MicrosoftWord1", "PlainText1", "UTF81", "ShowErrors1"},
        {"DocxDecoder=MicrosoftWord", "pdfWay=PlainText", "encoding=UTF8", "ShowErrorsFlag=1"});
    // Hide File Path, Show Icons and Hide File Extension change no request field.
    row("view boxes are not part of it", {"CheckBox2", "CheckBox4", "CheckBox6"}, {});
}

void TestUiOptions::controlsMakeTheRequest()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, changed);
    auto w = open();
    // The baseline every row compares against.
    const SearchRequest designed = w->form->request();
    // A default SearchRequest with only the folder filled in must equal the designed window's
    // request, so the designed controls match the request defaults.
    SearchRequest fresh;
    fresh.folder = w->form->currentFolder();
    QCOMPARE(requestFields(designed), requestFields(fresh));
    for (const QString &step : steps) {
        // A step splits at its first '=', so typed text may itself contain '='. A step without '='
        // is a click or a menu choice with no typed text.
        const qsizetype typed = step.indexOf(u'=');
        act(*w, typed < 0 ? step : step.left(typed), typed < 0 ? QString() : step.mid(typed + 1));
    }
    QCOMPARE(requestChanges(designed, w->form->request()), changed);
    // What the worker reads was published with the last change.
    QVERIFY(*w->form->liveOptions() == w->form->request().liveOptions());
}

// Every option a user can set, as a list of "object: state" lines.
QStringList TestUiOptions::snapshot(WindowFixture &w)
{
    QStringList lines;
    // Only named, checkable actions count as options.
    QList<QAction *> items = w.form->findChildren<QAction *>();
    for (const QAction *item : items)
        if (item->isCheckable() && !item->objectName().isEmpty())
            lines.append(item->objectName() + QStringLiteral(": ") +
                         (item->isChecked() ? QStringLiteral("checked") : QString()));
    for (const QCheckBox *box : w.form->findChildren<QCheckBox *>())
        lines.append(box->objectName() + QStringLiteral(": ") +
                     (box->isChecked() ? QStringLiteral("checked") : QString()));
    // Line edits without an object name are skipped.
    for (const QLineEdit *line : w.form->findChildren<QLineEdit *>())
        if (!line->objectName().isEmpty())
            lines.append(line->objectName() + QStringLiteral(": ") + line->text());
    for (const QPlainTextEdit *text : w.form->findChildren<QPlainTextEdit *>())
        lines.append(text->objectName() + QStringLiteral(": ") + text->toPlainText());
    // Besides the controls, the visible row layout and the current folder are part of the state
    // compared across a restart.
    lines.append(QStringLiteral("rows: ") + shownRows(w).join(u' '));
    lines.append(QStringLiteral("folder: ") + w.form->currentFolder());
    // Sorting makes the list independent of the order in which findChildren returns widgets.
    lines.sort();
    return lines;
}

void TestUiOptions::restartRestoresEveryOption()
{
    // Xpdf is chosen below, and that choice needs pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("no pdftotext on PATH");
    const QString data = folder("data");
    QStringList before;
    SearchRequest requestBefore;
    {
        auto w = open();
        // Each item is triggered once, which turns a switch on or picks a radio choice that
        // differs from the designed one.
        for (const char *item :
             {"ShowErrors1", "IgnoreText1", "IgnoreLargeFiles1", "Xpdf1", "MicrosoftWord1",
              "UTF16BE1", "DecodeWordFilesDOC1", "DecodeExcelFiles1", "DecodePowerpointFiles1",
              "DecodeRTFFiles1", "DecodeOutlookFilesPSTOSTMSGOFT1", "DecodeEMLFiles1",
              "DecodeMBOXFiles1", "ListfileswhereSearchTextismissing1"})
            w->child<QAction>(item)->trigger();
        // The boxes are clicked before the filter is typed, so the rewrite that the case box makes
        // does not change the final "Report" filter.
        for (const char *box : {"CheckBoxFile", "CheckBoxText", "CheckBoxIgnore", "CheckBox2",
                                "CheckBox3", "CheckBox4", "CheckBox6"})
            act(*w, QString::fromLatin1(box), {});
        act(*w, QStringLiteral("EditFile"), QStringLiteral("Report"));
        act(*w, QStringLiteral("EditText"), QStringLiteral("needle"));
        act(*w, QStringLiteral("EditIgnore"), QStringLiteral("hay"));
        act(*w, QStringLiteral("EditIgnoreSize"), QStringLiteral("12345"));
        // The folder is given with a trailing separator, and the snapshot holds it without one, as
        // the check on LabelDirectory below shows.
        w->form->KlasorDegisti(data + u'/');
        before = snapshot(*w);
        requestBefore = w->form->request();
    }
    auto w = open();
    QStringList after = snapshot(*w);
    // The restored controls make the same request, the mode aside.
    QCOMPARE(requestChanges(requestBefore, w->form->request()),
             QStringList{"ListFilesWhereTextIsMissing=0"});
    // The existing/missing choice is not kept: it starts at "existing".
    const QStringList modeBefore = {QStringLiteral("ListfileswhereSearchTextisexisting1: "),
                                    QStringLiteral("ListfileswhereSearchTextismissing1: checked")};
    const QStringList modeAfter = {QStringLiteral("ListfileswhereSearchTextisexisting1: checked"),
                                   QStringLiteral("ListfileswhereSearchTextismissing1: ")};
    // removeOne proves that each mode line was present and removes it, so the remaining lists can
    // be compared whole.
    for (const QString &line : modeBefore)
        QVERIFY2(before.removeOne(line), qPrintable(line));
    for (const QString &line : modeAfter)
        QVERIFY2(after.removeOne(line), qPrintable(line));
    QCOMPARE(after, before);
    QVERIFY(before.contains(QStringLiteral("LabelDirectory: ") + data));
    QVERIFY(before.contains(QStringLiteral("EditIgnoreSize: 12345")));
    QVERIFY(before.contains(QStringLiteral("EditFile: Report")));
    QCOMPARE(w->form->liveOptions()->pdfWay, PdfWay::Xpdf);
    QCOMPARE(w->form->liveOptions()->DocxDecoder, DocxDecoderChoice::MicrosoftWord);
    QVERIFY(w->form->liveOptions()->ShowErrorsFlag);

    // The size limit survives the row being off across a restart.
    w->child<QAction>("IgnoreLargeFiles1")->trigger();
    w = open();
    QVERIFY(w->child<QWidget>("PanelIgnoreSize")->isHidden());
    QCOMPARE(w->child<QLineEdit>("EditIgnoreSize")->text(), QString());
    w->child<QAction>("IgnoreLargeFiles1")->trigger();
    QCOMPARE(w->child<QLineEdit>("EditIgnoreSize")->text(), QStringLiteral("12345"));
}

void TestUiOptions::caseBoxSetByCodeRewritesFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("unchecked");
    // Checking strips the wildcards: "*.tx?" becomes ".tx". Unchecking wraps the text in
    // asterisks: ".tx" becomes "*.tx*".
    QTest::newRow("masks") << "*.tx?"
                           << ".tx"
                           << "*.tx*";
    // Checking strips everything here, leaving "". Unchecking the empty filter then gives a single
    // "*", not "**".
    QTest::newRow("only wildcards") << "*?*"
                                    << ""
                                    << "*";
}

// An operation file sets the box without a click: the filter follows all the same.
void TestUiOptions::caseBoxSetByCodeRewritesFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, checked);
    QFETCH(QString, unchecked);
    auto w = open();
    auto *edit = w->child<QLineEdit>("EditFile");
    auto *box = w->child<QCheckBox>("CheckBoxFile");
    // setText and setChecked change the widgets without any user input, which is how the operation
    // file sets them.
    edit->setText(filter);
    box->setChecked(true);
    QCOMPARE(edit->text(), checked);
    QCOMPARE(stored(QStringLiteral("Filename")), std::optional<QString>(checked));
    QCOMPARE(stored(QStringLiteral("CheckBoxFile")), std::optional<QString>(QStringLiteral("ON")));
    box->setChecked(false);
    QCOMPARE(edit->text(), unchecked);
    QCOMPARE(stored(QStringLiteral("CheckBoxFile")), std::optional<QString>(QStringLiteral("OFF")));
}

void TestUiOptions::lineBreakInALineBoxKeepsTheFileWhole()
{
    {
        auto w = open();
        // The pasted text holds a line break, which a single-line box would not normally receive
        // from typing.
        QGuiApplication::clipboard()->setText(QStringLiteral("*.a\n*.b"));
        auto *edit = w->child<QLineEdit>("EditFile");
        edit->selectAll();
        edit->paste();
        QCOMPARE(edit->text(), QStringLiteral("*.a\n*.b"));
    }
    // Every line of the file is a header or a key with its value.
    for (const QString &line : settingsLines(iniPath()))
        QVERIFY2(line.startsWith(u'[') || line.contains(u'=') || line == QStringLiteral("\xFEFF"),
                 qPrintable(line));
    // SettingsStore reads back only the part before the break, while the reopened window below
    // still shows both lines.
    QCOMPARE(stored(QStringLiteral("Filename")), std::optional<QString>(QStringLiteral("*.a")));
    auto w = open();
    QCOMPARE(w->child<QLineEdit>("EditFile")->text(), QStringLiteral("*.a\n*.b"));
}

void TestUiOptions::balloonHint()
{
    auto w = open();
    auto *box = w->child<QCheckBox>("CheckBoxFile");
    auto *hint = w->form->findChild<BalloonHint *>(QStringLiteral("CheckBoxFileHint"));
    QVERIFY(hint);
    // The hint is the balloon, so the box must not also carry a tooltip.
    QVERIFY(box->toolTip().isEmpty()); // the balloon, not a second tip
    QVERIFY(!hint->isVisible());
    const QPointF inside(4, 4);
    // The enter event carries the local, scene and global positions of the point, as a real mouse
    // entry would.
    QEnterEvent enter(inside, inside, box->mapToGlobal(inside));
    QApplication::sendEvent(box, &enter);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->title(), QStringLiteral("Wildcards can be used if Case-Sensitive is disabled"));
    QCOMPARE(hint->text(),
             QStringLiteral("Wildcards are asterisks (*) or question marks (?).\nAn asterisk "
                            "matches any number of characters. A question mark matches a single "
                            "arbitrary character."));
    // The picture is checked in device-independent pixels, so the result does not depend on the
    // screen scale.
    QCOMPARE(hint->picture().deviceIndependentSize().toSize(), QSize(64, 64));
    // Beside the box: right below it, across its width.
    const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
    // The top of the hint must lie within 10 pixels below the box's bottom edge.
    QVERIFY(hint->y() > boxOnScreen.bottom() && hint->y() < boxOnScreen.bottom() + 10);
    // The hint must overlap the box horizontally.
    QVERIFY(hint->x() <= boxOnScreen.right() && hint->geometry().right() >= boxOnScreen.left());
    // Leaving the box hides the hint again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box, &leave);
    QVERIFY(!hint->isVisible());
}

// ---------------------------------------------------------------------------
// The folder setter and the directory history

void TestUiOptions::folderSetter_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("chosenAgain"); // the entry chosen from the menu later
    // One trailing separator is removed.
    QTest::newRow("trailing separator removed") << "/srv/data/"
                                                << "/srv/data"
                                                << "/srv/data";
    // Only one separator is removed, leaving "/srv/data/". Choosing that entry from the menu later
    // passes it through the setter again, which removes the second one.
    QTest::newRow("only one separator removed") << "/srv/data//"
                                                << "/srv/data/"
                                                << "/srv/data";
    QTest::newRow("without separator") << "/srv/data"
                                       << "/srv/data"
                                       << "/srv/data";
    // The root is kept as "/" rather than reduced to an empty string.
    QTest::newRow("the root stays") << "/"
                                    << "/"
                                    << "/";
    // The folder keeps its ampersand; only the menu text doubles it, so Qt does not treat it as a
    // shortcut marker.
    QTest::newRow("an ampersand") << "/srv/R&D"
                                  << "/srv/R&D"
                                  << "/srv/R&D";
    // An empty folder is also stored and recorded in the history.
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestUiOptions::folderSetter()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QFETCH(QString, chosenAgain);
    auto w = open();
    w->form->KlasorDegisti(given);
    QCOMPARE(w->form->currentFolder(), expected);
    QCOMPARE(w->child<QLineEdit>("LabelDirectory")->text(), expected);
    QCOMPARE(stored(QStringLiteral("Folder")), std::optional<QString>(expected));
    // The last entry is the newest, and the history file is written in that order too.
    QCOMPARE(w->form->directoryHistory().entries().last(), expected);
    QVERIFY(historyBytes().endsWith(expected.toUtf8() + "\r\n"));
    // The newest entry heads the menu; choosing it sets that very folder.
    const QMenu *menu = w->child<QMenu>("PopupMenuReopen");
    QAction *first = menu->actions().first();
    // The newest entry heads the menu, with each ampersand doubled for display.
    QCOMPARE(first->text(), QString(expected).replace(u'&', QStringLiteral("&&")));
    QVERIFY(!first->icon().isNull());
    // Setting another folder puts /elsewhere at the top of the menu, so the folder set above is
    // now at index 1.
    w->form->KlasorDegisti(QStringLiteral("/elsewhere"));
    menu->actions().at(1)->trigger();
    QCOMPARE(w->form->currentFolder(), chosenAgain);
    QCOMPARE(w->form->directoryHistory().entries().last(), chosenAgain);
}

void TestUiOptions::historyMenu()
{
    const QString start = folder("start");
    // The stored start-up folder exists, so the window opens on it.
    writeSettings("Folder=" + start.toUtf8() + "\r\n");
    // The history file lists the oldest entry first, while the menu shows the newest first.
    writeFile(*m_dir, QStringLiteral("reopen.txt"), "\xEF\xBB\xBF/a\r\n/b\r\n");
    auto w = open();
    const QMenu *menu = w->child<QMenu>("PopupMenuReopen");
    QCOMPARE(w->child<QToolButton>("BitBtn1")->menu(), menu);
    // The start-up folder is the newest entry.
    QCOMPARE(menuItems(menu), (QStringList{start, "/b", "/a", "-", "Clear Directory History",
                                           "Disable Directory History"}));

    // Choosing an entry moves it to the top of the menu and to the end of the file.
    menuItem(menu, QStringLiteral("/a"))->trigger();
    QCOMPARE(w->form->currentFolder(), QStringLiteral("/a"));
    QCOMPARE(menuItems(menu), (QStringList{"/a", start, "/b", "-", "Clear Directory History",
                                           "Disable Directory History"}));
    QCOMPARE(historyBytes(), "\xEF\xBB\xBF/b\r\n" + start.toUtf8() + "\r\n/a\r\n");

    // Clearing leaves only the BOM in the file and a disabled Empty item in the menu. The current
    // folder stays as it was.
    menuItem(menu, QStringLiteral("Clear Directory History"))->trigger();
    QCOMPARE(historyBytes(), QByteArray("\xEF\xBB\xBF"));
    QCOMPARE(menuItems(menu), (QStringList{"Empty(off)", "-", "Disable Directory History"}));
    QCOMPARE(w->form->currentFolder(), QStringLiteral("/a"));

    w->form->KlasorDegisti(QStringLiteral("/c"));
    // Disabling deletes the file and stores Reopen=False. The menu then offers only Enable
    // Directory History.
    menuItem(menu, QStringLiteral("Disable Directory History"))->trigger();
    QCOMPARE(historyBytes(), QByteArray("<none>"));
    QCOMPARE(stored(QStringLiteral("Reopen")), std::optional<QString>(QStringLiteral("False")));
    QCOMPARE(menuItems(menu), QStringList{"Enable Directory History"});
    // Off: folders are set but not remembered.
    w->form->KlasorDegisti(QStringLiteral("/d"));
    QCOMPARE(w->form->currentFolder(), QStringLiteral("/d"));
    QCOMPARE(historyBytes(), QByteArray("<none>"));
    QCOMPARE(w->form->directoryHistory().entries(), QStringList{});
    QCOMPARE(menuItems(menu), QStringList{"Enable Directory History"});

    // Off stays off after a restart, which does not remember its folder either.
    w = open();
    menu = w->child<QMenu>("PopupMenuReopen");
    QCOMPARE(menuItems(menu), QStringList{"Enable Directory History"});
    QCOMPARE(historyBytes(), QByteArray("<none>"));

    // After enabling, the history starts empty, and "/e/" is recorded without its trailing
    // separator.
    menuItem(menu, QStringLiteral("Enable Directory History"))->trigger();
    QCOMPARE(stored(QStringLiteral("Reopen")), std::optional<QString>(QStringLiteral("True")));
    QCOMPARE(menuItems(menu), (QStringList{"Empty(off)", "-", "Disable Directory History"}));
    w->form->KlasorDegisti(QStringLiteral("/e/"));
    QCOMPARE(menuItems(menu),
             (QStringList{"/e", "-", "Clear Directory History", "Disable Directory History"}));
    QCOMPARE(historyBytes(), QByteArray("\xEF\xBB\xBF/e\r\n"));
}

void TestUiOptions::typingStoresOnlyStartRemembers()
{
    const QString start = folder("start");
    const QString target = folder("target");
    writeSettings("Folder=" + start.toUtf8() + "\r\n");
    auto w = open();
    auto *field = w->child<QLineEdit>("LabelDirectory");
    // The history as it stands after start-up, which typing alone must not change.
    const QByteArray remembered = historyBytes();

    // A folder that does not exist is stored as typed; Start reports it and
    // remembers nothing.
    field->selectAll();
    // Typing stores Folder at once, but the current folder stays at start until Start is pressed.
    QTest::keyClicks(field, QStringLiteral("/no/such/folder"));
    QCOMPARE(stored(QStringLiteral("Folder")),
             std::optional<QString>(QStringLiteral("/no/such/folder")));
    QCOMPARE(w->form->currentFolder(), start);
    {
        // BoxAnswerer gathers the texts of the message boxes shown while it is in scope.
        BoxAnswerer box;
        w->form->Button1Click();
        QCOMPARE(box.texts, QStringList{QStringLiteral("Directory not found!\n\n/no/such/folder")});
    }
    QCOMPARE(historyBytes(), remembered);

    field->selectAll();
    // A valid folder typed with a trailing separator is still not applied or recorded before
    // Start.
    QTest::keyClicks(field, target + u'/');
    QCOMPARE(w->form->currentFolder(), start);
    QCOMPARE(historyBytes(), remembered);
    // Start applies the typed folder without its separator and adds it to the history after start.
    w->form->Button1Click();
    QTRY_VERIFY(!w->form->isSearching());
    QCOMPARE(w->form->currentFolder(), target);
    QCOMPARE(field->text(), target);
    QCOMPARE(stored(QStringLiteral("Folder")), std::optional<QString>(target));
    QCOMPARE(w->form->directoryHistory().entries(), (QStringList{start, target}));
}

void TestUiOptions::startupAndCommandLineAreRemembered()
{
    const QString stored = folder("stored");
    const QString data = folder("data");
    writeFile(*m_dir, QStringLiteral("data/report.txt"), "x");
    // The stored folder has a trailing separator, and the history holds it without one.
    writeSettings("Folder=" + stored.toUtf8() + "/\r\n");
    // The fixture is built directly, without open(), so the form is not shown yet. The argument is
    // a file, and its folder is the one that gets recorded.
    auto w = std::make_unique<WindowFixture>(
        m_dir->path(), QStringList{data + QStringLiteral("/report.txt")}, m_dir->path());
    QCOMPARE(w->form->directoryHistory().entries(), QStringList{stored});
    w->form->show(); // the command line is handled when the window shows
    QCOMPARE(w->form->directoryHistory().entries(), (QStringList{stored, data}));
    // The file keeps the same order as the entries, oldest first, each line ending in CRLF.
    QCOMPARE(historyBytes(), "\xEF\xBB\xBF" + stored.toUtf8() + "\r\n" + data.toUtf8() + "\r\n");
}

void TestUiOptions::folderBrowser_data()
{
    QTest::addColumn<QString>("choice"); // relative to the temporary folder; empty: cancelled
    QTest::newRow("Select at once keeps the current folder") << "start";
    QTest::newRow("another folder chosen") << "start/inner";
    QTest::newRow("cancelled") << QString();
}

void TestUiOptions::folderBrowser()
{
    QFETCH(QString, choice);
    const QString start = folder("start");
    folder("start/inner");
    writeSettings("Folder=" + start.toUtf8() + "\r\n");
    auto w = open();
    QString title, accept;
    QStringList initial;
    bool handled = false;
    // The folder dialog is modal, so a 5 ms timer answers it from inside its event loop. handled
    // stops the timer's later firings from answering again.
    QTimer answer;
    answer.setInterval(5);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || handled)
            return;
        handled = true;
        title = dialog->windowTitle();
        accept = dialog->labelText(QFileDialog::Accept);
        // Read before any selection is made, this is the folder the dialog starts on.
        initial = dialog->selectedFiles(); // what "Select" would take now
        if (choice.isEmpty()) {
            dialog->reject();
            return;
        }
        // For the "start" row the dialog is accepted on the folder it opened with.
        if (choice != QLatin1String("start"))
            dialog->selectFile(folder(choice.toUtf8().constData()));
        QMetaObject::invokeMethod(dialog, "accept"); // as the Select button does
    });
    answer.start();
    // The click opens the dialog. handled is checked right after the click returns.
    w->child<QToolButton>("BitBtn1")->click();
    QVERIFY(handled);
    QCOMPARE(title, QStringLiteral("Select folder:"));
    QCOMPARE(accept, QStringLiteral("Select"));
    QCOMPARE(initial, QStringList{start});
    // folder() returns the same path for the same name. A cancelled dialog leaves the start folder
    // in place.
    const QString chosen = choice.isEmpty() ? start : folder(choice.toUtf8().constData());
    QCOMPARE(w->form->currentFolder(), chosen);
    // Accepting the folder that is already current adds no second history entry.
    QCOMPARE(w->form->directoryHistory().entries(),
             (chosen == start ? QStringList{start} : QStringList{start, chosen}));
}

void TestUiOptions::unwritableHistoryIsReportedOnce()
{
    // A directory named reopen.txt keeps the history file from being written.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("reopen.txt")));
    BoxAnswerer box;
    auto w = open();
    // QTRY_COMPARE waits while processing events, so a box opened later by the event loop is still
    // counted.
    QTRY_COMPARE(box.texts.size(), 1);
    QVERIFY2(box.texts.first().contains(historyPath()), qPrintable(box.texts.first()));
    // The folders are still offered for this session, without a box for each.
    w->form->KlasorDegisti(QStringLiteral("/x"));
    QCOMPARE(menuItems(w->child<QMenu>("PopupMenuReopen")).first(), QStringLiteral("/x"));
    // Processing events here lets any queued second box appear before the count is checked.
    QCoreApplication::processEvents(); // a second box would open here
    QCOMPARE(box.texts.size(), 1);
}

// QTEST_MAIN provides main() and runs every private slot. The class is declared in this .cpp with
// Q_OBJECT, so the .moc include below is needed for its slots to be found.
QTEST_MAIN(TestUiOptions)
#include "tst_ui_options.moc"
