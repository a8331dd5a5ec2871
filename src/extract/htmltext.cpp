/*
 * Turns HTML bytes into plain text. libxml2's HTML parser builds a tree in recovery mode, the tree
 * is walked without recursion, and TextWriter builds the result while tracking whether the current
 * line has text and whether a blank is waiting. Elements give a line break or tab on entry, and
 * block elements end their line again on exit. A count of open pre elements turns blank folding
 * off inside them. The parser is set up once per process.
 */
#include "htmltext.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <memory>
#include <mutex>

namespace {

constexpr qsizetype sizeLimit = 64 * 1024 * 1024;

bool nameIs(const xmlNode *node, const char *name)
{
    return xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar *>(name)) == 0;
}

bool nameIn(const xmlNode *node, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (nameIs(node, name))
            return true;
    return false;
}

bool isSkipped(const xmlNode *node)
{
    // Children of these elements are never visited, because descend stays false for them.
    return nameIn(node, {"head", "script", "style", "title", "template", "noscript"});
}

bool isBlock(const xmlNode *node)
{
    return nameIn(node, {"p",       "div",     "h1",      "h2",         "h3",     "h4",
                         "h5",      "h6",      "li",      "dt",         "dd",     "tr",
                         "table",   "ul",      "ol",      "dl",         "pre",    "blockquote",
                         "address", "hr",      "section", "article",    "header", "footer",
                         "nav",     "aside",   "form",    "fieldset",   "figure", "caption",
                         "center",  "details", "summary", "figcaption", "main"});
}

bool isHtmlBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// Builds the text while the tree is walked.
class TextWriter
{
public:
    void text(const QString &s, bool preformatted)
    {
        for (QChar qc : s) {
            char16_t c = qc.unicode();
            // A no-break space first writes any waiting blank, so "a &nbsp;b" gives "a", two
            // blanks, "b".
            if (c == 0x00A0) {
                c = u' '; // shown as a blank, but never folded away
            } else if (preformatted) {
                if (c == u'\n') {
                    lineBreak();
                } else if (c != u'\r') {
                    m_out += QChar(c);
                    m_lineHasText = true;
                }
                continue;
            } else if (isHtmlBlank(c)) {
                // A blank waits only after text on the line, so blanks at a line's start vanish,
                // runs become one, and lineBreak drops a trailing one.
                m_pendingBlank = m_lineHasText;
                continue;
            }
            if (m_pendingBlank)
                m_out += u' ';
            m_pendingBlank = false;
            m_out += QChar(c);
            m_lineHasText = true;
        }
    }

    void lineBreak()
    {
        m_out += u"\r\n";
        m_lineHasText = false;
        m_pendingBlank = false;
    }

    // A break unless the line is still empty.
    void endLine()
    {
        if (m_lineHasText)
            lineBreak();
    }

    void cell()
    {
        // Only a cell after text on the line gets a tab, so a row's first cell gets none; a
        // waiting blank before the tab is dropped.
        if (m_lineHasText)
            m_out += u'\t';
        m_pendingBlank = false;
    }

    QString take() { return std::move(m_out); }

private:
    QString m_out;
    bool m_lineHasText = false;
    bool m_pendingBlank = false;
};

} // namespace

QString HtmlToText(const QByteArray &html, const QByteArray &encoding)
{
    // Empty input and input over 64 MiB give empty text without parsing.
    if (html.isEmpty() || html.size() > sizeLimit)
        return {};
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });

    int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                  HTML_PARSE_NONET | HTML_PARSE_COMPACT;
    // With an encoding given by the caller, HTML_PARSE_IGNORE_ENC makes libxml2 ignore the
    // document's own declaration.
    if (!encoding.isEmpty())
        options |= HTML_PARSE_IGNORE_ENC;
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        htmlReadMemory(html.constData(), int(html.size()), nullptr,
                       encoding.isEmpty() ? nullptr : encoding.constData(), options),
        &xmlFreeDoc);
    if (!doc)
        return {};

    // An iterative walk: the depth of a hostile document never reaches the stack.
    TextWriter out;
    // Counts open pre elements, so nested pre elements stay preformatted until the outermost one
    // closes.
    int preDepth = 0;
    const xmlNode *node = xmlDocGetRootElement(doc.get());
    while (node) {
        bool descend = false;
        // Comments and other node types give nothing and are never descended into.
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content)
                out.text(QString::fromUtf8(reinterpret_cast<const char *>(node->content)),
                         preDepth > 0);
        } else if (node->type == XML_ELEMENT_NODE && !isSkipped(node)) {
            if (nameIs(node, "br")) {
                out.lineBreak();
            } else if (nameIn(node, {"td", "th"})) {
                out.cell();
            } else if (isBlock(node)) {
                out.endLine();
                if (nameIs(node, "pre"))
                    ++preDepth;
            }
            descend = node->children != nullptr;
        }
        if (descend) {
            node = node->children;
            continue;
        }
        // Leave finished elements until one has a next sibling.
        while (node) {
            // Leaving a block ends its last line, so the text after it starts on a new line.
            if (node->type == XML_ELEMENT_NODE && !isSkipped(node) && isBlock(node)) {
                out.endLine();
                if (nameIs(node, "pre") && preDepth > 0)
                    --preDepth;
            }
            if (node->next) {
                node = node->next;
                break;
            }
            node = node->parent;
            // Climbing to the document node, which is not an element, ends the walk.
            if (node && node->type != XML_ELEMENT_NODE)
                node = nullptr;
        }
    }
    return out.take();
}
