#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The program's settings: one INI file ("settings.ini"), UTF-8 with a byte-order
// mark and CR LF line ends, read once and written back whole after every change.
// Section and key names match without regard to case; values are compared
// exactly by the callers. Lines this program does not know (other sections,
// lines without "=") are kept as they are. Main thread only.
class SettingsStore
{
public:
    static constexpr const char *sectionName = "Settings";

    // Reads filePath. A file that cannot be read or is not valid UTF-8 is
    // deleted and the store starts empty; a missing file starts it empty too.
    explicit SettingsStore(QString filePath);

    const QString &filePath() const { return m_filePath; }
    // True when an existing file had to be deleted because it was unreadable.
    bool replacedUnreadableFile() const { return m_replacedUnreadableFile; }

    // The value of key in section "Settings", or nullopt when the key is absent.
    std::optional<QString> value(const QString &key) const;
    bool contains(const QString &key) const { return value(key).has_value(); }
    // The value, or fallback when the key is absent.
    QString value(const QString &key, const QString &fallback) const;

    // Sets key and writes the file at once (atomically: the old file stays
    // whole until the new one is complete). Nothing is written when the value
    // is unchanged. A value must not hold line breaks; use setText for those.
    // Returns false, and reports through the write-error handler, when the file
    // could not be written; the new value is kept in memory.
    bool setValue(const QString &key, const QString &value);
    bool setSwitch(const QString &key, bool on)
    {
        return setValue(key, on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    }

    // Texts that may hold line breaks (the search and ignore texts). The key
    // holds the first line, so that readers that know only single-line values
    // still find it; the whole text goes escaped under key + "Multiline" and
    // is used while its first line still equals the key's value.
    bool setText(const QString &key, const QString &text);
    QString text(const QString &key) const;

    // Deletes the file and drops every later write (used before a restart that
    // must begin from the designed state).
    void discard();

    // Called with a message for every failed write.
    void setWriteErrorHandler(std::function<void(const QString &message)> handler)
    {
        m_writeErrorHandler = std::move(handler);
    }

    // Escaping of multi-line texts: "\" as "\\", CR as "\r", LF as "\n".
    static QString escapeLines(const QString &text);
    static QString unescapeLines(const QString &text);

private:
    struct Line
    {
        QString key; // trimmed; for a line without "=" the whole line
        QString value;
        bool hasValue = false;
    };
    struct Section
    {
        QString name; // empty for lines before the first section header
        bool hasHeader = false;
        std::vector<Line> lines;
    };

    bool load();
    bool save();
    Section *settingsSection();
    const Section *settingsSection() const;
    bool removeKey(const QString &key);
    bool assign(const QString &key, const QString &value);

    QString m_filePath;
    std::vector<Section> m_sections;
    bool m_replacedUnreadableFile = false;
    bool m_discarded = false;
    std::function<void(const QString &)> m_writeErrorHandler;
};
