#pragma once

#include <QStringView>
#include <QXmlStreamReader>

// Helpers shared by the readers of DOCX parts. Every part goes through
// DoctypeFilter on its way to the reader, so an entity never expands to any
// text and nothing outside the package is ever read.

namespace docxxml {

inline constexpr QStringView wordMain =
    u"http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr QStringView wordMainStrict = u"http://purl.oclc.org/ooxml/wordprocessingml/main";

inline bool isWord(const QXmlStreamReader &reader)
{
    const QStringView ns = reader.namespaceUri();
    return ns == wordMain || ns == wordMainStrict;
}

inline bool isWord(const QXmlStreamReader &reader, QStringView localName)
{
    return reader.name() == localName && isWord(reader);
}

// The value of the WordprocessingML attribute w:name of the current element.
inline QStringView wordAttribute(const QXmlStreamReader &reader, QStringView name)
{
    for (const QXmlStreamAttribute &a : reader.attributes())
        if (a.name() == name &&
            (a.namespaceUri() == wordMain || a.namespaceUri() == wordMainStrict))
            return a.value();
    return {};
}

inline bool hasWordAttribute(const QXmlStreamReader &reader, QStringView name)
{
    for (const QXmlStreamAttribute &a : reader.attributes())
        if (a.name() == name &&
            (a.namespaceUri() == wordMain || a.namespaceUri() == wordMainStrict))
            return true;
    return false;
}

// ST_OnOff: absent value, "1", "true" and "on" mean on.
inline bool onOffValue(QStringView value, bool present)
{
    if (!present)
        return false;
    return value.isEmpty() || value == u"1" || value == u"true" || value == u"on";
}

// For the DTD token: true when no entity it declares can expand to any text
// (a declaration that DoctypeFilter could not rewrite is refused by the caller).
inline bool entitiesAreEmpty(const QXmlStreamReader &reader)
{
    for (const QXmlStreamEntityDeclaration &entity : reader.entityDeclarations())
        if (!entity.value().isEmpty() || !entity.systemId().isEmpty() ||
            !entity.publicId().isEmpty() || !entity.notationName().isEmpty())
            return false;
    return true;
}

// Element nesting that no real document reaches; deeper input is refused.
inline constexpr int maxElementDepth = 512;

} // namespace docxxml
