/*
 * Builds .docx packages in a temporary directory with libzip and checks the text
 * ConvertDocXToString extracts from them. Small helpers assemble the document, numbering and
 * styles parts. package() adds the content types part and the root relationship that points at
 * word/document.xml, and docx() writes the result under a fresh numbered name. Data-driven tests
 * compare exact output, with paragraphs separated by CRLF. Other tests feed non-package files,
 * DTDs with entity declarations, and damaged or oversized parts, and expect either empty text or a
 * TarvolinError whose message names the cause. DoctypeFilter is also checked on its own, both
 * whole and fed one byte at a time.
 */
#include "common/tarvolinerror.h"
#include "extract/doctypefilter.h"
#include "extract/docxdecoder.h"
#include "support/tempfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <zip.h>

namespace {

using Parts = std::map<QString, QByteArray>;

// Every part built here declares the w: prefix through this attribute, so the elements the tests
// write are in the WordprocessingML namespace.
const QByteArray wordNs =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// Declares the w:, mc: and m: prefixes, so bodies may use markup-compatibility and math elements.
// zipBombIsRefused and a DTD row in brokenPackagesAreErrors edit this exact text ("?>\n" and the
// closing sectPr tags), so changing it breaks them.
QByteArray documentXml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document " + wordNs +
           " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
           " xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">"
           "<w:body>" +
           body + "<w:sectPr/></w:body></w:document>";
}

QByteArray numberingXml(const QByteArray &content)
{
    return "<?xml version=\"1.0\"?><w:numbering " + wordNs + ">" + content + "</w:numbering>";
}

QByteArray stylesXml(const QByteArray &content)
{
    return "<?xml version=\"1.0\"?><w:styles " + wordNs + ">" + content + "</w:styles>";
}

// A paragraph of plain runs.
QByteArray p(const QByteArray &text, const QByteArray &properties = {})
{
    // Empty text gives a paragraph with no run: p("") is "<w:p></w:p>", which the expected output
    // shows as an empty line.
    return "<w:p>" + (properties.isEmpty() ? QByteArray() : "<w:pPr>" + properties + "</w:pPr>") +
           (text.isEmpty() ? QByteArray()
                           : "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>") +
           "</w:p>";
}

// Puts ilvl before numId inside numPr; one row passes numId 0 to get a paragraph that is not in a
// list.
QByteArray numbered(const QByteArray &text, int numId, int level)
{
    return p(text, "<w:numPr><w:ilvl w:val=\"" + QByteArray::number(level) +
                       "\"/><w:numId w:val=\"" + QByteArray::number(numId) + "\"/></w:numPr>");
}

// Cell properties go in w:tcPr ahead of the content, which is where the tests put gridSpan and
// vMerge.
QByteArray cell(const QByteArray &content, const QByteArray &properties = {})
{
    return "<w:tc>" +
           (properties.isEmpty() ? QByteArray() : "<w:tcPr>" + properties + "</w:tcPr>") + content +
           "</w:tc>";
}

// Stores each part under its UTF-8 name and replaces any earlier file at path.
void writeZip(const QString &path, const Parts &parts)
{
    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(archive);
    for (const auto &[name, data] : parts) {
        zip_source_t *source =
            zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        QVERIFY(source);
        QVERIFY(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) >= 0);
    }
    // Nothing is written to disk until zip_close, so a failure to write shows up here.
    QCOMPARE(zip_close(archive), 0);
}

// A package the way Word lays it out: the main part found through _rels/.rels.
Parts package(const QByteArray &body, const QByteArray &numbering = {},
              const QByteArray &styles = {})
{
    Parts parts;
    // The content types part lists no entries; the main part is found only through the
    // relationship below.
    parts[QStringLiteral("[Content_Types].xml")] =
        "<?xml version=\"1.0\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
    parts[QStringLiteral("_rels/.rels")] =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    parts[QStringLiteral("word/document.xml")] = documentXml(body);
    // A numbering or styles part is added only when content is given; empty content leaves the
    // part out instead of writing an empty root.
    if (!numbering.isEmpty())
        parts[QStringLiteral("word/numbering.xml")] = numberingXml(numbering);
    if (!styles.isEmpty())
        parts[QStringLiteral("word/styles.xml")] = stylesXml(styles);
    return parts;
}

// Serves `size` bytes of the same XML element over and over, so that a part of
// hundreds of megabytes can be zipped without holding it in memory.
struct RepeatSource
{
    // Bytes served once at the start, before any repeated unit.
    QByteArray head;
    // Repeated after head until size bytes have been served; its size is used as a divisor once
    // the offset passes head.
    QByteArray unit;
    // Total bytes the source yields, head included; the last unit may be cut short.
    qint64 size;
    // Read position kept across READ calls; OPEN resets it so the data can be read again from the
    // start.
    qint64 offset = 0;
};

// libzip source callback over a RepeatSource. It answers open, read, close, free and stat, and
// returns -1 for any other command.
zip_int64_t repeatCallback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t cmd)
{
    auto *source = static_cast<RepeatSource *>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        source->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        auto *out = static_cast<char *>(data);
        zip_uint64_t written = 0;
        // Copies in chunks that never cross the end of head, the end of one unit, the caller's
        // buffer or size. Example: with a 10-byte head, a 4-byte unit and offset 17, from is unit
        // and at is (17-10)%4 = 3, so one byte is copied and the next pass starts the unit again.
        while (written < length && source->offset < source->size) {
            const qint64 o = source->offset;
            const QByteArray &from = o < source->head.size() ? source->head : source->unit;
            const qint64 at =
                o < source->head.size() ? o : (o - source->head.size()) % source->unit.size();
            const qint64 n =
                std::min<qint64>({from.size() - at, qint64(length - written), source->size - o});
            memcpy(out + written, from.constData() + at, size_t(n));
            written += zip_uint64_t(n);
            source->offset += n;
        }
        // Once offset reaches size the loop does nothing and 0 is returned, which marks the end of
        // the data.
        return zip_int64_t(written);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *st = static_cast<zip_stat_t *>(data);
        zip_stat_init(st);
        // Reporting the size tells libzip the uncompressed length of the part before it reads it.
        st->size = zip_uint64_t(source->size);
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_SUPPORTS:
        // Lists the commands this source supports; the -1 ends the argument list.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        return -1;
    }
}

} // namespace

// Each test writes its own files into m_dir, named with m_count so no two files share a path.
class TestDocx : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Stops the run early if the temporary directory could not be made, since every test writes
    // into it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void bodyText_data();
    void bodyText();
    void savedByLibreOffice();
    void missingFileGivesEmptyText();
    void notZipPackageGivesEmptyText_data();
    void notZipPackageGivesEmptyText();
    void doctypeEntitiesGiveNothing_data();
    void doctypeEntitiesGiveNothing();
    void doctypeFilterReadsPieces();
    void brokenPackagesAreErrors_data();
    void brokenPackagesAreErrors();
    void zipBombIsRefused();

private:
    // Pre-increments the counter shared with the other file-writing tests, giving doc1.docx,
    // doc2.docx and so on, then writes the parts there.
    QString docx(const Parts &parts)
    {
        const QString path = m_dir.filePath(QStringLiteral("doc%1.docx").arg(++m_count));
        writeZip(path, parts);
        return path;
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

// Each row pairs a body, optional numbering and styles content with the exact text expected.
// Paragraphs are separated, not ended, by CRLF, so "One", an empty paragraph and "Two" give
// "One\r\n\r\nTwo".
void TestDocx::bodyText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("numbering");
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QString>("expected");

    QTest::newRow("paragraphs and an empty one")
        << p("One") + p("") + p("Two") << QByteArray() << QByteArray()
        << QStringLiteral("One\r\n\r\nTwo");
    // An empty body must give empty text.
    QTest::newRow("empty body") << QByteArray() << QByteArray() << QByteArray() << QString();
    // w:tab becomes a tab and w:br a CRLF inside the paragraph, and runs are joined with nothing
    // between them.
    QTest::newRow("tab, line break, several runs")
        << QByteArray("<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t></w:r>"
                      "<w:r><w:t xml:space=\"preserve\"> d</w:t></w:r></w:p>")
        << QByteArray() << QByteArray() << QStringLiteral("a\tb\r\nc d");
    // Each cell paragraph gets its own line, like body paragraphs, giving x, a, b, c, d, y.
    QTest::newRow("table after text")
        << p("x") + "<w:tbl><w:tblPr/><w:tblGrid/><w:tr>" + cell(p("a")) + cell(p("b")) +
               "</w:tr><w:tr>" + cell(p("c")) + cell(p("d")) + "</w:tr></w:tbl>" + p("y")
        << QByteArray() << QByteArray() << QStringLiteral("x\r\na\r\nb\r\nc\r\nd\r\ny");
    // A gridSpan of 2 adds one empty line after "wide", and the continuing vMerge cell's empty
    // paragraph gives the trailing CRLF.
    QTest::newRow("merged cells keep their separators")
        << "<w:tbl><w:tr>" + cell(p("wide"), "<w:gridSpan w:val=\"2\"/>") +
               cell(p("tall"), "<w:vMerge w:val=\"restart\"/>") + "</w:tr><w:tr>" + cell(p("c1")) +
               cell(p("c2")) + cell(p(""), "<w:vMerge/>") + "</w:tr></w:tbl>"
        << QByteArray() << QByteArray() << QStringLiteral("wide\r\n\r\ntall\r\nc1\r\nc2\r\n");
    // The empty paragraph after the nested table is the last paragraph, so the output ends with a
    // separator after "in".
    QTest::newRow("nested table and cell paragraphs")
        << "<w:tbl><w:tr>" + cell(p("p1") + p("p2")) +
               cell("<w:tbl><w:tr>" + cell(p("in")) + "</w:tr></w:tbl>" + p("")) + "</w:tr></w:tbl>"
        << QByteArray() << QByteArray() << QStringLiteral("p1\r\np2\r\nin\r\n");
    // Runs between begin and separate are dropped, including the plain "hidden" text, while runs
    // between separate and end are kept.
    QTest::newRow("complex field shows its result, not its instruction")
        << QByteArray("<w:p><w:r><w:t xml:space=\"preserve\">Page </w:t></w:r>"
                      "<w:r><w:fldChar "
                      "w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
                      "<w:r><w:t>hidden</w:t></w:r>"
                      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r>"
                      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t>!</w:t></w:r></w:p>")
        << QByteArray() << QByteArray() << QStringLiteral("Page 7!");
    // "inner" sits inside the outer field's instruction part, so only "outer" is kept; fldSimple
    // contributes its runs as ordinary text.
    QTest::newRow("nested field and simple field")
        << QByteArray(
               "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>IF "
               "</w:instrText></w:r>"
               "<w:r><w:fldChar "
               "w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>DATE</w:instrText></w:r>"
               "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>inner</w:t></w:r>"
               "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
               "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>outer</w:t></w:r>"
               "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
               "<w:fldSimple w:instr=\"AUTHOR\"><w:r><w:t>+Ann</w:t></w:r></w:fldSimple></w:p>")
        << QByteArray() << QByteArray() << QStringLiteral("outer+Ann");
    // Note references add nothing, text inside a drawing's text box is skipped, deleted text is
    // dropped and inserted text is kept.
    QTest::newRow("note marks, pictures and deletions give nothing")
        << QByteArray("<w:p><w:r><w:t>a</w:t><w:footnoteReference w:id=\"1\"/></w:r>"
                      "<w:r><w:drawing><w:txbxContent><w:p><w:r><w:t>boxed</w:t></w:r></w:p></"
                      "w:txbxContent></w:drawing></w:r>"
                      "<w:del><w:r><w:delText>gone</w:delText></w:r></w:del>"
                      "<w:ins><w:r><w:t>b</w:t></w:r></w:ins>"
                      "<w:r><w:endnoteReference w:id=\"2\"/><w:t>c</w:t></w:r></w:p>")
        << QByteArray() << QByteArray() << QStringLiteral("abc");
    // A block content control gives a paragraph of its own; noBreakHyphen gives '-', the Symbol
    // char 03A9 gives U+03A9, softHyphen gives nothing, and math text is kept.
    QTest::newRow("content controls, hyperlinks, symbols, math")
        << QByteArray("<w:sdt><w:sdtPr><w:alias w:val=\"x\"/></w:sdtPr><w:sdtContent>") +
               p("block") +
               "</w:sdtContent></w:sdt>"
               "<w:p><w:hyperlink><w:r><w:t>link</w:t></w:r></w:hyperlink>"
               "<w:sdt><w:sdtContent><w:r><w:t>-inline</w:t></w:r></w:sdtContent></w:sdt>"
               "<w:r><w:noBreakHyphen/><w:sym w:font=\"Symbol\" "
               "w:char=\"03A9\"/><w:softHyphen/></w:r>"
               "<m:oMath><m:r><m:t>x=1</m:t></m:r></m:oMath></w:p>"
        << QByteArray() << QByteArray() << QStringLiteral("block\r\nlink-inline-\u03A9x=1");
    // Only the mc:Choice branch is read, and the Fallback is ignored.
    QTest::newRow("alternate content uses its first choice")
        << QByteArray(
               "<w:p><mc:AlternateContent><mc:Choice "
               "Requires=\"w14\"><w:r><w:t>new</w:t></w:r></mc:Choice>"
               "<mc:Fallback><w:r><w:t>old</w:t></w:r></mc:Fallback></mc:AlternateContent></w:p>")
        << QByteArray() << QByteArray() << QStringLiteral("new");

    // Abstract list 0 has decimal, lowerLetter and upperRoman levels, the last starting at 3; list
    // 1 has two bullet levels, the second with a picture bullet. Nums 1 and 4 both use list 0, and
    // num 3 uses it with a start override.
    const QByteArray levels =
        "<w:abstractNum w:abstractNumId=\"0\">"
        "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText "
        "w:val=\"%1.\"/></w:lvl>"
        "<w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"lowerLetter\"/><w:lvlText "
        "w:val=\"%1.%2)\"/></w:lvl>"
        "<w:lvl w:ilvl=\"2\"><w:start w:val=\"3\"/><w:numFmt w:val=\"upperRoman\"/><w:lvlText "
        "w:val=\"(%3)\"/></w:lvl>"
        "</w:abstractNum>"
        "<w:abstractNum w:abstractNumId=\"1\">"
        "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"\u2022\"/></w:lvl>"
        "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"o\"/><w:lvlPicBulletId "
        "w:val=\"0\"/></w:lvl>"
        "</w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
        "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>"
        "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"0\"/>"
        "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"1\"/></w:lvlOverride></w:num>"
        "<w:num w:numId=\"4\"><w:abstractNumId w:val=\"0\"/></w:num>";
    // Trace: A is "1."; B and C are "1.a)" and "1.b)"; D shows only %3, which starts at 3, so
    // "(III)"; E goes on as "1.c)" because a deeper level does not reset level 1; F is "2." and
    // resets level 1, so G is "2.a)".
    QTest::newRow("numbered levels")
        << numbered("A", 1, 0) + numbered("B", 1, 1) + numbered("C", 1, 1) + numbered("D", 1, 2) +
               numbered("E", 1, 1) + numbered("F", 1, 0) + numbered("G", 1, 1)
        << levels << QByteArray()
        << QStringLiteral("1. A\r\n1.a) B\r\n1.b) C\r\n(III) D\r\n1.c) E\r\n2. F\r\n2.a) G");
    // The picture bullet is written as '*' in place of its lvlText "o".
    QTest::newRow("bullets and a picture bullet")
        << numbered("one", 2, 0) + numbered("pic", 2, 1) + p("plain") << levels << QByteArray()
        << QStringLiteral("\u2022 one\r\n* pic\r\nplain");
    // Builds a bullet level whose lvlText character is drawn in the given font.
    auto bulletLevel = [](int level, const char *character, const char *font) {
        return "<w:lvl w:ilvl=\"" + QByteArray::number(level) +
               "\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"" + QByteArray(character) +
               "\"/><w:rPr><w:rFonts w:ascii=\"" + font + "\" w:hAnsi=\"" + font +
               "\" w:hint=\"default\"/></w:rPr></w:lvl>";
    };
    // U+F0B7, U+F0A7, U+F0D8, U+F0FC, U+F076 in UTF-8.
    const QByteArray fontBullets =
        "<w:abstractNum w:abstractNumId=\"5\">" + bulletLevel(0, "\xEF\x82\xB7", "Symbol") +
        bulletLevel(1, "\xEF\x82\xA7", "Wingdings") + bulletLevel(2, "\xEF\x83\x98", "Wingdings") +
        bulletLevel(3, "\xEF\x83\xBC", "wingdings") + bulletLevel(4, "\xEF\x81\xB6", "Wingdings") +
        bulletLevel(5, "\xEF\x82\xB7", "Wingdings") +
        bulletLevel(6, "\xEF\x82\xB7", "Courier New") +
        "</w:abstractNum><w:num w:numId=\"5\"><w:abstractNumId w:val=\"5\"/></w:num>";
    // The same code point gives different text by font: in Symbol it becomes a bullet, while at
    // level 5 (Wingdings) and in Courier New it passes through unchanged. Level 3 shows that font
    // names match regardless of case, and w:sym uses the same mapping.
    QTest::newRow("Symbol and Wingdings bullets give what they show")
        << numbered("Bullet 1", 5, 0) + numbered("b", 5, 1) + numbered("c", 5, 2) +
               numbered("d", 5, 3) + numbered("e", 5, 4) + numbered("clock", 5, 5) +
               numbered("other font", 5, 6) +
               "<w:p><w:r><w:sym w:font=\"Wingdings\" w:char=\"F0FC\"/><w:t>done</w:t>"
               "<w:sym w:font=\"Symbol\" w:char=\"F0B7\"/></w:r></w:p>"
        << fontBullets << QByteArray()
        << QStringLiteral("\u2022 Bullet 1\r\n\u25AA b\r\n\u27A2 c\r\n\u2713 d\r\n\u2756 e\r\n"
                          "\uF0B7 clock\r\n\uF0B7 other font\r\n\u2713done\u2022");
    // Nums 1 and 4 share list 0, so b continues at "2."; num 3's override restarts at "1.", and
    // numId 0 turns numbering off.
    QTest::newRow("lists sharing a definition continue, an override restarts")
        << numbered("a", 1, 0) + numbered("b", 4, 0) + numbered("c", 3, 0) + numbered("d", 3, 0) +
               numbered("off", 0, 0)
        << levels << QByteArray() << QStringLiteral("1. a\r\n2. b\r\n1. c\r\n2. d\r\noff");
    // Heading1 gets its numbering from its base style Base; the default style Normal has none, so
    // "n" gets no marker. Base's numPr gives no ilvl, and the decimal "1." shows that level 0 is
    // used.
    QTest::newRow("numbering from the paragraph style")
        << p("h1", "<w:pStyle w:val=\"Heading1\"/>") + p("h2", "<w:pStyle w:val=\"Heading1\"/>") +
               p("n")
        << levels
        << QByteArray("<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"/>"
                      "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:pPr><w:numPr><w:numId "
                      "w:val=\"1\"/>"
                      "</w:numPr></w:pPr></w:style>"
                      "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:basedOn "
                      "w:val=\"Base\"/></w:style>")
        << QStringLiteral("1. h1\r\n2. h2\r\nn");
    // An unreadable numbering.xml loses the markers but keeps the text and raises no error.
    QTest::newRow("damaged numbering costs only the markers")
        << numbered("kept", 1, 0) << QByteArray("<w:abstractNum><broken") << QByteArray()
        << QStringLiteral("kept");
    // Predefined entities, a hex character reference and a two-byte UTF-8 sequence are all
    // decoded.
    QTest::newRow("entities and characters")
        << p("a &amp; b &lt;&#x263A;&gt; \xc3\xa4") << QByteArray() << QByteArray()
        << QStringLiteral("a & b <\u263A> \u00E4");
}

// Each row writes a fresh package through docx(), so rows never read one another's file.
void TestDocx::bodyText()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, numbering);
    QFETCH(QByteArray, styles);
    QFETCH(QString, expected);
    QCOMPARE(ConvertDocXToString(docx(package(body, numbering, styles))), expected);
}

void TestDocx::savedByLibreOffice()
{
    // Made from lists-table-fields.fodt by LibreOffice Writer ("MS Word 2007 XML").
    const QString text =
        ConvertDocXToString(QStringLiteral(TARVOLIN_TEST_DATA "/decoders/lists-table-fields.docx"));
    // Checks a package from another writer that combines tabs, a line break, multi-level lists,
    // merged cells, fields and a note.
    const QString expected =
        QStringLiteral("First paragraph with alpha\ttabbed.\r\n"
                       "\r\n"
                       "Second paragraph\r\nafter a line break.\r\n"
                       "1. Apple\r\n2. Banana\r\na) Inner one\r\nb) Inner two\r\n3. Cherry\r\n"
                       "\u2022 Bullet one\r\n\u2022 Bullet two\r\n"
                       "merged\r\n\r\nc3\r\n"
                       "d1\r\nd2\r\nd3\r\n"
                       "\r\ne2\r\ne3\r\n"
                       "Page field: 1 end. Date 3/4/21 done. Author Zed Quill ok.\r\n"
                       "Noted word after note.");
    QCOMPARE(text, expected);
    // Footnote bodies are not read, so this phrase from the source document must be absent.
    QVERIFY(!text.contains(QLatin1String("footnote secret")));
}

// A missing file gives empty text, not an error, unlike the damaged packages below.
void TestDocx::missingFileGivesEmptyText()
{
    QCOMPARE(ConvertDocXToString(m_dir.filePath(QStringLiteral("nothing-here.docx"))), QString());
}

// Files that are not ZIP packages at all give empty text rather than an error.
void TestDocx::notZipPackageGivesEmptyText_data()
{
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::newRow("text") << QByteArray("plain text, not a package");
    QTest::newRow("empty file") << QByteArray("");
    // Word's owner file "~$name.docx": the user name in a fixed-size record.
    QTest::newRow("owner file") << QByteArray("\x05Alice") + QByteArray(157, ' ');
    QTest::newRow("encrypted (compound file)")
        << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0');
}

void TestDocx::notZipPackageGivesEmptyText()
{
    QFETCH(QByteArray, fileBytes);
    // Each row gets a new numbered name, so rows do not overwrite one another.
    const QString path = writeFile(m_dir, QStringLiteral("~$x%1.docx").arg(++m_count), fileBytes);
    QCOMPARE(ConvertDocXToString(path), QString());
}

// Every part gets the same DOCTYPE. Declared entities must be dropped rather than expanded or
// fetched, and the text around them is kept.
void TestDocx::doctypeEntitiesGiveNothing_data()
{
    QTest::addColumn<QByteArray>("doctype"); // put after the XML declaration of every part
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    // Nested internal entities: c is five b, each six a of ten characters, so &c; would expand to
    // 300 characters.
    const QByteArray laughs = "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\">"
                              "<!ENTITY b \"&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;\">]>";
    // Both &c; and a paragraph holding only &a; give nothing, so the second paragraph is empty and
    // the text ends in CRLF.
    QTest::newRow("internal entities are not expanded")
        << laughs << p("x&c;y") + p("&a;") << QStringLiteral("xy\r\n");
    // "abc" shows that neither the SYSTEM nor the PUBLIC entity is read.
    QTest::newRow("external entity is not read")
        << QByteArray("<!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/hostname\">"
                      "<!ENTITY u PUBLIC \"-//x//y\" \"http://127.0.0.1:9/e\">]>")
        << p("a&x;b&u;c") << QStringLiteral("abc");
    // An entity declared through a parameter entity is not defined either, so &q; drops out.
    QTest::newRow("parameter entity declaring an entity")
        << QByteArray("<!DOCTYPE d [<!ENTITY % p \"<!ENTITY q 'Q'>\"> %p;]>") << p("a&q;b")
        << QStringLiteral("ab");
    // The entity in xml:space is dropped without losing the run's text.
    QTest::newRow("entity in an attribute value")
        << laughs << QByteArray("<w:p><w:r><w:t xml:space=\"&a;\">text</w:t></w:r></w:p>")
        << QStringLiteral("text");
    // An undeclared entity with an external DTD subset is dropped, not reported as an error.
    QTest::newRow("undeclared entity, external subset")
        << QByteArray("<!DOCTYPE d SYSTEM \"http://127.0.0.1:9/d.dtd\">") << p("a&nope;b")
        << QStringLiteral("ab");
    // Redeclaring lt and amp does not change them: they still give < and &, and a numeric
    // reference still works.
    QTest::newRow("predefined entities keep their meaning")
        << QByteArray("<!DOCTYPE d [<!ENTITY lt \"&#38;#60;\"><!ENTITY amp \"&#38;#38;\">]>")
        << p("&lt;&amp;&#65;") << QStringLiteral("<&A");
    // The end of the DOCTYPE must be found despite "]>" inside quoted literals, a comment, a
    // processing instruction and an attribute default; cutting at any of those would leave DTD
    // text in the output or break parsing.
    QTest::newRow("quotes, brackets and markup in comments and literals")
        << QByteArray("<!DOCTYPE d PUBLIC \"a>[b\" 'c]>' [<!-- it's ]> -->"
                      "<?pi don't ]> ?><!ATTLIST x y CDATA \"]>\"><!ENTITY e '\">]'>]>")
        << p("1&e;2") << QStringLiteral("12");
    // numbering.xml carries the DTD too, and its Symbol bullet is still read.
    QTest::newRow("list markers read through a DTD too")
        << laughs << numbered("item", 1, 0) << QStringLiteral("\u2022 item");
}

void TestDocx::doctypeEntitiesGiveNothing()
{
    QFETCH(QByteArray, doctype);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    // The numbering part is added for every row, so all parts of the package carry the DOCTYPE.
    const QByteArray numbering =
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
        "<w:lvlText w:val=\"\xEF\x82\xB7\"/><w:rPr><w:rFonts w:ascii=\"Symbol\" "
        "w:hAnsi=\"Symbol\"/></w:rPr></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";
    Parts parts = package(body, numbering);
    for (auto &[name, xml] : parts)
        xml.insert(xml.indexOf("?>") + 2, doctype);
    QCOMPARE(ConvertDocXToString(docx(parts)), expected);
}

// The expected bytes show the rewrite: standalone 'yes' becomes 'no', the SYSTEM identifier is
// emptied, entity values are emptied, the external entity becomes an empty internal one, and the
// parameter entity and the comment inside the DTD are removed. The BOM, the DOCTYPE inside the
// earlier comment and everything inside the root are left alone.
void TestDocx::doctypeFilterReadsPieces()
{
    const QByteArray document =
        "\xEF\xBB\xBF<?xml version=\"1.0\" standalone='yes'?><!-- <!DOCTYPE no> -->\n"
        "<!DOCTYPE d SYSTEM \"x.dtd\" [<!ENTITY a \"<b>\"><!ENTITY % p \"\">"
        "<!-- ]> --><!ENTITY c SYSTEM 'f'>]>\n<r>&a;<!DOCTYPE kept></r>";
    const QByteArray expected =
        "\xEF\xBB\xBF<?xml version=\"1.0\" standalone='no'?><!-- <!DOCTYPE no> -->\n"
        "<!DOCTYPE d SYSTEM \"\" [<!ENTITY a \"\"><!ENTITY c \"\">]>\n<r>&a;<!DOCTYPE kept></r>";
    QCOMPARE(DoctypeFilter::filtered(document), expected);
    DoctypeFilter filter;
    QByteArray byPieces;
    // Fed one byte at a time, the filter must give the same bytes as the whole-document call, so
    // it keeps its state across feed() calls and flushes what is left in finish().
    for (char c : document)
        byPieces += filter.feed(QByteArray(1, c));
    byPieces += filter.finish();
    QCOMPARE(byPieces, expected);
    // UTF-16 is passed on unchanged; the reader refuses its DTD if it declares entities.
    const QByteArray utf16 = QByteArray("\xFF\xFE<\0!\0D\0", 8);
    QCOMPARE(DoctypeFilter::filtered(utf16), utf16);
}

// When documentPart is empty, fileBytes is written as the raw file; otherwise documentPart
// replaces the main part, and "-" removes it.
void TestDocx::brokenPackagesAreErrors_data()
{
    QTest::addColumn<QByteArray>("fileBytes"); // raw file, when no parts are given
    QTest::addColumn<QByteArray>("documentPart");
    QTest::addColumn<QString>("messagePart");

    QTest::newRow("no main document")
        << QByteArray() << QByteArray("-") << QStringLiteral("no main document");
    QTest::newRow("malformed xml") << QByteArray() << documentXml(p("a")).replace("</w:body>", "")
                                   << QStringLiteral("damaged");
    QTest::newRow("truncated xml")
        << QByteArray() << documentXml(p("a")).left(120) << QStringLiteral("damaged");
    // Five thousand unclosed content controls, nested deeper than the decoder accepts.
    QByteArray deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<w:sdt><w:sdtContent>";
    // 20000 cells each spanning 1000 columns; since a span of 2 adds one empty line, these would
    // ask for about 20 million extra lines, which the decoder refuses with a size error.
    QByteArray wide;
    for (int i = 0; i < 20000; ++i)
        wide += "<w:tc><w:tcPr><w:gridSpan w:val=\"1000\"/></w:tcPr></w:tc>";
    QTest::newRow("endless merged cells")
        << QByteArray() << documentXml("<w:tbl><w:tr>" + wide + "</w:tr></w:tbl>")
        << QStringLiteral("Mi characters");
    QTest::newRow("deep nesting") << QByteArray() << documentXml(deep)
                                  << QStringLiteral("nested too deeply");
    // Putting a DTD after the declaration checks that the depth limit also holds when the part has
    // a DOCTYPE.
    QTest::newRow("deep nesting after a DTD")
        << QByteArray()
        << documentXml(deep).replace("?>\n", "?>\n<!DOCTYPE w:document [<!ENTITY e \"x\">]>")
        << QStringLiteral("nested too deeply");
}

// Any returned text is a failure; the test passes only if a TarvolinError is thrown whose message
// contains the expected fragment.
void TestDocx::brokenPackagesAreErrors()
{
    QFETCH(QByteArray, fileBytes);
    QFETCH(QByteArray, documentPart);
    QFETCH(QString, messagePart);
    QString path;
    if (documentPart.isEmpty()) {
        path = writeFile(m_dir, QStringLiteral("broken%1.docx").arg(++m_count), fileBytes);
    } else {
        // package({}) gives a valid package with an empty body, whose main part is then removed or
        // replaced.
        Parts parts = package({});
        if (documentPart == "-")
            parts.erase(QStringLiteral("word/document.xml"));
        else
            parts[QStringLiteral("word/document.xml")] = documentPart;
        path = docx(parts);
    }
    try {
        const QString text = ConvertDocXToString(path);
        QFAIL(qPrintable(QStringLiteral("no error, text \"%1\"").arg(text.left(80))));
    } catch (const TarvolinError &e) {
        QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
    }
}

void TestDocx::zipBombIsRefused()
{
    // 200 MiB of bookmarks that deflate to well under a megabyte.
    RepeatSource bomb{documentXml({}).replace("<w:sectPr/></w:body></w:document>", "<w:p>"),
                      "<w:bookmarkStart w:id=\"0\" w:name=\"" + QByteArray(4000, 'b') + "\"/>",
                      200LL * 1024 * 1024};
    const QString path = m_dir.filePath(QStringLiteral("bomb.docx"));
    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(archive);
    // The callback streams the repeated data, so the 200 MiB part is never held in memory; bomb
    // must stay alive until zip_close, which is when libzip reads it.
    zip_source_t *source = zip_source_function(archive, repeatCallback, &bomb);
    QVERIFY(source);
    const zip_int64_t index = zip_file_add(archive, "word/document.xml", source, 0);
    QVERIFY(index >= 0);
    // Deflate at level 1 keeps the write fast, and the repeated unit still shrinks to a small
    // fraction of its size.
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    QCOMPARE(zip_close(archive), 0);
    // The file on disk must be small, so the refusal below comes from the unpacked size and not
    // from the file size.
    QVERIFY(QFileInfo(path).size() < 8 * 1024 * 1024);

    try {
        ConvertDocXToString(path);
        QFAIL("the bomb was decoded");
    } catch (const TarvolinError &e) {
        // The message must be the unpacked-size error, not the damaged-XML one, even though the
        // document is never closed.
        QVERIFY2(e.message().contains(QLatin1String("unpacks to more than")),
                 qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestDocx)
#include "tst_docx.moc"
