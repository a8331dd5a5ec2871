#include "localeformats.h"

#include <QDateTime>
#include <QRegularExpression>

namespace localeformats {

QString formatCount(qint64 value, const QLocale &locale)
{
    QLocale grouped = locale;
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    return grouped.toString(value);
}

QString formatSeconds(double seconds, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(seconds, 'f', 3);
}

QString listSeparator(const QLocale &locale)
{
    return locale.decimalPoint() == QLatin1String(",") ? QStringLiteral(";")
                                                                  : QStringLiteral(",");
}

QString shortDateTimePattern(const QLocale &locale)
{
    QString date = locale.dateFormat(QLocale::ShortFormat);
    // "yy" alone (not part of "yyyy") becomes "yyyy".
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    date.replace(twoDigitYear, QStringLiteral("yyyy"));
    return date + QLatin1Char(' ') + locale.timeFormat(QLocale::ShortFormat);
}

}  // namespace localeformats

FileTimeFormatter::FileTimeFormatter(const QLocale &locale)
    : m_locale(locale), m_pattern(localeformats::shortDateTimePattern(locale))
{
    // Quoted literals aside, an "s" in the pattern means seconds are shown.
    bool quoted = false;
    for (QChar c : m_pattern) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u's')
            m_resolution = 1;
    }
}

qint64 FileTimeFormatter::displayedSeconds(qint64 secsSinceEpoch) const
{
    // Time zones differ from UTC by whole minutes, so cutting UTC seconds to the
    // minute cuts the local time to the minute as well.
    qint64 r = secsSinceEpoch % m_resolution;
    if (r < 0)
        r += m_resolution;
    return secsSinceEpoch - r;
}

QString FileTimeFormatter::format(qint64 secsSinceEpoch)
{
    const qint64 key = displayedSeconds(secsSinceEpoch);
    if (key == m_lastKey && !m_lastText.isNull())
        return m_lastText;  // files of one folder often share their minute
    m_lastKey = key;
    auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
        return m_lastText = *it;
    if (m_cache.size() >= 8192)
        m_cache.clear();
    const QString text = m_locale.toString(QDateTime::fromSecsSinceEpoch(key), m_pattern);
    m_cache.insert(key, text);
    return m_lastText = text;
}
