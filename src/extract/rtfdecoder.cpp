#include "rtfdecoder.h"

#include "common/codepages.h"
#include "common/tarvolinerror.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <map>
#include <memory>
#include <vector>

namespace {

// These limits bound memory and nesting on large or broken input: openGroup checks the group
// depth, append checks the text length and fontTableWord checks the number of distinct fonts.
constexpr int groupDepthLimit = 1024;
constexpr qsizetype textLimit = 64 * 1024 * 1024; // characters
constexpr int fontLimit = 10000;

// Destinations whose content is not part of the visible text.
// clang-format off
const char *const skippedDestinations[] = {
    "aftncn", "aftnsep", "aftnsepc", "annotation", "atnauthor", "atnid", "atrfend", "atrfstart",
    "author", "bkmkend", "bkmkstart", "buptim", "colortbl", "colorschememapping", "comment",
    "company", "creatim", "datastore", "do", "doccomm", "docvar", "falt", "fchars", "filetbl",
    "fldinst", "footer", "footerf", "footerl", "footerr", "footnote", "ftncn", "ftnsep", "ftnsepc",
    "generator", "header", "headerf", "headerl", "headerr", "info", "keywords", "latentstyles",
    "lchars", "listoverridetable", "listtable", "listtext", "manager", "mmathPr", "nonshppict",
    "object", "operator", "pgdsctbl", "pict", "pn", "pntext", "pntxta", "pntxtb", "printim",
    "private", "protusertbl", "revtbl", "revtim", "rsidtbl", "rxe", "shp", "shppict", "stylesheet",
    "subject", "tc", "tcn", "template", "themedata", "title", "txe", "userprops", "xe", "xmlnstbl",
};
// clang-format on

bool isSkippedDestination(const QByteArray &word)
{
    // The set is built once, on the first call; after that each lookup is an exact, case-sensitive
    // hash lookup of the word.
    static const QSet<QByteArray> set = [] {
        QSet<QByteArray> s;
        for (const char *w : skippedDestinations)
            s.insert(QByteArray(w));
        return s;
    }();
    return set.contains(word);
}

// The Windows code page of an RTF \fcharset, or 0 for "the document's"
// (1 default, 2 symbol and unknown sets).
int codePageOfCharset(int charset)
{
    // clang-format off
    static const std::pair<int, int> table[] = {
        {0, 1252}, {77, 10000}, {128, 932}, {129, 949}, {130, 1361}, {134, 936}, {136, 950},
        {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251},
        {222, 874}, {238, 1250}, {254, 437}, {255, 850},
    };
    // clang-format on
    for (const auto &[set, codePage] : table)
        if (set == charset)
            return codePage;
    // A charset missing from the table, such as 1, 2 or the -1 of a font without \fcharset, gives
    // 0, and currentCodePage then falls back to the document code page.
    return 0;
}

// Control words that stand for one character.
const char16_t *specialCharacter(const QByteArray &word)
{
    // clang-format off
    static const std::pair<const char *, const char16_t *> table[] = {
        {"emdash", u"\u2014"}, {"endash", u"\u2013"}, {"lquote", u"\u2018"}, {"rquote", u"\u2019"},
        {"ldblquote", u"\u201C"}, {"rdblquote", u"\u201D"}, {"bullet", u"\u2022"},
        {"emspace", u"\u2003"}, {"enspace", u"\u2002"}, {"qmspace", u"\u2005"}, {"zwj", u"\u200D"},
        {"zwnj", u"\u200C"}, {"ltrmark", u"\u200E"}, {"rtlmark", u"\u200F"},
    };
    // clang-format on
    for (const auto &[name, text] : table)
        if (word == name)
            return text;
    // nullptr tells handleWord that the word is not a single-character word, so it shows nothing.
    return nullptr;
}

// This is what the font table says about one font number; with neither \fcharset nor \cpg, both
// stay at their defaults and currentCodePage uses the document code page.
struct Font
{
    int charset = -1;
    int codePage = 0; // \cpg, 0 when absent
};

// HtmlTag: a tag of HTML wrapped in RTF, read as text when the HTML is unwrapped.
enum class Destination { Text, FontTable, Skip, HtmlTag };

// These are the settings RTF scopes to a group: openGroup pushes a copy of the enclosing state and
// closeGroup pops it, so a change made inside braces ends at the closing brace.
struct GroupState
{
    Destination destination = Destination::Text;
    int font = -1;
    int unicodeSkip = 1; // \uc
    bool htmlRtf = false; // inside \htmlrtf: RTF that the wrapped HTML does not hold
};

// A reader holds the whole parse state for one document; read() pushes onto m_groups without
// clearing anything, so each reader serves a single call.
class RtfReader
{
public:
    // With unwrapHtml, RTF that wraps an HTML document (\fromhtml1) gives that
    // document instead of its visible text.
    RtfReader(QIODevice &file, const DecodeContext &context, bool unwrapHtml = false)
        : m_file(file), m_context(context), m_unwrapHtml(unwrapHtml)
    {
    }

    // This is true only when \fromhtml1 was seen with unwrapHtml on, so it is meaningful after
    // read().
    bool readsHtml() const { return m_html; }

    // The loop ends at the brace that closes the outer group (depth 0), at the end of input, or on
    // a stop request; bytes after the final brace are never read.
    QString read()
    {
        // readHeader consumes the opening brace and \rtfN, so the outer group is opened by hand
        // with depth 1.
        readHeader();
        m_groups.push_back(GroupState());
        m_depth = 1;
        // As after any opening brace, a \* met before any other token makes the outer group an
        // optional destination.
        m_groupStart = true;
        int c;
        while (m_depth > 0 && (c = get()) >= 0) {
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                controlWord();
                break;
            // Raw line breaks are not text in RTF; only \par, \line and the like produce breaks.
            case '\r':
            case '\n':
                break;
            case '\t':
                special(u"\t");
                break;
            default:
                character(char(c));
                break;
            }
        }
        // Decode whatever is still pending. Then, if the last output was a paragraph mark, drop
        // its CR LF so the text has no trailing break; a final \line or \row keeps its break
        // because those clear m_endsWithParagraph.
        flush();
        if (m_endsWithParagraph)
            m_text.chop(2);
        return m_text;
    }

private:
    // --- input ---

    int get()
    {
        // The buffer is refilled only when it is used up, and the stop check runs at each refill,
        // so a stop takes effect within at most 64 KiB of input; end of input and a stop both give
        // -1.
        if (m_pos == m_end) {
            if (m_context.stopped())
                return -1;
            const qint64 got = m_file.read(m_buffer, sizeof m_buffer);
            if (got < 0)
                throw TarvolinError(m_file.errorString());
            if (got == 0)
                return -1;
            m_pos = m_buffer;
            m_end = m_buffer + got;
        }
        // Bytes come back as 0..255, which leaves -1 free to mark the end.
        return static_cast<unsigned char>(*m_pos++);
    }

    // Steps back over the byte just read; only ever right after a get() that
    // returned one, so the byte is still in the buffer.
    void unget() { --m_pos; }

    // "{\rtf" and its version number, after an optional UTF-8 mark and blanks.
    void readHeader()
    {
        // The three UTF-8 mark bytes are skipped only when all three follow; if the first is 0xEF
        // and the rest do not match, c stays 0xEF and the header check below throws.
        int c = get();
        if (c == 0xEF && get() == 0xBB && get() == 0xBF)
            c = get();
        // At most 4096 blanks may come before the opening brace.
        for (int blanks = 0; (c == ' ' || c == '\r' || c == '\n' || c == '\t') && blanks < 4096;
             ++blanks)
            c = get();
        if (c != '{' || get() != '\\' || get() != 'r' || get() != 't' || get() != 'f')
            throw TarvolinError(QStringLiteral("The file is not an RTF document."));
        // This reads the version digits, for example the "1" of {\rtf1; the byte after them is put
        // back unless it is a space, which belongs to the control word, or the end of input.
        do
            c = get();
        while (c >= '0' && c <= '9');
        if (c >= 0 && c != ' ')
            unget();
    }

    // --- groups ---

    GroupState &state() { return m_groups.back(); }

    void openGroup()
    {
        // Pending bytes are decoded before the push, because the new group may change the font and
        // with it the code page.
        flush();
        if (m_depth >= groupDepthLimit)
            throw TarvolinError(QStringLiteral("The RTF document nests groups more than %1 deep.")
                                    .arg(groupDepthLimit));
        // The new group starts as a copy of its parent's state.
        m_groups.push_back(m_groups.back());
        ++m_depth;
        m_groupStart = true;
        m_unicodeSkipLeft = 0;
        m_optionalDestination = false;
    }

    void closeGroup()
    {
        flush();
        // The depth counts the outer group too, so reaching 0 ends read(). The last GroupState is
        // kept even on an unbalanced brace, so state() always has an element to return.
        --m_depth;
        if (m_groups.size() > 1)
            m_groups.pop_back();
        m_groupStart = false;
        m_unicodeSkipLeft = 0;
        m_optionalDestination = false;
    }

    // --- control words ---

    void controlWord()
    {
        // End of input right after a backslash ends the token with nothing done.
        const int c = get();
        if (c < 0)
            return;
        if (!isAsciiLetter(c)) {
            controlSymbol(c);
            return;
        }
        QByteArray word;
        word.append(char(c));
        int next = get();
        // Letters after the 32nd are read but dropped, so an overlong word matches no known word.
        while (next >= 0 && isAsciiLetter(next)) {
            if (word.size() < 32)
                word.append(char(next));
            next = get();
        }
        bool hasParameter = false;
        bool negative = false;
        qint64 parameter = 0;
        if (next == '-') {
            negative = true;
            next = get();
        }
        while (next >= '0' && next <= '9') {
            hasParameter = true;
            // Digits stop being added once the value reaches 10^9, so the value cannot overflow;
            // for example, 12345678901 is read as 1234567890.
            if (parameter < 1000000000)
                parameter = parameter * 10 + (next - '0');
            next = get();
        }
        if (negative)
            parameter = -parameter;
        if (next >= 0 && next != ' ')
            unget(); // a space ends the word and belongs to it; anything else does not

        m_groupStart = false;
        // A \* applies only to the control word right after it; std::exchange reads the flag and
        // clears it in one step.
        const bool afterStar = std::exchange(m_optionalDestination, false);
        // In wrapped HTML, {\*\htmltag...} holds HTML source to keep, so the group reads as
        // HtmlTag instead of the Skip that \* set, unless the enclosing group is itself skipped.
        if (afterStar && m_html && (word == "htmltag" || word == "mhtmltag") &&
            enclosingReadsText()) {
            state().destination = Destination::HtmlTag;
            return;
        }
        handleWord(word, hasParameter, int(parameter));
    }

    static bool isAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    void controlSymbol(int c)
    {
        // Only \* uses the group-start flag, but every control symbol clears it.
        const bool atGroupStart = m_groupStart;
        m_groupStart = false;
        switch (c) {
        case '*':
            // An optional destination: none of them holds visible text (but the
            // tags of wrapped HTML, see controlWord).
            if (atGroupStart) {
                state().destination = Destination::Skip;
                m_optionalDestination = true;
            }
            return;
        case '\'': {
            const int high = hexDigit();
            const int low = high < 0 ? -1 : hexDigit();
            if (high < 0 || low < 0)
                return;
            if (consumeUnicodeSkip())
                return;
            // For example, \'e9 gives the byte 0xE9, which waits in m_pending until flush decodes
            // it.
            textByte(char(high * 16 + low));
            return;
        }
        // Escaped braces and backslashes are literal characters.
        case '\\':
        case '{':
        case '}':
            character(char(c));
            return;
        case '~':
            special(u"\u00A0");
            return;
        case '_':
            special(u"-");
            return;
        // A backslash before a raw line break is a paragraph mark.
        case '\r':
        case '\n':
            paragraph();
            return;
        case '\t':
            special(u"\t");
            return;
        default:
            // \- optional hyphen, \| \: index entries and the rest show nothing.
            consumeUnicodeSkip();
            return;
        }
    }

    // The value of the next byte as a hex digit; a byte that is not one is left
    // to be read again (a broken \' must not swallow a brace).
    int hexDigit()
    {
        const int c = get();
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 0)
            unget();
        return -1;
    }

    void handleWord(const QByteArray &word, bool hasParameter, int parameter)
    {
        // \bin is handled before the Skip check because its binary data must be stepped over in
        // every destination; otherwise its bytes would be parsed as RTF. The whole blob counts as
        // one fallback character.
        if (word == "bin") {
            flush();
            skipBinary(hasParameter ? parameter : 0);
            consumeUnicodeSkip();
            return;
        }
        // In a skipped group only \bin matters; nested groups inherit Skip, so everything below is
        // ignored until the group closes.
        if (state().destination == Destination::Skip)
            return;

        // Destinations.
        if (word == "fonttbl") {
            flush();
            state().destination = Destination::FontTable;
            return;
        }
        if (isSkippedDestination(word)) {
            flush();
            state().destination = Destination::Skip;
            return;
        }

        // Document and font settings.
        if (word == "fromhtml" && m_unwrapHtml && parameter == 1) {
            m_html = true;
            return;
        }
        if (word == "htmlrtf" && m_html) {
            flush();
            // \htmlrtf and \htmlrtf1 turn hiding on and \htmlrtf0 turns it off, for the current
            // group only.
            state().htmlRtf = !hasParameter || parameter != 0;
            return;
        }
        if (word == "ansicpg" && hasParameter) {
            m_documentCodePage = parameter;
            return;
        }
        if (word == "ansi") {
            m_documentCodePage = 1252;
            return;
        }
        if (word == "mac") {
            m_documentCodePage = 10000;
            return;
        }
        if (word == "pc") {
            m_documentCodePage = 437;
            return;
        }
        if (word == "pca") {
            m_documentCodePage = 850;
            return;
        }
        // \plain and any group without its own \f use this font.
        if (word == "deff" && hasParameter) {
            m_defaultFont = parameter;
            return;
        }
        if (word == "uc" && hasParameter) {
            state().unicodeSkip = std::clamp(parameter, 0, 16);
            return;
        }
        // Inside the font table, the remaining words describe fonts and are never applied to text.
        if (state().destination == Destination::FontTable) {
            fontTableWord(word, hasParameter, parameter);
            return;
        }
        if (word == "f" && hasParameter) {
            flush();
            state().font = parameter;
            return;
        }
        if (word == "plain") {
            flush();
            state().font = m_defaultFont;
            return;
        }

        // Text.
        if (word == "u" && hasParameter) {
            flush();
            int code = parameter;
            if (code < 0)
                code += 65536;
            if (code >= 0 && code <= 0xFFFF && readsText())
                append(QString(QChar(char16_t(code))));
            m_unicodeSkipLeft = state().unicodeSkip;
            m_endsWithParagraph = false;
            return;
        }
        // The settings above do not use up the fallback count; each word from here on counts as
        // one fallback character and is dropped while the count lasts.
        if (consumeUnicodeSkip())
            return;
        if (word == "par" || word == "sect") {
            paragraph();
        } else if (word == "line" || word == "page" || word == "column") {
            special(u"\r\n");
        } else if (word == "tab") {
            special(u"\t");
        } else if (word == "cell" || word == "nestcell") {
            special(u"\t");
        } else if ((word == "row" || word == "nestrow") && readsText()) {
            flush();
            if (m_text.endsWith(u'\t'))
                m_text.chop(1);
            append(u"\r\n");
            m_endsWithParagraph = false;
        } else if (const char16_t *text = specialCharacter(word)) {
            special(text);
        }
    }

    void fontTableWord(const QByteArray &word, bool hasParameter, int parameter)
    {
        if (word == "f" && hasParameter) {
            // \fN inside the table starts the entry for font N; the \fcharset and \cpg that follow
            // apply to it until the next \fN.
            m_fontBeingDefined = parameter;
            return;
        }
        if (m_fontBeingDefined < 0 || !hasParameter)
            return;
        // At most fontLimit distinct fonts are recorded: settings for new fonts beyond that are
        // ignored, while fonts already known can still change.
        if (!m_fonts.contains(m_fontBeingDefined) && m_fonts.size() >= fontLimit)
            return;
        if (word == "fcharset")
            m_fonts[m_fontBeingDefined].charset = parameter;
        else if (word == "cpg")
            m_fonts[m_fontBeingDefined].codePage = parameter;
    }

    // This reads and drops count bytes, stopping early at the end of input; a negative or missing
    // count skips nothing.
    void skipBinary(qint64 count)
    {
        while (count-- > 0 && get() >= 0) {
        }
    }

    // True when the character was one of those that follow a \u escape as its
    // stand-in for readers without Unicode, and is therefore dropped.
    bool consumeUnicodeSkip()
    {
        if (m_unicodeSkipLeft <= 0)
            return false;
        --m_unicodeSkipLeft;
        return true;
    }

    // --- text ---

    void character(char c)
    {
        // A literal character after \* means the star introduced no destination word.
        m_optionalDestination = false;
        if (consumeUnicodeSkip())
            return;
        textByte(c);
    }

    // Whether the current group's characters belong to the result.
    bool readsText() const
    {
        // HtmlTag groups always read, even inside \htmlrtf. Text groups read unless wrapped HTML
        // hides them with \htmlrtf, and FontTable and Skip groups never read.
        const GroupState &s = m_groups.back();
        return s.destination == Destination::HtmlTag ||
               (s.destination == Destination::Text && !(m_html && s.htmlRtf));
    }

    bool enclosingReadsText() const
    {
        // At the outermost level there is no enclosing group, and that counts as reading.
        return m_groups.size() < 2 ||
               m_groups[m_groups.size() - 2].destination != Destination::Skip;
    }

    void textByte(char c)
    {
        if (!readsText())
            return;
        m_pending.append(c);
        m_endsWithParagraph = false;
        // Once 4096 bytes are pending they are decoded, so the pending run cannot grow without
        // bound.
        if (m_pending.size() >= 4096)
            flush();
    }

    void special(QStringView text)
    {
        if (consumeUnicodeSkip())
            return;
        if (!readsText())
            return;
        // Pending bytes are decoded first so that the special character lands after them.
        flush();
        append(text);
        m_endsWithParagraph = false;
    }

    void paragraph()
    {
        if (!readsText())
            return;
        flush();
        append(u"\r\n");
        // Only a paragraph mark sets this flag and any later output clears it, so read() removes
        // only a final paragraph's CR LF.
        m_endsWithParagraph = true;
    }

    void append(QStringView text)
    {
        // Every piece of text passes through here, so the result never exceeds textLimit
        // characters; the message gives the limit in Mi, that is 64.
        if (m_text.size() + text.size() > textLimit)
            throw TarvolinError(
                QStringLiteral("The RTF document holds more than %1 Mi characters of text.")
                    .arg(textLimit / (1024 * 1024)));
        m_text += text;
    }

    int currentCodePage() const
    {
        // The order is: the group's font, else \deff; for that font an explicit \cpg wins, then
        // its \fcharset, then the document code page. For example, a font with \fcharset204 and no
        // \cpg gives 1251.
        const int font = m_groups.back().font >= 0 ? m_groups.back().font : m_defaultFont;
        const auto it = m_fonts.constFind(font);
        if (it != m_fonts.cend()) {
            if (it->codePage > 0)
                return it->codePage;
            if (const int fromCharset = codePageOfCharset(it->charset))
                return fromCharset;
        }
        return m_documentCodePage;
    }

    // Decodes the bytes gathered so far in the code page in force for them.
    void flush()
    {
        if (m_pending.isEmpty())
            return;
        bool ascii = true;
        for (char c : std::as_const(m_pending))
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        // An all-ASCII run is taken byte for byte as Latin-1, without choosing a decoder.
        if (ascii) {
            append(QString::fromLatin1(m_pending));
        } else {
            QStringDecoder &decoder = decoderFor(currentCodePage());
            const QString decoded = decoder.decode(m_pending);
            append(decoded);
            // Each run is decoded on its own; resetting drops any state left by an incomplete
            // sequence at its end, so that state cannot join the next run, which may use another
            // code page.
            decoder.resetState();
        }
        m_pending.clear();
    }

    QStringDecoder &decoderFor(int codePage)
    {
        // Decoders are made once per code page and cached; a code page whose name the decoder does
        // not accept gets a windows-1252 decoder, cached under the requested number.
        auto it = m_decoders.find(codePage);
        if (it == m_decoders.end()) {
            auto decoder = std::make_unique<QStringDecoder>(codePageName(codePage).constData());
            if (!decoder->isValid())
                decoder = std::make_unique<QStringDecoder>("windows-1252");
            it = m_decoders.emplace(codePage, std::move(decoder)).first;
        }
        return *it->second;
    }

    QIODevice &m_file;
    const DecodeContext &m_context;
    const bool m_unwrapHtml;
    bool m_html = false;                // the document wraps HTML, which is read
    bool m_optionalDestination = false; // the last token was "\*" at a group start
    // m_pos..m_end is the unread part of the buffer; it starts empty, so the first get() fills it.
    char m_buffer[65536];
    const char *m_pos = m_buffer;
    const char *m_end = m_buffer;

    std::vector<GroupState> m_groups;
    int m_depth = 0;
    // This is true right after an opening brace, until the next token.
    bool m_groupStart = false;
    int m_unicodeSkipLeft = 0;

    // This is the default when the header names no character set and there is no \ansicpg.
    int m_documentCodePage = 1252;
    int m_defaultFont = -1;
    // This is the font whose table entry is being read, or -1 before the first \f inside the
    // table.
    int m_fontBeingDefined = -1;
    QHash<int, Font> m_fonts;
    // Each decoder lives at a fixed address behind its unique_ptr, so references returned by
    // decoderFor stay valid while the map grows.
    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;

    // These are the undecoded text bytes of the current run; they share one code page, because
    // each change of font or group flushes first.
    QByteArray m_pending;
    QString m_text;
    bool m_endsWithParagraph = false;
};

} // namespace

QString ConvertRtfToString(const QString &path, const DecodeContext &context)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TarvolinError(file.errorString());
    // The reader is created on the heap because it embeds a 64 KiB buffer.
    const auto reader = std::make_unique<RtfReader>(file, context);
    return reader->read();
}

RtfText ReadRtfBytes(const QByteArray &rtf, const DecodeContext &context)
{
    QBuffer buffer;
    buffer.setData(rtf);
    buffer.open(QIODevice::ReadOnly);
    // Unwrapping is on here, and html tells the caller whether the text is the wrapped HTML
    // document or visible text.
    const auto reader = std::make_unique<RtfReader>(buffer, context, true);
    RtfText result;
    result.text = reader->read();
    result.html = reader->readsHtml();
    return result;
}
