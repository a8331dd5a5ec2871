/*
 * Keeps the whole INI file in memory as sections of lines, so a rewrite reproduces the lines it
 * does not manage. The constructor calls load() once. value() and text() read only the "Settings"
 * section found by settingsSection(). setValue() and setText() change that section through
 * assign() and removeKey() and then call save(), which rewrites the entire file. After discard(),
 * save() writes nothing.
 */
#include "settingsstore.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

const QString multilineSuffix = QStringLiteral("Multiline");

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString firstLine(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    return text.left(end);
}

} // namespace

SettingsStore::SettingsStore(QString filePath) : m_filePath(std::move(filePath))
{
    if (!QFile::exists(m_filePath))
        return;
    // Whatever was read is dropped, so the next save() starts the file afresh.
    if (!load()) {
        m_sections.clear();
        QFile::remove(m_filePath);
        m_replacedUnreadableFile = true;
    }
}

bool SettingsStore::load()
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // A leading byte-order mark is dropped before decoding, so it never becomes part of the first
    // key.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;

    m_sections.push_back(Section{}); // lines before the first header
    // current must be taken again after every push_back into m_sections, because the vector may
    // reallocate and leave the old pointer dangling.
    Section *current = &m_sections.back();
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QString raw = text.mid(pos, end - pos);
        // One line break: CR LF, LF or CR.
        pos = end;
        // Example: "a" CR LF "b" and "a" LF "b" both yield lines "a" and "b"; "a" CR CR "b" yields
        // "a", an empty line that is skipped, and "b".
        if (pos < text.size() && text[pos] == u'\r') {
            ++pos;
            if (pos < text.size() && text[pos] == u'\n')
                ++pos;
        } else if (pos < text.size()) {
            ++pos; // LF
        }

        const QString trimmed = raw.trimmed();
        // Blank lines are skipped here and so are not written back by save().
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            m_sections.push_back(Section{trimmed.mid(1, trimmed.size() - 2).trimmed(), true, {}});
            current = &m_sections.back();
            continue;
        }
        Line line;
        const qsizetype eq = raw.indexOf(u'=');
        // Requiring eq > 0 turns a line that starts with "=" into a stray line; a ";" comment
        // holding "=" stays stray as well.
        if (eq > 0 && !trimmed.startsWith(u';')) {
            line.key = raw.left(eq).trimmed();
            // The value is not trimmed: "a = b" gives key "a" and value " b", which is written
            // back as "a= b".
            line.value = raw.mid(eq + 1);
            line.hasValue = true;
        } else {
            line.key = trimmed; // a stray line: a key without a value, never matched
        }
        current->lines.push_back(std::move(line));
    }
    return true;
}

bool SettingsStore::save()
{
    if (m_discarded)
        return true;
    QString text;
    for (const Section &section : m_sections) {
        if (section.hasHeader)
            text += u'[' + section.name + QStringLiteral("]\r\n");
        for (const Line &line : section.lines) {
            text += line.key;
            if (line.hasValue)
                text += u'=' + line.value;
            text += QStringLiteral("\r\n");
        }
    }
    QSaveFile file(m_filePath);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        file.write("\xEF\xBB\xBF", 3);
        file.write(text.toUtf8());
        // commit() replaces the old file only after the whole new content is written; any failed
        // step leaves ok false.
        ok = file.commit();
    }
    if (!ok && m_writeErrorHandler)
        m_writeErrorHandler(
            QStringLiteral("Cannot write \"%1\": %2").arg(m_filePath, file.errorString()));
    return ok;
}

SettingsStore::Section *SettingsStore::settingsSection()
{
    // Only the first headed section named "Settings", in any case, is used; later ones with that
    // name are kept but never read or changed.
    for (Section &section : m_sections)
        if (section.hasHeader && sameName(section.name, QLatin1String(sectionName)))
            return &section;
    return nullptr;
}

const SettingsStore::Section *SettingsStore::settingsSection() const
{
    return const_cast<SettingsStore *>(this)->settingsSection();
}

std::optional<QString> SettingsStore::value(const QString &key) const
{
    if (const Section *section = settingsSection())
        for (const Line &line : section->lines)
            if (line.hasValue && sameName(line.key, key))
                return line.value;
    return std::nullopt;
}

QString SettingsStore::value(const QString &key, const QString &fallback) const
{
    return value(key).value_or(fallback);
}

bool SettingsStore::assign(const QString &key, const QString &value)
{
    Section *section = settingsSection();
    if (!section) {
        // A missing section is appended after all others, so its keys land at the end of the file.
        m_sections.push_back(Section{QString::fromLatin1(sectionName), true, {}});
        section = &m_sections.back();
    }
    for (Line &line : section->lines) {
        // Only the first line with the key is updated; a duplicate further down keeps its old
        // value.
        if (line.hasValue && sameName(line.key, key)) {
            if (line.value == value)
                return false;
            line.value = value;
            return true;
        }
    }
    section->lines.push_back(Line{key, value, true});
    return true;
}

bool SettingsStore::removeKey(const QString &key)
{
    Section *section = settingsSection();
    if (!section)
        return false;
    const auto before = section->lines.size();
    // Unlike assign, this removes every line carrying the key, duplicates included.
    std::erase_if(section->lines,
                  [&](const Line &line) { return line.hasValue && sameName(line.key, key); });
    return section->lines.size() != before;
}

bool SettingsStore::setValue(const QString &key, const QString &value)
{
    Q_ASSERT(!value.contains(u'\r') && !value.contains(u'\n'));
    if (!assign(key, value))
        return true;
    return save();
}

bool SettingsStore::setText(const QString &key, const QString &text)
{
    const QString head = firstLine(text);
    bool changed = assign(key, head);
    if (head.size() == text.size())
        changed = removeKey(key + multilineSuffix) || changed;
    else
        changed = assign(key + multilineSuffix, escapeLines(text)) || changed;
    return changed ? save() : true;
}

QString SettingsStore::text(const QString &key) const
{
    const std::optional<QString> head = value(key);
    if (!head)
        return {};
    if (const std::optional<QString> whole = value(key + multilineSuffix)) {
        const QString text = unescapeLines(*whole);
        // Another program may have rewritten the key alone: then the key wins.
        if (firstLine(text) == *head)
            return text;
    }
    return *head;
}

void SettingsStore::discard()
{
    m_discarded = true;
    QFile::remove(m_filePath);
}

QString SettingsStore::escapeLines(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

QString SettingsStore::unescapeLines(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            // Only backslash-backslash, backslash-r and backslash-n are decoded; any other
            // backslash, and one at the very end, is copied as it is.
            if (next == u'\\' || next == u'r' || next == u'n') {
                out += next == u'\\' ? QChar(u'\\') : next == u'r' ? QChar(u'\r') : QChar(u'\n');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
