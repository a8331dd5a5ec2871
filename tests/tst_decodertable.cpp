// The decoder table and the per-file dispatch derived from it.

#include "extract/decoderregistry.h"
#include "search/fileevaluator.h"

#include <QSet>
#include <QTest>

// Checks that the rows of decoderTable() agree with each other, and how FileEvaluator::decoderFor
// picks a decoder for an extension from the switches, program detection and the DOCX choice.
class TestDecoderTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rows();
    void dispatch_data();
    void dispatch();
};

// Walks every row once and collects switch keys, menu object names and CLI names in sets, so any
// duplicate fails at the row that repeats it.
void TestDecoderTable::rows()
{
    const auto table = decoderTable();
    // The size must equal decoderCount; otherwise the index loop below would skip rows or run past
    // the end.
    QCOMPARE(int(table.size()), decoderCount);
    QSet<QString> keys, objectNames, cliNames, extensions;
    for (int i = 0; i < decoderCount; ++i) {
        const DecoderRow &row = table[std::size_t(i)];
        // Rows stand in DecoderId order: decoderRow() and the dispatch rely on it.
        QCOMPARE(int(row.id), i);
        // Comparing addresses, not values, shows that decoderRow() hands back the table's own row
        // for that id.
        QCOMPARE(&decoderRow(row.id), &row);
        QVERIFY(!row.extensions.isEmpty());
        // Each extension must start with a dot and contain no uppercase letters, like the ".docx"
        // form used in dispatch_data.
        for (const QString &extension : row.extensions)
            QVERIFY2(extension.startsWith(u'.') && extension == extension.toLower(),
                     qPrintable(extension));
        // A switch has its key, its menu item and its submenu; a row without
        // one has none of them.
        QCOMPARE(row.hasSwitch(), row.gate == DecoderGate::Switch);
        QCOMPARE(row.menuCaption != nullptr, row.hasSwitch());
        QCOMPARE(row.menuObjectName != nullptr, row.hasSwitch());
        QCOMPARE(row.menu != DecoderMenu::None, row.hasSwitch());
        if (row.hasSwitch()) {
            // key() is only called on switch rows; rows without a switch add nothing to these
            // sets.
            QVERIFY(!keys.contains(row.key()));
            keys.insert(row.key());
            QVERIFY(!objectNames.contains(QLatin1String(row.menuObjectName)));
            objectNames.insert(QLatin1String(row.menuObjectName));
        }
        if (row.cliName) {
            QVERIFY(!cliNames.contains(QLatin1String(row.cliName)));
            cliNames.insert(QLatin1String(row.cliName));
            QVERIFY2(row.decode, row.cliName); // offered only where it decodes
        }
    }
    // There are seven switch rows in all, and the menu-order check below lists them by key.
    QCOMPARE(keys.size(), 7);

    QStringList menu;
    // Rows without a switch are skipped, so the list holds only the keys counted above, in menu
    // order.
    for (const DecoderRow *row : decoderRowsInMenuOrder())
        if (row->hasSwitch())
            menu.append(row->key());
    QCOMPARE(menu, (QStringList{"DecodeDOC", "DecodeExcel", "DecodePowerpoint", "DecodeRTF",
                                "DecodeOutlook", "DecodeEML", "DecodeMBOX"}));
}

// The rows cover three ways to get a decoder: always on (pdf), the DOCX choice, and a per-format
// switch; anything else falls back to plain text.
void TestDecoderTable::dispatch_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QList<int>>("switches"); // DecoderIds switched on at the start
    QTest::addColumn<bool>("word");           // Word found at the start
    QTest::addColumn<bool>("docxOffice");     // the DOCX choice is "Microsoft Word"
    QTest::addColumn<int>("expected");        // a DecoderId, or -1 for plain text
    const int plain = -1;
    // One list switches on three formats for several rows; "rtf, others on" shows that another
    // format's switch does not enable RTF.
    const QList<int> mail{int(DecoderId::Eml), int(DecoderId::Mbox), int(DecoderId::Rtf)};
    // With the built-in choice the DOCX decoder is picked whether or not the program was found, as
    // the next row confirms.
    QTest::newRow("docx, built-in")
        << ".docx" << QList<int>{} << false << false << int(DecoderId::DocxBuiltin);
    QTest::newRow("docx, built-in, Word found")
        << ".docx" << QList<int>{} << true << false << int(DecoderId::DocxBuiltin);
    // No office decoder in this build: the document is read as plain text.
    QTest::newRow("docx, office, Word found") << ".docx" << QList<int>{} << true << true << plain;
    QTest::newRow("docx, office, no Word") << ".docx" << QList<int>{} << false << true << plain;
    // A .doc file expects plain text even with its own switch on and the program found.
    QTest::newRow("doc, switched on")
        << ".doc" << QList<int>{int(DecoderId::DocWordAutomation)} << true << false << plain;
    QTest::newRow("eml, off") << ".eml" << QList<int>{} << false << false << plain;
    QTest::newRow("eml, on") << ".eml" << mail << false << false << int(DecoderId::Eml);
    QTest::newRow("mbox, on") << ".mbox" << mail << false << false << int(DecoderId::Mbox);
    QTest::newRow("rtf, on") << ".rtf" << mail << false << false << int(DecoderId::Rtf);
    QTest::newRow("rtf, others on")
        << ".rtf" << QList<int>{int(DecoderId::Eml)} << false << false << plain;
    // PDF is decoded with no switch on and with the office DOCX choice set, so it depends on
    // neither.
    QTest::newRow("pdf, always") << ".pdf" << QList<int>{} << false << true << int(DecoderId::Pdf);
    QTest::newRow("text") << ".txt" << mail << true << false << plain;
    // An empty extension falls back to plain text like .txt, even with every mail switch on.
    QTest::newRow("no extension") << "" << mail << true << false << plain;
}

// Builds the settings and options the evaluator reads, then asks it for the decoder of one
// extension; an empty optional is compared as -1.
void TestDecoderTable::dispatch()
{
    QFETCH(QString, extension);
    QFETCH(QList<int>, switches);
    QFETCH(bool, word);
    QFETCH(bool, docxOffice);
    QFETCH(int, expected);
    RunSettings settings;
    for (int id : switches)
        settings.switches.on.set(DecoderId(id));
    // The program flag is set in both directions, so a false row really has the program absent.
    settings.switches.programs.set(std::size_t(OfficeProgram::Word), word);
    LiveOptions live;
    live.DocxDecoder =
        docxOffice ? DocxDecoderChoice::MicrosoftWord : DocxDecoderChoice::BuiltinDecoder;
    // The evaluator reads the DOCX choice through PublishedOptions built from LiveOptions, so the
    // choice must be set on live before this line.
    const PublishedOptions options(live);
    const FileEvaluator evaluator(settings, options, nullptr, {});
    const std::optional<DecoderId> row = evaluator.decoderFor(extension);
    QCOMPARE(row ? int(*row) : -1, expected);
}

QTEST_GUILESS_MAIN(TestDecoderTable)
#include "tst_decodertable.moc"
