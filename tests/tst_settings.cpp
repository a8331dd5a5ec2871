/*
 * Tests the settings store and the start-up helpers around it. SettingsStore is opened on a file
 * path; changes go through setValue or setText, which write the file back in UTF-8 with a
 * byte-order mark and CRLF line ends, keeping lines and sections the store does not use; value()
 * and text() read keys back. init() gives each test a fresh temporary folder, so no test sees
 * another's settings.ini. The remaining tests cover free functions: choosing a writable settings
 * folder, turning command-line arguments into a target, deriving decoder switches from the choices
 * and the installation checks, mapping choices to and from their setting strings, and building the
 * help address and the caption.
 */
#include "app/appinfo.h"
#include "app/commandline.h"
#include "app/runchoices.h"
#include "app/settingsfolder.h"
#include "app/settingsstore.h"
#include "support/tempfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void fileFormat();
    void everyKeyRoundTrips_data();
    void everyKeyRoundTrips();
    void namesMatchWithoutCaseValuesExactly();
    void unknownLinesAreKept();
    void unreadableFileIsReplaced_data();
    void unreadableFileIsReplaced();
    void unchangedValueIsNotWritten();
    void failedWriteIsReported();
    void multiLineText_data();
    void multiLineText();
    void olderMultiLineFileReadsFirstLine();
    void settingsFolder();
    void staleProbeDoesNotMakeFolderReadOnly();
    void commandLine_data();
    void commandLine();
    void decoderSwitches_data();
    void decoderSwitches();
    void choiceValues();
    void helpPage();

private:
    // Every test works on settings.ini in the current temporary folder.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("settings.ini")); }
    // Returns an empty array when the file cannot be opened, so a missing file compares as no
    // bytes.
    QByteArray fileBytes() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Held by pointer so that init() can replace it before each test; the folder being replaced is
    // deleted with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSettings::fileFormat()
{
    SettingsStore store(iniPath());
    QVERIFY(store.setValue(QStringLiteral("Filename"), QStringLiteral("*.txt")));
    // The file starts with a byte-order mark and a [Settings] line, ends each line with CRLF, and
    // stores the non-ASCII value as UTF-8.
    QVERIFY(store.setValue(QStringLiteral("Folder"), QStringLiteral("/home/ä")));
    QCOMPARE(fileBytes(),
             QByteArray("\xEF\xBB\xBF[Settings]\r\nFilename=*.txt\r\nFolder=/home/\xC3\xA4\r\n"));
}

void TestSettings::everyKeyRoundTrips_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Values that are awkward for the format: a negative number, "=" inside a value, quotes and
    // ";", and leading and trailing blanks, all of which must come back unchanged.
    const char *rows[][2] = {
        {"Left", "-20"},
        {"Top", "40"},
        {"Width", "900"},
        {"Height", "700"},
        {"WindowState", "Maximized"},
        {"ShowErrors", "ON"},
        {"Column1", "300"},
        {"Column2", "abc"},
        {"SearchText", "OFF"},
        {"IgnoreText", "ON"},
        {"IgnoreSize", "ON"},
        {"IgnoreSizeMaximum", "5000"},
        {"PdfProcessing", "Xpdf"},
        {"TextEncoding", "UTF16BE"},
        {"DocxProcessing", "MicrosoftWord"},
        {"DecodeDOC", "ON"},
        {"DecodeExcel", "ON"},
        {"DecodePowerpoint", "ON"},
        {"DecodeRTF", "ON"},
        {"DecodeOutlook", "ON"},
        {"DecodeEML", "ON"},
        {"DecodeMBOX", "ON"},
        {"CheckBoxFile", "ON"},
        {"CheckBoxText", "ON"},
        {"CheckBoxIgnore", "ON"},
        {"CheckBoxHidePath", "ON"},
        {"CheckBoxHideExt", "ON"},
        {"CheckBoxIcons", "ON"},
        {"CheckBoxSubfolders", "OFF"},
        {"Reopen", "False"},
        {"Folder", "/srv/data = files"},
        {"Filename", "*.txt; \"a b\""},
        {"Search", " leading and trailing blanks "},
        {"Ignore", "x=y"},
    };
    // Each row is tagged with its key name, so a failure names the key.
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromUtf8(row[1]);
}

void TestSettings::everyKeyRoundTrips()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    {
        SettingsStore store(iniPath());
        QVERIFY(store.setValue(QStringLiteral("Other"), QStringLiteral("1")));
        QVERIFY(store.setValue(key, value));
    }
    const SettingsStore reread(iniPath());
    QCOMPARE(reread.value(key), std::optional<QString>(value));
    QCOMPARE(reread.value(QStringLiteral("Other")), std::optional<QString>(QStringLiteral("1")));
}

void TestSettings::namesMatchWithoutCaseValuesExactly()
{
    // Lower-case section and key names, blanks around a key, mixed LF and CRLF line ends, and an
    // empty value.
    writeFile(*m_dir, QStringLiteral("settings.ini"),
              "[settings]\nshowerrors=on\n  WIDTH =800\r\nTop=\n");
    SettingsStore store(iniPath());
    QCOMPARE(store.value(QStringLiteral("ShowErrors")),
             std::optional<QString>(QStringLiteral("on")));
    QCOMPARE(store.value(QStringLiteral("Width")), std::optional<QString>(QStringLiteral("800")));
    // An empty value is present: an engaged optional holding an empty string, unlike the missing
    // Left key.
    QCOMPARE(store.value(QStringLiteral("Top")), std::optional<QString>(QString()));
    QVERIFY(!store.contains(QStringLiteral("Left")));
    // Writing a key in other case changes the existing line.
    QVERIFY(store.setValue(QStringLiteral("ShowErrors"), QStringLiteral("ON")));
    // The write normalises the file: it adds a byte-order mark, uses CRLF throughout and drops the
    // blanks around WIDTH. Names keep their own case, and only the value of showerrors changes.
    QCOMPARE(fileBytes(),
             QByteArray("\xEF\xBB\xBF[settings]\r\nshowerrors=ON\r\nWIDTH=800\r\nTop=\r\n"));
}

void TestSettings::unknownLinesAreKept()
{
    // A line without "=", a line starting with ";", and a key in another section.
    writeFile(*m_dir, QStringLiteral("settings.ini"),
              "\xEF\xBB\xBF[Other]\r\nA=1\r\n[Settings]\r\nbeta\r\n; note=1\r\nFilename=*\r\n");
    SettingsStore store(iniPath());
    QVERIFY(!store.contains(QStringLiteral("beta")));
    QVERIFY(!store.contains(QStringLiteral("; note")));
    QVERIFY(!store.contains(QStringLiteral("A"))); // another section
    QVERIFY(store.setValue(QStringLiteral("Filename"), QStringLiteral("*.c")));
    // Setting Filename rewrites only its own line; all other lines come back byte for byte.
    QCOMPARE(
        fileBytes(),
        QByteArray(
            "\xEF\xBB\xBF[Other]\r\nA=1\r\n[Settings]\r\nbeta\r\n; note=1\r\nFilename=*.c\r\n"));
}

void TestSettings::unreadableFileIsReplaced_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("replaced");
    // Bytes that are not valid UTF-8 make the file unreadable.
    QTest::newRow("cp1252 text") << QByteArray("[Settings]\r\nFolder=C:\\M\xFCller\r\n") << true;
    // A multi-byte sequence cut off at the end of the file also makes it unreadable.
    QTest::newRow("cut sequence at end") << QByteArray("[Settings]\r\nSearch=\xC3") << true;
    // Valid UTF-8 is read even without the byte-order mark, as the last check of the slot shows.
    QTest::newRow("utf-8 without bom")
        << QByteArray("[Settings]\r\nFolder=/M\xC3\xBCller\r\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestSettings::unreadableFileIsReplaced()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, replaced);
    writeFile(*m_dir, QStringLiteral("settings.ini"), bytes);
    SettingsStore store(iniPath());
    QCOMPARE(store.replacedUnreadableFile(), replaced);
    // After replacing an unreadable file, nothing is left at the path and the store starts empty.
    QCOMPARE(QFile::exists(iniPath()), !replaced);
    QCOMPARE(store.contains(QStringLiteral("Folder")), bytes.contains("Folder") && !replaced);
    if (bytes.contains("Folder=/M"))
        QCOMPARE(store.value(QStringLiteral("Folder")),
                 std::optional<QString>(QStringLiteral("/Müller")));
}

void TestSettings::unchangedValueIsNotWritten()
{
    SettingsStore store(iniPath());
    QVERIFY(store.setValue(QStringLiteral("Width"), QStringLiteral("800")));
    // The file is deleted behind the store's back; writing the same value again must not recreate
    // it, which shows an unchanged value skips the write.
    QVERIFY(QFile::remove(iniPath()));
    QVERIFY(store.setValue(QStringLiteral("Width"), QStringLiteral("800")));
    QVERIFY(!QFile::exists(iniPath()));
    // A different value writes the file again.
    QVERIFY(store.setValue(QStringLiteral("Width"), QStringLiteral("801")));
    QVERIFY(fileBytes().contains("Width=801\r\n"));
}

void TestSettings::failedWriteIsReported()
{
    const QString folder = m_dir->filePath(QStringLiteral("gone"));
    // The folder exists when the store is created and is removed before the write, so the write
    // fails.
    QVERIFY(QDir().mkpath(folder));
    SettingsStore store(folder + QStringLiteral("/settings.ini"));
    QStringList messages;
    // The handler is called once for the failed write, with a message naming the file.
    store.setWriteErrorHandler([&](const QString &message) { messages.append(message); });
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(!store.setValue(QStringLiteral("Width"), QStringLiteral("800")));
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains(QStringLiteral("settings.ini")));
    // The value stays in memory.
    QCOMPARE(store.value(QStringLiteral("Width")), std::optional<QString>(QStringLiteral("800")));
}

void TestSettings::multiLineText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("two lines") << QStringLiteral("alpha\r\nbeta") << QStringLiteral("alpha");
    // Backslashes, including ones followed by r or n, must survive the escaping of line breaks in
    // the stored multi-line copy.
    QTest::newRow("backslashes") << QStringLiteral("C:\\new\\r\r\n\\n\\")
                                 << QStringLiteral("C:\\new\\r");
    // An empty first line leaves the plain key empty while text() still returns the whole text.
    QTest::newRow("empty first line") << QStringLiteral("\r\nsecond") << QString();
    // A trailing break survives the round trip through text(); the plain key holds only "one".
    QTest::newRow("trailing break") << QStringLiteral("one\r\n") << QStringLiteral("one");
    QTest::newRow("single line") << QStringLiteral("plain \\n text")
                                 << QStringLiteral("plain \\n text");
}

void TestSettings::multiLineText()
{
    QFETCH(QString, text);
    QFETCH(QString, firstLine);
    {
        SettingsStore store(iniPath());
        QVERIFY(store.setText(QStringLiteral("Search"), text));
    }
    const SettingsStore reread(iniPath());
    QCOMPARE(reread.text(QStringLiteral("Search")), text);
    // The plain key holds only the first line; the whole text is read through text().
    QCOMPARE(reread.value(QStringLiteral("Search")), std::optional<QString>(firstLine));
    // A text that becomes one line again drops its multi-line copy.
    SettingsStore store(iniPath());
    QVERIFY(store.setText(QStringLiteral("Search"), QStringLiteral("single")));
    QVERIFY(!fileBytes().contains("SearchMultiline"));
    QCOMPARE(SettingsStore(iniPath()).text(QStringLiteral("Search")), QStringLiteral("single"));
}

void TestSettings::olderMultiLineFileReadsFirstLine()
{
    // As an older program wrote it: the raw line break inside the value.
    writeFile(*m_dir, QStringLiteral("settings.ini"),
              "\xEF\xBB\xBF[Settings]\r\nSearch=alpha\r\nbeta\r\n");
    // The stray "beta" line has no "=", so it is not a key and only alpha is read.
    QCOMPARE(SettingsStore(iniPath()).text(QStringLiteral("Search")), QStringLiteral("alpha"));
    // The key rewritten by such a program after a multi-line text was stored:
    // the key wins over the stale copy.
    writeFile(*m_dir, QStringLiteral("settings.ini"),
              "\xEF\xBB\xBF[Settings]\r\nSearch=gamma\r\nSearchMultiline=alpha\\r\\nbeta\r\n");
    QCOMPARE(SettingsStore(iniPath()).text(QStringLiteral("Search")), QStringLiteral("gamma"));
}

void TestSettings::settingsFolder()
{
    const QString exeFolder = m_dir->filePath(QStringLiteral("bin"));
    const QString configHome = m_dir->filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(exeFolder));
    // A writable program folder is used as it is; the probe file leaves nothing behind, and the
    // config home is not created.
    QCOMPARE(settingsfolder::choose(exeFolder, configHome), exeFolder);
    QVERIFY(!QFile::exists(exeFolder + QStringLiteral("/chk.tmp")));
    QVERIFY(!QFileInfo::exists(configHome));

    // A folder where nothing can be created (here: one that does not exist).
    const QString missing = m_dir->filePath(QStringLiteral("no/such/bin"));
    // Falls back to a fixed subfolder of the config home, which choose() creates.
    const QString chosen = settingsfolder::choose(missing, configHome);
    QCOMPARE(chosen, configHome + QStringLiteral("/KELBRIX/Tarvolin"));
    QVERIFY(QFileInfo(chosen).isDir());
}

void TestSettings::staleProbeDoesNotMakeFolderReadOnly()
{
    writeFile(*m_dir, QStringLiteral("chk.tmp"), "left behind");
    // A leftover chk.tmp must not make isWritable fail, and the probe removes it afterwards.
    QVERIFY(settingsfolder::isWritable(m_dir->path()));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("chk.tmp"))));
}

void TestSettings::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path"); // relative to the temporary folder
    QTest::newRow("none") << QStringList() << int(CommandLineTarget::None) << QString();
    QTest::newRow("folder") << QStringList{QStringLiteral("@/sub")}
                            << int(CommandLineTarget::Folder) << QStringLiteral("sub");
    QTest::newRow("folder with separator")
        << QStringList{QStringLiteral("@/sub/")} << int(CommandLineTarget::Folder)
        << QStringLiteral("sub");
    // A file argument selects the folder that contains it; a path that does not exist does too,
    // judged from the path alone.
    QTest::newRow("file") << QStringList{QStringLiteral("@/sub/report.txt")}
                          << int(CommandLineTarget::Folder) << QStringLiteral("sub");
    QTest::newRow("missing file") << QStringList{QStringLiteral("@/gone/x.txt")}
                                  << int(CommandLineTarget::Folder) << QStringLiteral("gone");
    // A relative argument is resolved against the folder given as the second argument to
    // commandLineTarget.
    QTest::newRow("relative") << QStringList{QStringLiteral("sub")}
                              << int(CommandLineTarget::Folder) << QStringLiteral("sub");
    // Only the last argument counts; an empty expected path stands for the temporary folder
    // itself.
    QTest::newRow("last counts") << QStringList{QStringLiteral("@/sub"), QStringLiteral("@")}
                                 << int(CommandLineTarget::Folder) << QString();
    // The .TVOP extension marks an operation file, which keeps its file path instead of being
    // reduced to its folder.
    QTest::newRow("operation file")
        << QStringList{QStringLiteral("@/job.TVOP")} << int(CommandLineTarget::OperationFile)
        << QStringLiteral("job.TVOP");
}

void TestSettings::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(QString, path);
    writeFile(*m_dir, QStringLiteral("sub/report.txt"), "x");
    for (QString &argument : arguments)
        argument.replace(u'@', m_dir->path());
    const CommandLineTarget target = commandLineTarget(arguments, m_dir->path());
    QCOMPARE(int(target.kind), kind);
    if (kind != CommandLineTarget::None)
        QCOMPARE(target.path, path.isEmpty() ? m_dir->path() : m_dir->filePath(path));
}

void TestSettings::decoderSwitches_data()
{
    QTest::addColumn<bool>("choicesOn");
    QTest::addColumn<bool>("officeInstalled");
    // Each letter records one installation check that ran, in the order it ran.
    QTest::addColumn<QString>("expectedChecks");
    // With every choice off, only isWordInstalled is asked, since WordAvailable is reported
    // whatever the choices.
    QTest::newRow("all off, nothing installed") << false << false << QStringLiteral("W");
    // With the choices on, the other three checks run even when nothing is installed.
    QTest::newRow("all on, nothing installed") << true << false << QStringLiteral("WEPO");
    QTest::newRow("all on, all installed") << true << true << QStringLiteral("WEPO");
    QTest::newRow("all off, all installed") << false << true << QStringLiteral("W");
}

void TestSettings::decoderSwitches()
{
    QFETCH(bool, choicesOn);
    QFETCH(bool, officeInstalled);
    QFETCH(QString, expectedChecks);
    QString checks;
    OfficeRegistration office;
    office.isWordInstalled = [&] {
        checks += u'W';
        return officeInstalled;
    };
    office.isExcelInstalled = [&] {
        checks += u'E';
        return officeInstalled;
    };
    office.isPowerPointInstalled = [&] {
        checks += u'P';
        return officeInstalled;
    };
    office.isOutlookInstalled = [&] {
        checks += u'O';
        return officeInstalled;
    };
    DecoderSet choices;
    // Every decoder row that has a switch gets the same value.
    for (const DecoderRow &row : decoderTable())
        if (row.hasSwitch())
            choices.set(row.id, choicesOn);
    const DecoderSwitches s = decoderSwitchesFor(choices, office);
    QCOMPARE(checks, expectedChecks);
    QCOMPARE(s.WordAvailable(), officeInstalled);
    // The four switches that depend on an installation need both their choice and a true check;
    // the EML, MBOX and RTF switches follow the choice alone.
    const bool office_ = choicesOn && officeInstalled;
    QCOMPARE(s.UseWordForDoc(), office_);
    QCOMPARE(s.UseExcel(), office_);
    QCOMPARE(s.UsePowerpoint(), office_);
    QCOMPARE(s.UseOutlook(), office_);
    QCOMPARE(s.UseEmlDecoder(), choicesOn);
    QCOMPARE(s.UseMboxDecoder(), choicesOn);
    QCOMPARE(s.UseRtfDecoder(), choicesOn);
    // Unset checks answer false.
    QCOMPARE(decoderSwitchesFor(choices, OfficeRegistration{}).UseExcel(), false);
}

void TestSettings::choiceValues()
{
    for (const char *value :
         {"AutomaticDetection", "ANSI", "ASCII", "UTF7", "UTF8", "UTF16BE", "UTF16LE"}) {
        // Each setting string maps to a choice and back to the identical string.
        const auto choice = encodingChoiceFromSetting(QString::fromLatin1(value));
        QVERIFY2(choice.has_value(), value);
        QCOMPARE(encodingSettingValue(*choice), QString::fromLatin1(value));
    }
    // Matching is case-sensitive: "utf8" is rejected.
    QVERIFY(encodingChoiceFromSetting(QStringLiteral("utf8")) == std::nullopt);
    QCOMPARE(encodingChoiceFromSetting(QStringLiteral("UTF16LE"))->forced, TextEncoding::Utf16LE);
    for (const char *value : {"PlainText", "PDFium", "Xpdf"})
        QCOMPARE(pdfWaySettingValue(*pdfWayFromSetting(QString::fromLatin1(value))),
                 QString::fromLatin1(value));
    // The PDF value is matched case-sensitively too.
    QVERIFY(!pdfWayFromSetting(QStringLiteral("pdfium")));
    QCOMPARE(docxChoiceFromSetting(QStringLiteral("MicrosoftWord")),
             DocxDecoderChoice::MicrosoftWord);
    // Only the exact value MicrosoftWord is accepted.
    QVERIFY(!docxChoiceFromSetting(QStringLiteral("Word")));
}

void TestSettings::helpPage()
{
    QCOMPARE(appinfo::helpPageUrl(QStringLiteral("https://example.org/help")),
             QStringLiteral("https://example.org/help/tarvolin/"));
    // A separator is added only when the address lacks one: the default address gets just the
    // subfolder appended.
    QCOMPARE(appinfo::helpPageUrl(appinfo::defaultHelpAddress()),
             appinfo::defaultHelpAddress() + QStringLiteral("tarvolin/"));
    QCOMPARE(appinfo::windowCaption(), QStringLiteral("KELBRIX - Tarvolin"));
}

// Runs the slots without a GUI application object; the .moc include is needed for the Q_OBJECT
// class defined in this file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
