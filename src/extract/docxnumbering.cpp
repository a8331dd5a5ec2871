/*
 * Builds a model of list numbering from numbering.xml and styles.xml, then turns each numbered
 * paragraph into its marker text. load fills hashes of abstract definitions, instances keyed by
 * numId, and paragraph styles, each read in one pass over DoctypeFilter-filtered XML with a
 * nesting check. nextMarker finds the paragraph's numId and level through its style's basedOn
 * chain, and follows numStyleLink hops to the definition that holds the levels. It then advances a
 * set of running counters and expands the level's lvlText pattern with formatNumber. Counters
 * persist across calls, so paragraphs must be passed in document order after load.
 */
#include "docxnumbering.h"

#include "common/tarvolinerror.h"
#include "doctypefilter.h"
#include "docxxml.h"
#include "symbolfontchars.h"

#include <QXmlStreamReader>

using namespace docxxml;

namespace {

// Cap on start values and counter increments, so that a large start or many paragraphs never
// overflow int.
constexpr int maxCounter = 1000000000;

// Parses text as a 64-bit integer and clamps it into [low, high]. Empty or non-numeric text gives
// fallback. For example, "12345678901" with high maxCounter gives 1000000000, and "abc" gives
// fallback.
int clampedInt(QStringView text, int fallback, int low, int high)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok)
        return fallback;
    return int(std::clamp<qlonglong>(v, low, high));
}

// Callers raise depth on StartElement before calling, so the depth check covers the element just
// opened. A DTD is rejected only when entitiesAreEmpty says it declares entities.
void checkToken(const QXmlStreamReader &reader, QXmlStreamReader::TokenType token, int depth,
                const char *part)
{
    if (token == QXmlStreamReader::DTD && !entitiesAreEmpty(reader))
        throw TarvolinError(
            QStringLiteral("The DOCX part %1 declares entities in a form that cannot be read.")
                .arg(QLatin1String(part)));
    if (depth > maxElementDepth)
        throw TarvolinError(
            QStringLiteral("The DOCX part %1 is nested too deeply.").arg(QLatin1String(part)));
}

// The font of Latin text in a w:rFonts element, which a list marker uses.
QString markerFont(const QXmlStreamReader &reader)
{
    // The attributes are tried in this order, and the first non-empty one wins.
    for (QStringView attribute : {u"ascii", u"hAnsi", u"cs", u"eastAsia"})
        if (const QStringView font = wordAttribute(reader, attribute); !font.isEmpty())
            return font.toString();
    return {};
}

// Runs after the read loop ends, turning any parser error, such as malformed XML or a premature
// end, into a TarvolinError that gives the line.
void throwIfBroken(const QXmlStreamReader &reader, const char *part)
{
    if (reader.hasError())
        throw TarvolinError(QStringLiteral("The DOCX part %1 is damaged: %2 (line %3).")
                                .arg(QLatin1String(part), reader.errorString())
                                .arg(reader.lineNumber()));
}

// Greedy subtraction from the largest entry. For example, 1994 gives m (leaving 994), cm (94), xc
// (4), iv, which is "mcmxciv". Zero or a negative value gives an empty string, and the caller only
// passes 1..3999.
QString roman(int value, bool upper)
{
    static const struct
    {
        int value;
        const char *digits;
    } table[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                 {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                 {5, "v"},    {4, "iv"},   {1, "i"}};
    QString out;
    for (const auto &entry : table)
        while (value >= entry.value) {
            out += QLatin1String(entry.digits);
            value -= entry.value;
        }
    return upper ? out.toUpper() : out;
}

} // namespace

// Unknown formats, and values outside a format's range, fall back to plain decimal.
QString DocxNumbering::formatNumber(int value, QStringView format)
{
    if (format == u"none" || format == u"bullet")
        return {};
    if (format == u"decimalZero")
        return value >= 0 && value < 10 ? u'0' + QString::number(value) : QString::number(value);
    if ((format == u"upperRoman" || format == u"lowerRoman") && value > 0 && value < 4000)
        return roman(value, format == u"upperRoman");
    if ((format == u"upperLetter" || format == u"lowerLetter") && value > 0) {
        // Word repeats the letter: 26 Z, 27 AA, 28 BB.
        const QChar letter =
            QChar(char16_t((format == u"upperLetter" ? u'A' : u'a') + (value - 1) % 26));
        // The repeat count is (value-1)/26+1, capped at 100. For example, 28 gives letter index 1
        // and count 2, which is "BB".
        return QString(std::min((value - 1) / 26 + 1, 100), letter);
    }
    if (format == u"ordinal" && value >= 0) {
        // Endings 11 to 13 take "th" whatever their units digit: 112 gives "112th", while 22 gives
        // "22nd".
        const int tens = value % 100;
        const int units = value % 10;
        const char *suffix = (tens >= 11 && tens <= 13) ? "th"
                             : units == 1               ? "st"
                             : units == 2               ? "nd"
                             : units == 3               ? "rd"
                                                        : "th";
        return QString::number(value) + QLatin1String(suffix);
    }
    return QString::number(value);
}

// The two parts fill separate members, so either may be missing. Calling load again adds to the
// existing hashes rather than replacing them.
void DocxNumbering::load(const QByteArray &numberingXml, const QByteArray &stylesXml)
{
    if (!numberingXml.isEmpty())
        loadNumbering(numberingXml);
    if (!stylesXml.isEmpty())
        loadStyles(stylesXml);
}

void DocxNumbering::loadNumbering(const QByteArray &xml)
{
    QXmlStreamReader reader(DoctypeFilter::filtered(xml));
    int depth = 0;
    // The pointers name the abstractNum, num and lvl element currently open, and each is cleared
    // on its end tag.
    Abstract *abstract = nullptr;
    Instance *instance = nullptr;
    Level *level = nullptr;
    // This is -1 unless the reader is inside a w:lvlOverride with a usable ilvl.
    int overrideLevel = -1;
    // A w:lvl inside a w:lvlOverride is built here and copied into the instance only when its end
    // tag is reached.
    Level overrideDefinition;
    bool inOverrideDefinition = false;

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        checkToken(reader, token, depth, "numbering");
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            // End tags that isWord rejects do not close anything.
            if (!isWord(reader))
                continue;
            const QStringView name = reader.name();
            if (name == u"abstractNum") {
                abstract = nullptr;
            } else if (name == u"num") {
                instance = nullptr;
            } else if (name == u"lvl") {
                // Stores the finished override level, replacing the whole abstract level for this
                // instance.
                if (inOverrideDefinition && instance && overrideLevel >= 0)
                    instance->levelOverride[overrideLevel] = overrideDefinition;
                inOverrideDefinition = false;
                level = nullptr;
            } else if (name == u"lvlOverride") {
                overrideLevel = -1;
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement || !isWord(reader))
            continue;
        const QStringView name = reader.name();
        const QStringView val = wordAttribute(reader, u"val");
        if (name == u"abstractNum") {
            // A missing abstractNumId maps to the empty key. A repeated id adds to the same entry.
            abstract = &m_abstracts[wordAttribute(reader, u"abstractNumId").toString()];
            instance = nullptr;
        } else if (name == u"num") {
            instance = &m_instances[wordAttribute(reader, u"numId").toString()];
            abstract = nullptr;
        } else if (name == u"abstractNumId" && instance) {
            instance->abstractId = val.toString();
        } else if (name == u"lvlOverride" && instance) {
            // A missing ilvl gives -1, and a value clamped up to levelCount is then turned into
            // -1, so "12" disables the override's children.
            overrideLevel = clampedInt(wordAttribute(reader, u"ilvl"), -1, -1, levelCount);
            if (overrideLevel >= levelCount)
                overrideLevel = -1;
        } else if (name == u"startOverride" && instance && overrideLevel >= 0) {
            instance->startOverride[overrideLevel] = clampedInt(val, 0, 0, maxCounter);
        } else if (name == u"lvl") {
            const int index = clampedInt(wordAttribute(reader, u"ilvl"), -1, -1, levelCount);
            level = nullptr;
            // An index outside 0..8, or a w:lvl outside both an abstractNum and an override,
            // leaves level null, so its children are skipped.
            if (index >= 0 && index < levelCount) {
                if (abstract) {
                    level = &abstract->levels[index];
                } else if (instance && overrideLevel >= 0) {
                    overrideDefinition = Level();
                    inOverrideDefinition = true;
                    level = &overrideDefinition;
                }
            }
        } else if (name == u"numStyleLink" && abstract) {
            abstract->numStyleLink = val.toString();
        } else if (level) {
            // A start value is clamped to 0..maxCounter, and unreadable text gives 1. A "custom"
            // format is shown as decimal. An lvlRestart value is clamped to 0..9, and unreadable
            // text gives -1.
            if (name == u"start")
                level->start = clampedInt(val, 1, 0, maxCounter);
            else if (name == u"numFmt")
                level->format = val == u"custom" ? QStringLiteral("decimal") : val.toString();
            else if (name == u"lvlText") {
                level->text = val.toString();
                level->hasText = true;
            } else if (name == u"isLgl")
                level->legal = onOffValue(val, true);
            else if (name == u"lvlPicBulletId")
                level->pictureBullet = true;
            else if (name == u"rFonts")
                level->font = markerFont(reader);
            else if (name == u"lvlRestart")
                level->restart = clampedInt(val, -1, 0, levelCount);
            else if (name == u"pStyle")
                level->styleId = val.toString();
        }
    }
    throwIfBroken(reader, "numbering");
}

// w:basedOn, w:numId and w:ilvl are taken from anywhere inside a w:style, without checking their
// parent element. A style with no styleId maps to the empty key.
void DocxNumbering::loadStyles(const QByteArray &xml)
{
    QXmlStreamReader reader(DoctypeFilter::filtered(xml));
    int depth = 0;
    Style *style = nullptr;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        checkToken(reader, token, depth, "styles");
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (isWord(reader, u"style"))
                style = nullptr;
            continue;
        }
        if (token != QXmlStreamReader::StartElement || !isWord(reader))
            continue;
        const QStringView name = reader.name();
        if (name == u"style") {
            const QString id = wordAttribute(reader, u"styleId").toString();
            style = &m_styles[id];
            // A paragraph style flagged as default becomes the fallback for paragraphs without a
            // style. A later default style replaces an earlier one.
            if (wordAttribute(reader, u"type") == u"paragraph" &&
                onOffValue(wordAttribute(reader, u"default"), hasWordAttribute(reader, u"default")))
                m_defaultParagraphStyle = id;
        } else if (style && name == u"basedOn") {
            style->basedOn = wordAttribute(reader, u"val").toString();
        } else if (style && name == u"numId") {
            style->numId = wordAttribute(reader, u"val").toString();
        } else if (style && name == u"ilvl") {
            // The level is clamped to 0..8, and unreadable text gives 0.
            style->level = clampedInt(wordAttribute(reader, u"val"), 0, 0, levelCount - 1);
        }
    }
    throwIfBroken(reader, "styles");
}

// One hop goes from the definition, to the style named by numStyleLink, to that style's numId, to
// that instance's definition. There are at most 4 hops. The loop stops at the first missing step
// and returns the last definition reached. The result is null only when the instance's own
// abstractId is unknown.
const DocxNumbering::Abstract *DocxNumbering::abstractFor(const Instance &instance) const
{
    auto it = m_abstracts.constFind(instance.abstractId);
    // A definition may only point at a numbering style, whose list holds the levels.
    for (int hop = 0; hop < 4 && it != m_abstracts.cend() && !it->numStyleLink.isEmpty(); ++hop) {
        const auto style = m_styles.constFind(it->numStyleLink);
        if (style == m_styles.cend() || !style->numId)
            break;
        const auto linked = m_instances.constFind(*style->numId);
        if (linked == m_instances.cend())
            break;
        const auto next = m_abstracts.constFind(linked->abstractId);
        // Stopping when next equals it ends a definition that links back to itself. Longer cycles
        // end at the hop limit.
        if (next == m_abstracts.cend() || next == it)
            break;
        it = next;
    }
    return it == m_abstracts.cend() ? nullptr : &*it;
}

QString DocxNumbering::nextMarker(const ParagraphNumbering &paragraph)
{
    std::optional<QString> numId = paragraph.numId;
    std::optional<int> level = paragraph.level;
    // A paragraph without a style uses the default paragraph style.
    const QString styleId =
        paragraph.styleId.isEmpty() ? m_defaultParagraphStyle : paragraph.styleId;
    QString style = styleId;
    // The paragraph's own numId and level come first. Any still missing are taken from the nearest
    // style up the basedOn chain that has them, stopping once both are known or after 32 styles.
    for (int hop = 0; hop < 32 && !style.isEmpty() && (!numId || !level); ++hop) {
        const auto it = m_styles.constFind(style);
        if (it == m_styles.cend())
            break;
        if (!numId && it->numId)
            numId = it->numId;
        if (!level && it->level)
            level = it->level;
        style = it->basedOn;
    }
    // A numId of "0", or an empty one, turns numbering off for the paragraph.
    if (!numId || numId->isEmpty() || *numId == u"0")
        return {};
    const auto instanceIt = m_instances.constFind(*numId);
    if (instanceIt == m_instances.cend())
        return {};
    const Instance &instance = *instanceIt;
    const Abstract *abstract = abstractFor(instance);
    if (!abstract)
        return {};
    // When no level is found, the last level whose pStyle equals the paragraph's style is used,
    // and otherwise level 0.
    if (!level) {
        level = 0;
        for (int i = 0; i < levelCount; ++i)
            if (!abstract->levels[i].styleId.isEmpty() && abstract->levels[i].styleId == styleId)
                level = i;
    }
    // The paragraph's own level is not range-checked earlier, so it is clamped here.
    const int current = std::clamp(*level, 0, levelCount - 1);

    auto levelAt = [&](int i) -> const Level & {
        // An instance's level override replaces the whole definition level, not single properties.
        return instance.levelOverride[i] ? *instance.levelOverride[i] : abstract->levels[i];
    };
    auto startAt = [&](int i) {
        return instance.startOverride[i] ? *instance.startOverride[i] : levelAt(i).start;
    };

    // Lists that share a definition continue each other's numbering unless one
    // restarts it with an override.
    bool overridden = false;
    // A start override at any level gives this instance its own counters, keyed by numId.
    // Otherwise every instance of the same definition shares counters keyed by the definition's
    // address.
    for (const auto &start : instance.startOverride)
        overridden = overridden || start.has_value();
    Counters &counters =
        m_counters[overridden ? QStringLiteral("n:") + *numId
                              : QStringLiteral("a:") + QString::number(quintptr(abstract))];

    // The first paragraph at a level takes its start value, and each later one adds 1, capped at
    // maxCounter.
    if (counters.started[current])
        counters.value[current] = std::min(counters.value[current] + 1, maxCounter);
    else
        counters.value[current] = startAt(current);
    counters.started[current] = true;
    // A deeper level with restart -1 restarts after any shallower paragraph, and one with restart
    // 0 never restarts. With restart r, it restarts only when current < r. For example, with
    // restart 1, a paragraph at level 0 restarts the deeper levels, but one at level 1 does not.
    for (int deeper = current + 1; deeper < levelCount; ++deeper) {
        const int restart = levelAt(deeper).restart;
        if (restart < 0 || current < restart)
            counters.started[deeper] = false;
    }

    const Level &shown = levelAt(current);
    // A picture bullet takes precedence over the level's format and text.
    if (shown.pictureBullet)
        return QStringLiteral("*");
    if (shown.format == u"bullet")
        return symbolFontText(shown.text, shown.font);
    QString marker;
    const QString &pattern = shown.text;
    // Each "%n" (n from 1 to 9) becomes the counter of level n-1, shown in that level's format, or
    // in decimal under isLgl unless the format is "none". Everything else is copied, including a
    // lone '%'. For example, "%1.%2." with counters 2 and 3 gives "2.3.".
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' &&
            pattern[i + 1] <= u'9') {
            const int ref = pattern[i + 1].unicode() - u'1';
            // A level not yet started shows its start value, so the first level-1 paragraph with
            // "%1.%2." and starts of 1 gives "1.1.".
            const int value = counters.started[ref] ? counters.value[ref] : startAt(ref);
            const QString &format = levelAt(ref).format;
            marker += shown.legal && format != u"none" ? QString::number(value)
                                                       : formatNumber(value, format);
            ++i;
        } else {
            marker += c;
        }
    }
    return marker;
}
