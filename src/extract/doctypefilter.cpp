/*
 * Streams an XML document byte by byte and swaps its document type declaration for an empty,
 * self-contained one. Start looks at the first two bytes for signs of UTF-16, and Prolog passes
 * text through while watching for '<'. MarkupOpen then holds bytes in m_pending until they are
 * known to open an instruction, a comment, a DOCTYPE or the root element. The root element
 * switches to Done, after which feed hands pieces on untouched. Inside the DOCTYPE, doctypeByte
 * walks the Dtd sub-states and collects general entity names into m_declarations, and
 * replacement() is emitted at the closing '>'. Pieces may split anywhere; finish is called once at
 * the end.
 */
#include "doctypefilter.h"

#include "common/tarvolinerror.h"

namespace {

// The replacement declaration stays small whatever the document declares.
constexpr qsizetype declarationsLimit = 1024 * 1024;
// Longest entity name accepted, in bytes; a longer one throws instead of being cut.
constexpr qsizetype nameLimit = 1024;
// A first instruction longer than this is released unchanged and never gets the standalone
// rewrite.
constexpr qsizetype declarationHoldLimit = 4096;

bool isSpace(char c)
{
    // The four XML whitespace bytes.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameByte(char c)
{
    // Anything that is neither space nor a delimiter counts, so bytes of a multi-byte UTF-8 name
    // stay part of the name.
    return !isSpace(c) && !QByteArrayView("<>\"'%[]&;").contains(c);
}

bool isPredefined(const QByteArray &name)
{
    return name == "amp" || name == "lt" || name == "gt" || name == "apos" || name == "quot";
}

// Whether markup that begins with pending may still become one of the words.
bool mayBecome(const QByteArray &pending, std::initializer_list<const char *> words)
{
    // Example: "<!D" is a prefix of "<!DOCTYPE", so it returns true and the caller waits for more
    // bytes. "<!DX" matches neither word and returns false.
    for (const char *word : words)
        if (QByteArrayView(word).startsWith(pending))
            return true;
    return false;
}

// The XML declaration with standalone="no": a reference to an entity that
// only a dropped declaration knew then stands as a reference (which gives
// nothing) instead of breaking the document. Without a document type
// declaration the attribute changes nothing.
QByteArray notStandalone(QByteArray declaration)
{
    // Requires "<?xml" followed by a space, so an instruction such as "<?xml-stylesheet" is left
    // alone. The size test guards the read of index 5.
    if (!declaration.startsWith("<?xml") || declaration.size() < 6 || !isSpace(declaration[5]))
        return declaration;
    const qsizetype name = declaration.indexOf("standalone");
    if (name < 0)
        return declaration;
    // 10 is the length of "standalone". Spaces and '=' are skipped together.
    qsizetype i = name + 10;
    while (i < declaration.size() && (isSpace(declaration[i]) || declaration[i] == '='))
        ++i;
    // Only a quoted value beginning "yes" changes: standalone='yes' becomes standalone='no', three
    // bytes replaced by two.
    if (i < declaration.size() && (declaration[i] == '"' || declaration[i] == '\'') &&
        QByteArrayView(declaration).sliced(i + 1).startsWith("yes"))
        declaration.replace(i + 1, 3, "no");
    return declaration;
}

} // namespace

QByteArray DoctypeFilter::filtered(const QByteArray &document)
{
    // The same as streaming the document in one piece and then finishing.
    DoctypeFilter filter;
    QByteArray out = filter.feed(document);
    return out + filter.finish();
}

QByteArray DoctypeFilter::feed(const QByteArray &piece)
{
    // After the root element, pieces pass whole without the byte loop.
    if (m_state == State::Done)
        return piece;
    QByteArray out;
    qsizetype i = 0;
    for (; i < piece.size() && m_state != State::Done; ++i) {
        if (m_state == State::Start) {
            m_pending += piece[i];
            // A piece of one byte stays held in m_pending until the second byte arrives. A
            // one-byte document comes back from finish.
            if (m_pending.size() < 2)
                continue;
            // UTF-16 (with or without its byte-order mark) is not read here.
            const auto b0 = uchar(m_pending[0]), b1 = uchar(m_pending[1]);
            // Either byte-order mark, or a zero in either of the first two bytes. For example, '<'
            // followed by a zero byte, as in UTF-16 little-endian.
            const bool utf16 =
                (b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE) || b0 == 0 || b1 == 0;
            // m_pending is emptied before the replay, because prologByte may set it to "<" again.
            const QByteArray start = std::exchange(m_pending, {});
            if (utf16) {
                out += start;
                m_state = State::Done;
            } else {
                m_state = State::Prolog;
                for (char c : start)
                    prologByte(c, out);
            }
            continue;
        }
        prologByte(piece[i], out);
    }
    // The loop stopped at Done, so the rest of the piece is appended in one go.
    if (i < piece.size())
        out += QByteArrayView(piece).sliced(i);
    return out;
}

QByteArray DoctypeFilter::finish()
{
    // An unfinished declaration is dropped: the reader then finds the document
    // cut short.
    const QByteArray rest = m_state == State::Doctype ? QByteArray() : m_pending;
    m_pending.clear();
    m_state = State::Done;
    return rest;
}

void DoctypeFilter::prologByte(char c, QByteArray &out)
{
    switch (m_state) {
    case State::Prolog:
        if (c == '<') {
            m_pending = "<";
            m_state = State::MarkupOpen;
        } else {
            out += c;
        }
        return;
    case State::MarkupOpen:
        m_pending += c;
        // Only the very first markup can be the XML declaration, so only then is it held whole.
        // Later instructions fall through and their "<?" is emitted at once.
        if (m_pending == "<?") {
            m_state = State::Instruction;
            m_question = false;
            // The XML declaration, if this is it, is held back whole.
            m_holdingDeclaration = !m_seenMarkup;
            m_seenMarkup = true;
            if (m_holdingDeclaration)
                return;
        } else if (m_pending == "<!--") {
            m_state = State::Comment;
            m_dashes = 0;
        } else if (m_pending == "<!DOCTYPE") {
            m_seenMarkup = true;
            m_pending.clear();
            m_state = State::Doctype;
            m_dtd = Dtd::Header;
            m_quote = 0;
            return;
        } else if (mayBecome(m_pending, {"<!--", "<!DOCTYPE"})) {
            return;
        } else {
            // Any other markup, for example "<w:document", ends filtering. The held bytes are
            // emitted below.
            m_state = State::Done; // the root element: the rest passes as it is
        }
        m_seenMarkup = true;
        out += std::exchange(m_pending, {});
        return;
    case State::Instruction:
        if (m_holdingDeclaration) {
            m_pending += c;
            // An overlong held declaration is flushed as it stands, and its remaining bytes then
            // pass directly.
            if (m_pending.size() > declarationHoldLimit) {
                out += std::exchange(m_pending, {});
                m_holdingDeclaration = false;
            }
        } else {
            out += c;
        }
        // "?>" ends an instruction. m_question is updated after this test, so it still describes
        // the previous byte.
        if (m_question && c == '>') {
            m_state = State::Prolog;
            if (m_holdingDeclaration)
                out += notStandalone(std::exchange(m_pending, {}));
            m_holdingDeclaration = false;
        }
        m_question = c == '?';
        return;
    case State::Comment:
        out += c;
        // A '>' after at least two dashes ends the comment, so "--->" also ends it.
        if (c == '>' && m_dashes >= 2)
            m_state = State::Prolog;
        m_dashes = c == '-' ? m_dashes + 1 : 0;
        return;
    case State::Doctype:
        // Every byte of the declaration is swallowed; at its closing '>' the replacement goes out
        // in its place.
        if (doctypeByte(c)) {
            out += replacement();
            m_state = State::Prolog;
        }
        return;
    case State::Start:
    case State::Done:
        out += c;
        return;
    }
}

bool DoctypeFilter::doctypeByte(char c)
{
    switch (m_dtd) {
    case Dtd::Header:
        // Quoted identifiers in the header may contain '[' or '>' without effect.
        if (m_quote) {
            if (c == m_quote)
                m_quote = 0;
        } else if (c == '"' || c == '\'') {
            m_quote = c;
        } else if (c == '[') {
            m_dtd = Dtd::Subset;
        } else if (c == '>') {
            return true;
        }
        return false;
    case Dtd::Subset:
        // A ']' here ends the subset. Quoted entity values are scanned in Declaration, so a ']'
        // inside one never reaches this state.
        if (c == '<') {
            m_pending = "<";
            m_dtd = Dtd::SubsetMarkupOpen;
        } else if (c == ']') {
            m_dtd = Dtd::AfterSubset;
        }
        return false;
    case Dtd::SubsetMarkupOpen:
        m_pending += c;
        if (m_pending == "<?") {
            m_dtd = Dtd::SubsetInstruction;
            m_question = false;
        } else if (m_pending == "<!--") {
            m_dtd = Dtd::SubsetComment;
            m_dashes = 0;
        } else if (m_pending == "<!ENTITY") {
            m_dtd = Dtd::EntityBeforeName;
            m_parameterEntity = false;
            m_name.clear();
        } else if (!mayBecome(m_pending, {"<!--", "<!ENTITY"})) {
            m_dtd = Dtd::Declaration;
            m_quote = 0;
            declarationByte(c);
        } else {
            // Still ambiguous, as with "<!" or "<!EN". m_pending keeps growing.
            return false;
        }
        // Cleared so the subset's bytes can never leak out through finish.
        m_pending.clear();
        return false;
    case Dtd::SubsetInstruction:
        if (m_question && c == '>')
            m_dtd = Dtd::Subset;
        m_question = c == '?';
        return false;
    case Dtd::SubsetComment:
        if (c == '>' && m_dashes >= 2)
            m_dtd = Dtd::Subset;
        m_dashes = c == '-' ? m_dashes + 1 : 0;
        return false;
    case Dtd::Declaration:
        declarationByte(c);
        return false;
    case Dtd::EntityBeforeName:
        if (c == '%') {
            m_parameterEntity = true;
        } else if (isNameByte(c)) {
            m_name = QByteArray(1, c);
            m_dtd = Dtd::EntityName;
        } else if (!isSpace(c)) {
            m_dtd = Dtd::Declaration;
            m_quote = 0;
            declarationByte(c);
        }
        return false;
    case Dtd::EntityName:
        if (isNameByte(c)) {
            if (m_name.size() >= nameLimit)
                throw TarvolinError(
                    QStringLiteral("The document type declaration holds an overlong name."));
            m_name += c;
            return false;
        }
        // The name ends at the first non-name byte, which is then scanned normally. Example:
        // "<!ENTITY a>" records "a" and its '>' returns to Subset; in "<!ENTITY b 'x>y'>" the
        // quoted '>' is ignored.
        recordEntity();
        m_dtd = Dtd::Declaration;
        m_quote = 0;
        declarationByte(c);
        return false;
    case Dtd::AfterSubset:
        // Spaces after ']' are ignored; only '>' ends the declaration.
        return c == '>';
    }
    return false;
}

void DoctypeFilter::declarationByte(char c)
{
    if (m_quote) {
        if (c == m_quote)
            m_quote = 0;
    } else if (c == '"' || c == '\'') {
        m_quote = c;
    } else if (c == '>') {
        m_dtd = Dtd::Subset;
    }
}

void DoctypeFilter::recordEntity()
{
    // Parameter entities only serve the declaration itself, which goes; the
    // predefined entities keep their meaning.
    if (m_parameterEntity || isPredefined(m_name))
        return;
    // Each general entity adds a declaration with an empty value. A name declared twice is
    // recorded twice.
    m_declarations += "<!ENTITY " + m_name + " \"\">";
    if (m_declarations.size() > declarationsLimit)
        throw TarvolinError(
            QStringLiteral("The document type declaration declares too many entities."));
}

QByteArray DoctypeFilter::replacement() const
{
    // The empty external subset lets a reference to an undeclared entity
    // stand as a reference (which gives nothing) instead of an error.
    QByteArray declaration = "<!DOCTYPE d SYSTEM \"\"";
    // Example: entities a and b give <!DOCTYPE d SYSTEM "" [<!ENTITY a ""><!ENTITY b "">]>.
    // Without entities the subset is left out.
    if (!m_declarations.isEmpty())
        declaration += " [" + m_declarations + "]";
    return declaration + ">";
}
