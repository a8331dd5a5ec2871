/*
 * Turns a DOCX file into plain text by streaming its main document part through DoctypeFilter into
 * QXmlStreamReader. ConvertDocXToString opens the package, locates the main part and loads
 * numbering and styles for list markers. BodyReader then pulls tokens through next(), which feeds
 * input on demand and checks depth, entities and stop requests. The reader descends recursively:
 * blocks such as paragraphs, tables and content controls are joined by CR LF, while inline content
 * builds each paragraph. Complex fields are tracked so only their displayed results become text.
 * Limits on part size, text length, field nesting and element depth keep a hostile file bounded.
 */
#include "docxdecoder.h"

#include "common/tarvolinerror.h"
#include "doctypefilter.h"
#include "docxnumbering.h"
#include "docxpackage.h"
#include "docxxml.h"
#include "symbolfontchars.h"

#include <QFileInfo>
#include <QXmlStreamReader>

#include <memory>

using namespace docxxml;

namespace {

// Bounds on what one document may cost.
constexpr qint64 mainPartLimit = 128LL * 1024 * 1024;
// Numbering and styles parts are read whole up to this size; the main part streams under
// mainPartLimit.
constexpr qint64 sidePartLimit = 32LL * 1024 * 1024;
constexpr qsizetype textLimit = 32 * 1024 * 1024; // characters
// Fields nested deeper than this are only counted in m_fieldOverflow.
constexpr int fieldDepthLimit = 256;

// Namespace URIs are compared exactly; math is accepted in both its transitional and strict forms.
constexpr QStringView markupCompatibility =
    u"http://schemas.openxmlformats.org/markup-compatibility/2006";
constexpr QStringView officeMath = u"http://schemas.openxmlformats.org/officeDocument/2006/math";
constexpr QStringView officeMathStrict = u"http://purl.oclc.org/ooxml/officeDocument/math";

const QString crlf = QStringLiteral("\r\n");

// Kept apart from TarvolinError so that a stop yields empty text rather than an error message.
struct StopRequested
{
};

// Reads the body of word/document.xml as one text.
class BodyReader
{
public:
    // Holds references only: input, numbering and context must outlive the reader. The XML reader
    // starts with no data; next() adds it.
    BodyReader(DocxPackage::PartReader &input, DocxNumbering &numbering,
               const DecodeContext &context)
        : m_input(input), m_numbering(numbering), m_context(context)
    {
    }

    QString read()
    {
        // Find <w:body> anywhere below the root; a document without one is empty.
        for (;;) {
            // Tokens before the first w:body, at any depth, are passed over. A document that ends
            // first gives empty text.
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::EndDocument)
                return {};
            if (token == QXmlStreamReader::StartElement && isWord(m_reader, u"body"))
                break;
        }
        QString text;
        bool first = true;
        // Reads the body's children up to its end tag; whatever follows the body is never read.
        readBlocks(text, first);
        return text;
    }

private:
    QXmlStreamReader::TokenType next()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            // The reader reports a premature end each time it has consumed all the data added so
            // far. Another chunk is then read, passed through m_doctype and added, and reading
            // resumes. Once the input is done, a premature end counts as damage.
            if (token == QXmlStreamReader::Invalid &&
                m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_inputDone) {
                // The stop flag is checked only on every eighth chunk: chunks 8, 16, 24 and so on.
                if ((++m_chunks & 7) == 0 && m_context.stopped())
                    throw StopRequested();
                const QByteArray chunk = m_input.read();
                m_inputDone = chunk.isEmpty();
                // An empty chunk marks the end of input; finish releases whatever the filter still
                // holds.
                const QByteArray data = m_inputDone ? m_doctype.finish() : m_doctype.feed(chunk);
                if (!data.isEmpty())
                    m_reader.addData(data);
                continue;
            }
            if (token == QXmlStreamReader::Invalid)
                throw TarvolinError(QStringLiteral("The DOCX document is damaged: %1 (line %2).")
                                        .arg(m_reader.errorString())
                                        .arg(m_reader.lineNumber()));
            // A DTD that gets past the filter is checked again with entitiesAreEmpty; if that
            // fails, the document is rejected.
            if (token == QXmlStreamReader::DTD && !entitiesAreEmpty(m_reader))
                throw TarvolinError(QStringLiteral(
                    "The DOCX document declares entities in a form that cannot be read."));
            // Depth counts open elements. Every reading function recurses once per element level,
            // so this bound also bounds the recursion.
            if (token == QXmlStreamReader::StartElement && ++m_depth > maxElementDepth)
                throw TarvolinError(QStringLiteral("The DOCX document is nested too deeply."));
            if (token == QXmlStreamReader::EndElement)
                --m_depth;
            return token;
        }
    }

    // Skips the rest of the current element, its end tag included.
    void skipElement()
    {
        // Called just after a StartElement, which open already counts. Reaching the end of the
        // document stops early.
        int open = 1;
        while (open > 0) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::StartElement)
                ++open;
            else if (token == QXmlStreamReader::EndElement)
                --open;
            else if (token == QXmlStreamReader::EndDocument)
                return;
        }
    }

    // Calls visit for every child element of the current element, up to and
    // including the end tag. visit returns true when it has read the child to
    // its end, false to have it skipped.
    template <typename Visitor> void forEachChild(Visitor &&visit)
    {
        // Called after the parent's StartElement. A visit that returns true must have consumed its
        // child's end tag, or the next EndElement would be taken as the parent's end. Text and
        // other tokens between children are ignored.
        for (;;) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::EndElement || token == QXmlStreamReader::EndDocument)
                return;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (!visit())
                skipElement();
        }
    }

    // Counts characters where they enter the text (a block is counted where its
    // own text is made, not again where it is put into its parent), so the
    // total stays bounded.
    void count(qsizetype characters)
    {
        // One running total for the whole document, so nested tables and paragraphs cannot
        // multiply the limit.
        m_total += characters;
        if (m_total > textLimit)
            throw TarvolinError(
                QStringLiteral("The DOCX document holds more than %1 Mi characters of text.")
                    .arg(textLimit / (1024 * 1024)));
    }

    void grow(QString &text, QStringView piece)
    {
        count(piece.size());
        text += piece;
    }

    // The block's own characters were counted when it was built, so only the separator is counted
    // here. Example: blocks "a" and "b" give "a\r\nb", adding 2.
    void appendBlock(QString &text, bool &first, QStringView block)
    {
        if (!first)
            grow(text, crlf);
        first = false;
        text += block;
    }

    // Block content: paragraphs and tables, in the body, a cell or a content control.
    void readBlocks(QString &text, bool &first)
    {
        // first is shared with nested wrappers, so blocks inside a content control join the
        // surrounding blocks with a single CR LF.
        forEachChild([&]() { return visitBlock(text, first); });
    }

    bool visitBlock(QString &text, bool &first)
    {
        if (isWord(m_reader, u"p")) {
            const QString paragraph = readParagraph();
            appendBlock(text, first, paragraph);
            return true;
        }
        if (isWord(m_reader, u"tbl")) {
            const QString table = readTable();
            appendBlock(text, first, table);
            return true;
        }
        // Unknown wrappers are descended into as block containers; only the listed property and
        // hidden elements are skipped.
        if (isPropertiesOrHidden())
            return false;
        readBlocks(text, first); // sdt, sdtContent, customXml, mc:AlternateContent...
        return true;
    }

    // Elements whose content is never text of the body.
    bool isPropertiesOrHidden() const
    {
        // Covers properties, deleted and moved-from text, field instructions, drawings, text boxes
        // and note references. mc:Fallback is skipped, so an AlternateContent gives only its
        // Choice.
        if (isWord(m_reader)) {
            static const QStringView names[] = {u"pPr",
                                                u"rPr",
                                                u"sectPr",
                                                u"tblPr",
                                                u"tblGrid",
                                                u"trPr",
                                                u"tcPr",
                                                u"tblPrEx",
                                                u"sdtPr",
                                                u"sdtEndPr",
                                                u"customXmlPr",
                                                u"drawing",
                                                u"pict",
                                                u"object",
                                                u"del",
                                                u"moveFrom",
                                                u"delText",
                                                u"instrText",
                                                u"delInstrText",
                                                u"fldData",
                                                u"altChunk",
                                                u"footnoteReference",
                                                u"endnoteReference",
                                                u"commentReference",
                                                u"annotationRef",
                                                u"txbxContent"};
            const QStringView name = m_reader.name();
            for (QStringView n : names)
                if (n == name)
                    return true;
            return false;
        }
        return m_reader.namespaceUri() == markupCompatibility && m_reader.name() == u"Fallback";
    }

    QString readParagraph()
    {
        // Paragraph properties are collected wherever they stand among the children. nextMarker is
        // then asked once for every paragraph, in document order, even one without numbering.
        DocxNumbering::ParagraphNumbering numbering;
        QString text;
        forEachChild([&]() {
            if (isWord(m_reader, u"pPr")) {
                readParagraphProperties(numbering);
                return true;
            }
            readInline(text);
            return true;
        });
        const QString marker = m_numbering.nextMarker(numbering);
        if (marker.isEmpty())
            return text;
        // The text was counted as it was read; only the marker and its joining space are counted
        // here.
        count(marker.size() + 1);
        return marker + u' ' + text;
    }

    // pStyle and the numPr children are read from their start tags and then skipped. A missing or
    // non-numeric ilvl becomes 0, and a level out of range is clamped to the levels DocxNumbering
    // has.
    void readParagraphProperties(DocxNumbering::ParagraphNumbering &numbering)
    {
        forEachChild([&]() {
            if (isWord(m_reader, u"pStyle")) {
                numbering.styleId = wordAttribute(m_reader, u"val").toString();
                return false;
            }
            if (isWord(m_reader, u"numPr")) {
                forEachChild([&]() {
                    if (isWord(m_reader, u"numId"))
                        numbering.numId = wordAttribute(m_reader, u"val").toString();
                    else if (isWord(m_reader, u"ilvl"))
                        numbering.level = std::clamp(wordAttribute(m_reader, u"val").toInt(), 0,
                                                     DocxNumbering::levelCount - 1);
                    return false;
                });
                return true;
            }
            return false;
        });
    }

    // False while any open field is still in its instruction part.
    bool textVisible() const { return m_fieldInstructions == 0; }

    // The current element within a paragraph: a run, a wrapper of runs, or a
    // piece of run content.
    void readInline(QString &text)
    {
        if (isPropertiesOrHidden()) {
            skipElement();
            return;
        }
        const bool math =
            m_reader.namespaceUri() == officeMath || m_reader.namespaceUri() == officeMathStrict;
        if (math && m_reader.name() == u"t") {
            readTextElement(text);
            return;
        }
        if (isWord(m_reader)) {
            const QStringView name = m_reader.name();
            if (name == u"t") {
                readTextElement(text);
                return;
            }
            // Empty elements still produce an EndElement token. skipElement consumes it, or
            // forEachChild would take it for the end of the run.
            if (name == u"tab" || name == u"ptab") {
                if (textVisible())
                    grow(text, u"\t");
                skipElement();
                return;
            }
            if (name == u"br" || name == u"cr") {
                if (textVisible())
                    grow(text, crlf);
                skipElement();
                return;
            }
            if (name == u"noBreakHyphen") {
                if (textVisible())
                    grow(text, u"-");
                skipElement();
                return;
            }
            // w:char holds a hex code, for example "F0B7" gives 0xF0B7. Only codes from 1 to
            // 0xFFFF fit in one UTF-16 unit and are passed on with the font.
            if (name == u"sym") {
                bool ok = false;
                const uint code = wordAttribute(m_reader, u"char").toUInt(&ok, 16);
                if (ok && textVisible() && code > 0 && code <= 0xFFFF)
                    grow(text, symbolFontText(QString(QChar(char16_t(code))),
                                              wordAttribute(m_reader, u"font")));
                skipElement();
                return;
            }
            if (name == u"fldChar") {
                fieldCharacter(wordAttribute(m_reader, u"fldCharType"));
                skipElement();
                return;
            }
            if (name == u"tbl") {
                // A table where runs belong is not valid; keep its text all the same.
                const QString table = readTable();
                // Joined without a separator. Its characters were counted inside readTable.
                text += table;
                return;
            }
        }
        // Runs, hyperlinks, insertions, content controls, simple fields, smart
        // tags, math and every other wrapper: their content counts.
        forEachChild([&]() {
            readInline(text);
            return true;
        });
    }

    void readTextElement(QString &text)
    {
        // The text of one w:t may arrive as several Characters tokens, for instance split at a
        // chunk boundary, so all of them are appended. Nested elements are skipped.
        for (;;) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::Characters) {
                if (textVisible())
                    grow(text, m_reader.text());
            } else if (token == QXmlStreamReader::StartElement) {
                skipElement();
            } else if (token == QXmlStreamReader::EndElement ||
                       token == QXmlStreamReader::EndDocument) {
                return;
            }
        }
    }

    // Complex fields: begin, instruction, separate, displayed result, end.
    // Only the result is text; fields nest.
    void fieldCharacter(QStringView type)
    {
        // m_fields is a stack of open fields, each false until its separate. m_fieldInstructions
        // counts those still before it. Trace begin, begin, separate, end, separate, end: the
        // count goes 1, 2, 1, 1, 0, and the stack then empties. Past 256 levels, ends first pay
        // down the overflow; separates are ignored while any overflow remains. An end or separate
        // with no open field is ignored.
        if (type == u"begin") {
            if (m_fields.size() < fieldDepthLimit) {
                m_fields.push_back(false);
                ++m_fieldInstructions;
            } else {
                ++m_fieldOverflow;
            }
        } else if (type == u"separate") {
            if (m_fieldOverflow == 0 && !m_fields.empty() && !m_fields.back()) {
                m_fields.back() = true;
                --m_fieldInstructions;
            }
        } else if (type == u"end") {
            if (m_fieldOverflow > 0) {
                --m_fieldOverflow;
            } else if (!m_fields.empty()) {
                if (!m_fields.back())
                    --m_fieldInstructions;
                m_fields.pop_back();
            }
        }
    }

    // A table: its rows separated by CR LF, the cells of a row separated by
    // CR LF; built as it is read, so that every separator is counted at once.
    QString readTable()
    {
        QString text;
        bool first = true;
        readTableContent(text, first);
        return text;
    }

    void readTableContent(QString &text, bool &first)
    {
        // Rows inside wrappers such as content controls share first, so they join the table's
        // other rows with one CR LF.
        forEachChild([&]() {
            if (isWord(m_reader, u"tr")) {
                QString row;
                bool firstCell = true;
                readRowContent(row, firstCell);
                appendBlock(text, first, row);
                return true;
            }
            if (isPropertiesOrHidden())
                return false;
            readTableContent(text, first); // content controls and custom XML around rows
            return true;
        });
    }

    void readRowContent(QString &row, bool &firstCell)
    {
        forEachChild([&]() {
            // Each skipped grid column adds an empty cell. Example: gridBefore 2 and then cell "x"
            // give "\r\n\r\nx".
            if (isWord(m_reader, u"trPr")) {
                // Grid columns left out before the first cell still count as cells.
                forEachChild([&]() {
                    if (isWord(m_reader, u"gridBefore"))
                        addEmptyCells(row, firstCell, wordAttribute(m_reader, u"val").toInt());
                    return false;
                });
                return true;
            }
            if (isWord(m_reader, u"tc")) {
                readCell(row, firstCell);
                return true;
            }
            if (isPropertiesOrHidden())
                return false;
            readRowContent(row, firstCell);
            return true;
        });
    }

    void addEmptyCells(QString &row, bool &firstCell, int count)
    {
        // A negative or missing count adds nothing; more than 1000 is cut to 1000.
        for (int i = std::clamp(count, 0, 1000); i > 0; --i)
            appendBlock(row, firstCell, QStringView());
    }

    void readCell(QString &row, bool &firstCell)
    {
        // tcPr may stand anywhere among the cell's children. A covered cell keeps its slot but
        // contributes empty text. A span of n adds n - 1 empty slots after it, so gridSpan 3 with
        // "a" gives "a\r\n\r\n".
        int span = 1;
        bool covered = false;
        QString text;
        bool first = true;
        forEachChild([&]() {
            if (isWord(m_reader, u"tcPr")) {
                forEachChild([&]() {
                    if (isWord(m_reader, u"gridSpan")) {
                        span = std::max(1, wordAttribute(m_reader, u"val").toInt());
                    } else if (isWord(m_reader, u"vMerge") || isWord(m_reader, u"hMerge")) {
                        // Without a value, or with "continue", the cell is covered by
                        // the one before it.
                        const QStringView val = wordAttribute(m_reader, u"val");
                        covered = val.isEmpty() || val == u"continue";
                    }
                    return false;
                });
                return true;
            }
            return visitBlock(text, first);
        });
        appendBlock(row, firstCell, covered ? QStringView() : QStringView(text));
        addEmptyCells(row, firstCell, span - 1);
    }

    QXmlStreamReader m_reader;
    DoctypeFilter m_doctype;
    // Each chunk read from the part goes through m_doctype before it reaches m_reader.
    DocxPackage::PartReader &m_input;
    DocxNumbering &m_numbering;
    const DecodeContext &m_context;
    bool m_inputDone = false;
    // Counts chunks read, for spacing the stop checks.
    quint64 m_chunks = 0;
    int m_depth = 0;
    qsizetype m_total = 0;
    std::vector<bool> m_fields; // per open field: has its result begun
    int m_fieldInstructions = 0;
    int m_fieldOverflow = 0;
};

QString mainDocumentPart(const DocxPackage &package)
{
    // Tries the package-level officeDocument relationship first, then the usual part name. Without
    // either, the file is an error.
    const QString target = package.relationshipTarget(QString(), QStringLiteral("officeDocument"));
    if (!target.isEmpty() && package.hasPart(target))
        return target;
    if (package.hasPart(QStringLiteral("word/document.xml")))
        return QStringLiteral("word/document.xml");
    throw TarvolinError(QStringLiteral("The DOCX package has no main document."));
}

QByteArray sidePart(const DocxPackage &package, const QString &mainPart, const QString &type,
                    const QString &fallback)
{
    // The relationship from the main part wins; otherwise the fallback name is resolved against
    // the main part. If that part is absent too, the result is empty.
    QString name = package.relationshipTarget(mainPart, type);
    if (name.isEmpty() || !package.hasPart(name))
        name = resolvePartName(mainPart, fallback);
    if (!package.hasPart(name))
        return {};
    return package.readPart(name, sidePartLimit);
}

} // namespace

QString ConvertDocXToString(const QString &path, const DecodeContext &context)
{
    // A path that is not a regular file gives empty text without an error.
    if (!QFileInfo(path).isFile())
        return {};
    std::unique_ptr<DocxPackage> opened;
    try {
        opened = std::make_unique<DocxPackage>(path);
    } catch (const NotZipPackageError &) {
        // An owner file "~$name.docx", an encrypted document or an old Word file
        // under the new name: nothing a DOCX reader can load, and no error.
        return {};
    }
    const DocxPackage &package = *opened;
    const QString mainPart = mainDocumentPart(package);

    // Damaged numbering or style definitions cost the list markers, not the text.
    DocxNumbering numbering;
    try {
        numbering.load(
            sidePart(package, mainPart, QStringLiteral("numbering"),
                     QStringLiteral("numbering.xml")),
            sidePart(package, mainPart, QStringLiteral("styles"), QStringLiteral("styles.xml")));
    } catch (const TarvolinError &) {
        // Any failure in loading resets numbering to its default state, so the body is read
        // without list markers.
        numbering = DocxNumbering();
    }

    // The part reader must outlive BodyReader, which holds a reference to it. Both end with this
    // function.
    const std::unique_ptr<DocxPackage::PartReader> input =
        package.openPart(mainPart, mainPartLimit);
    try {
        // A TarvolinError from reading reaches the caller; a stop request gives empty text.
        return BodyReader(*input, numbering, context).read();
    } catch (const StopRequested &) {
        return {};
    }
}
