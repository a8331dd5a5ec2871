#pragma once

#include <QByteArray>

// Rewrites the document type declaration of an XML document on its way to
// QXmlStreamReader, so that no entity expands to any text and nothing outside
// the document is named: the declaration, internal subset included, becomes
// <!DOCTYPE d SYSTEM "" [<!ENTITY name ""> ...]> with each general entity it
// declared, now empty, and the XML declaration says standalone="no". A
// reference to an entity then gives nothing. Everything else passes unchanged. Only
// ASCII-compatible encodings (UTF-8) are read; a document in UTF-16 passes unchanged.
class DoctypeFilter
{
public:
    // The next piece of the document; returns what to hand on (possibly empty:
    // the declaration is held back until its end).
    QByteArray feed(const QByteArray &piece);
    // At the end of the document: what is still held back.
    QByteArray finish();

    // A whole document at once.
    static QByteArray filtered(const QByteArray &document);

private:
    enum class State { Start, Prolog, MarkupOpen, Instruction, Comment, Doctype, Done };
    enum class Dtd {
        Header,           // <!DOCTYPE name SYSTEM "..."
        Subset,           // between "[" and "]"
        SubsetMarkupOpen, // "<" seen in the subset, deciding what follows
        SubsetInstruction,
        SubsetComment,
        Declaration,      // any <!...> of the subset up to its ">"
        EntityBeforeName, // after "<!ENTITY"
        EntityName,
        AfterSubset, // after "]", up to ">"
    };

    void prologByte(char c, QByteArray &out);
    // True at the ">" that ends the declaration.
    bool doctypeByte(char c);
    void declarationByte(char c);
    void recordEntity();
    QByteArray replacement() const;

    State m_state = State::Start;
    Dtd m_dtd = Dtd::Header;
    QByteArray m_pending; // bytes held back while it is open what markup begins
    char m_quote = 0;
    int m_dashes = 0;        // "-" in a row, for the end of a comment
    bool m_question = false; // "?" just before, for the end of an instruction
    bool m_seenMarkup = false;
    bool m_holdingDeclaration = false;
    bool m_parameterEntity = false;
    QByteArray m_name;
    QByteArray m_declarations; // the empty declarations of the replacement
};
