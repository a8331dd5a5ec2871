#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class SettingsStore;

// The folders searched lately, oldest first, at most ten and no two equal
// (compared exactly, letter case included). They live in "reopen.txt" in the
// settings folder: UTF-8 with a byte-order mark, one folder per line, CR LF
// after every line. Whether the history is kept at all is the settings key
// "Reopen": only "False" turns it off. Every change is written at once.
// Main thread only.
class DirectoryHistory
{
public:
    static constexpr int maximumEntries = 10;

    // Reads "Reopen" from settings; the file is read by load().
    DirectoryHistory(SettingsStore &settings, const QString &settingsFolder);

    const QString &filePath() const { return m_filePath; }
    bool isEnabled() const { return m_enabled; }
    // Oldest first.
    const QStringList &entries() const { return m_entries; }

    // Reads the file as UTF-8, or in the ANSI code page when it is not valid
    // UTF-8. A missing or unreadable file gives an empty history, silently.
    // A file edited by hand keeps only its newest ten distinct folders.
    void load();

    // Remembers folder as the newest entry: an equal older entry is dropped,
    // and the oldest ones go while more than ten remain; then the file is
    // written. Does nothing while the history is off, and nothing for a
    // folder whose name holds a line break (a line of the file cannot keep
    // it). False when the file could not be written (the list has changed
    // all the same).
    bool add(const QString &folder);

    // Empties the list and writes the empty file (only the byte-order mark).
    bool clear();

    // Stores "Reopen" = "True" and reads the file again.
    void enable();
    // Stores "Reopen" = "False", empties the list and deletes the file.
    bool disable();

    // Deletes the file and writes nothing more (before a restart that must
    // begin from the designed state).
    void discard();

    // Called with a message for every file that could not be written or removed.
    void setWriteErrorHandler(std::function<void(const QString &message)> handler)
    {
        m_writeErrorHandler = std::move(handler);
    }

    // The bytes of the file for entries.
    static QByteArray fileContent(const QStringList &entries);

private:
    bool save();
    bool removeFile();
    void reportError(const QString &message);

    SettingsStore &m_settings;
    QString m_filePath;
    QStringList m_entries;
    bool m_enabled = true;
    bool m_discarded = false;
    std::function<void(const QString &)> m_writeErrorHandler;
};
