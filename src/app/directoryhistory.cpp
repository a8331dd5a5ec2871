/*
 * Keeps the recently searched folders in memory and mirrors them to a text file. load() fills the
 * list from the file, add() and clear() change the list and rewrite the file at once, and enable()
 * and disable() store the on/off setting. discard() deletes the file and sets a flag that makes
 * every later save succeed without writing. Write and delete failures go to an optional handler
 * instead of being thrown.
 */
#include "directoryhistory.h"

#include "common/tarvolinerror.h"
#include "common/textfilereader.h"
#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString settingsKey = QStringLiteral("Reopen");

bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

// Any stored value other than exactly "False" leaves the history on.
DirectoryHistory::DirectoryHistory(SettingsStore &settings, const QString &settingsFolder)
    : m_settings(settings), m_filePath(QDir(settingsFolder).filePath(QStringLiteral("reopen.txt"))),
      m_enabled(settings.value(settingsKey) != QLatin1String("False"))
{
}

void DirectoryHistory::load()
{
    m_entries.clear();
    // Only a plain file is read: a folder or a pipe of that name is no history.
    if (!QFileInfo(m_filePath).isFile())
        return;
    // For example, the lines a, b, a, c give the entries b, a, c: the later a wins and stays
    // second newest.
    QStringList lines;
    try {
        // Any TarvolinError from the UTF-8 read starts a second read as ANSI; if that fails too,
        // the history stays empty.
        LoadFileLines(m_filePath, TextEncoding::Utf8, lines);
    } catch (const TarvolinError &) {
        try {
            LoadFileLines(m_filePath, TextEncoding::Ansi, lines);
        } catch (const TarvolinError &) {
            return;
        }
    }
    // Newest last: walking back from the end keeps the newest of equal lines.
    for (qsizetype i = lines.size() - 1; i >= 0 && m_entries.size() < maximumEntries; --i)
        if (!m_entries.contains(lines[i]))
            m_entries.prepend(lines[i]);
}

bool DirectoryHistory::add(const QString &folder)
{
    // True here means nothing needed writing, so callers see no error while the history is off or
    // discarded, or when the folder cannot be stored.
    if (!m_enabled || m_discarded || holdsLineBreak(folder))
        return true;
    // Moving an existing entry to the end keeps duplicates out; the trim loop then drops from the
    // front, where the oldest entries are.
    m_entries.removeAll(folder);
    m_entries.append(folder);
    while (m_entries.size() > maximumEntries)
        m_entries.removeFirst();
    return save();
}

bool DirectoryHistory::clear()
{
    m_entries.clear();
    return save();
}

void DirectoryHistory::enable()
{
    m_enabled = true;
    m_settings.setValue(settingsKey, QStringLiteral("True"));
    // Reloading brings back whatever the file holds; after disable() has deleted it, the list
    // stays empty.
    load();
}

bool DirectoryHistory::disable()
{
    m_enabled = false;
    // The setting is stored before the file is removed, so the history stays off even when
    // deletion fails and false is returned.
    m_settings.setValue(settingsKey, QStringLiteral("False"));
    m_entries.clear();
    return removeFile();
}

void DirectoryHistory::discard()
{
    removeFile();
    m_discarded = true;
}

QByteArray DirectoryHistory::fileContent(const QStringList &entries)
{
    // The UTF-8 byte-order mark opens the file, and each entry is followed by CR LF, so an empty
    // list gives only these three bytes.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString &entry : entries) {
        bytes += entry.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

bool DirectoryHistory::save()
{
    if (m_discarded)
        return true;
    // Written whole beside the old file and then put in its place, so that a
    // failed write leaves the former history intact.
    QSaveFile file(m_filePath);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray bytes = fileContent(m_entries);
        ok = file.write(bytes) == bytes.size();
        // commit() runs after a short write too; ok stays false then, and a QSaveFile with a write
        // error does not replace the target.
        ok = file.commit() && ok;
    }
    if (!ok)
        reportError(QStringLiteral("Cannot write \"%1\": %2").arg(m_filePath, file.errorString()));
    return ok;
}

bool DirectoryHistory::removeFile()
{
    QFile file(m_filePath);
    // A file that is already gone counts as removed.
    if (!file.exists() || file.remove())
        return true;
    reportError(QStringLiteral("Cannot delete \"%1\": %2").arg(m_filePath, file.errorString()));
    return false;
}

void DirectoryHistory::reportError(const QString &message)
{
    // Without a handler, errors are dropped; the boolean results of save() and removeFile() still
    // report them.
    if (m_writeErrorHandler)
        m_writeErrorHandler(message);
}
