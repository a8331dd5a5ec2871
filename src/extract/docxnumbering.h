#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <optional>

// List numbering of a DOCX document: the definitions of numbering.xml, the
// numbering that paragraph styles carry (styles.xml), and the running counters
// that turn a numbered paragraph into the marker text a reader sees
// ("1.", "a)", "2.3.1", a bullet character).
class DocxNumbering
{
public:
    static constexpr int levelCount = 9;

    // Both parts may be empty. Throws TarvolinError on XML that is not well formed.
    void load(const QByteArray &numberingXml, const QByteArray &stylesXml);

    // The paragraph's own numbering properties, each possibly absent.
    struct ParagraphNumbering
    {
        QString styleId;
        std::optional<QString> numId;
        std::optional<int> level;
    };

    // Advances the counters for one paragraph and returns its marker text, or
    // an empty string when the paragraph is not numbered. A bullet drawn as a
    // picture gives "*".
    QString nextMarker(const ParagraphNumbering &paragraph);

    // Renders value in an ST_NumberFormat ("decimal", "lowerRoman", ...).
    static QString formatNumber(int value, QStringView format);

private:
    struct Level
    {
        int start = 1;
        QString format = QStringLiteral("decimal");
        QString text;
        bool hasText = false;
        bool legal = false;
        bool pictureBullet = false;
        QString font;     // of the marker (w:rPr/w:rFonts)
        int restart = -1; // -1: restarted by any shallower level; 0: never
        QString styleId;
    };
    struct Abstract
    {
        std::array<Level, levelCount> levels;
        QString numStyleLink;
    };
    struct Instance
    {
        QString abstractId;
        std::array<std::optional<int>, levelCount> startOverride;
        std::array<std::optional<Level>, levelCount> levelOverride;
    };
    struct Style
    {
        QString basedOn;
        std::optional<QString> numId;
        std::optional<int> level;
    };
    struct Counters
    {
        std::array<int, levelCount> value{};
        std::array<bool, levelCount> started{};
    };

    void loadNumbering(const QByteArray &xml);
    void loadStyles(const QByteArray &xml);
    const Abstract *abstractFor(const Instance &instance) const;
    Level levelOf(const QString &numId, const Instance &instance, int level) const;

    QHash<QString, Abstract> m_abstracts;
    QHash<QString, Instance> m_instances;
    QHash<QString, Style> m_styles;
    QString m_defaultParagraphStyle;
    QHash<QString, Counters> m_counters;
};
