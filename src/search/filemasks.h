#pragma once

#include "common/tarvolinerror.h"

#include <QString>
#include <QStringList>
#include <vector>

// A filename mask: "*" any run of characters, "?" one character, "[a-f0-9]" a
// set ("[!...]" negated), anything else itself; the ASCII letters compare
// without regard to case. A "?" right after "*" adds nothing.
class FileMask
{
public:
    // Throws TarvolinError "'<mask>' is an invalid mask at (<1-based position>)"
    // for an unclosed or empty set, a "-" with nothing before it in a set, or
    // more than 30 elements directly after a "*".
    explicit FileMask(const QString &mask);

    bool matches(QStringView name) const;

private:
    struct Range
    {
        char16_t low, high;
    };
    struct Element
    {
        enum Kind { Star, AnyChar, Literal, Set };
        explicit Element(Kind k) : kind(k) {}
        Kind kind;
        char16_t literal = 0;        // upper-cased
        bool negate = false;
        std::vector<Range> ranges;   // upper-cased bounds
        bool matches(char16_t c) const;
    };
    std::vector<Element> m_elements;
};

// The patterns of a filter text: separated by blanks, control characters or
// semicolons; a pattern in double quotes may hold both ("" stands for one
// quote); a semicolon at the very end adds an empty pattern.
QStringList splitFilterPatterns(const QString &filter);

// True when name matches one of the filter's masks; throws for an invalid mask.
bool MatchesFilterMasks(const QString &name, const QString &filter);

// True when filter occurs in name; without case sensitivity the ASCII letters
// of both are folded first.
bool NameContains(const QString &name, const QString &filter, bool caseSensitive);

// The filename filter of one folder, compiled once: masks, or a plain
// substring in case-sensitive mode (where an empty filter lets every name pass).
class FileNameFilter
{
public:
    // Throws TarvolinError when a mask is invalid (every mask is checked).
    FileNameFilter(const QString &filterText, bool substringMode);

    bool matches(QStringView name) const;
    bool matchesEverything() const { return m_matchesEverything; }
    const QString &text() const { return m_text; }
    bool substringMode() const { return m_substringMode; }

private:
    QString m_text;
    bool m_substringMode;
    bool m_matchesEverything = false;
    std::vector<FileMask> m_masks;
};
