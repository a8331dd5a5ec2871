#pragma once

#include <QHash>
#include <QLocale>
#include <QString>

// Texts formatted with the user's regional settings (the system locale).
namespace localeformats {

// A whole number with the locale's thousands separator: "1,234".
QString formatCount(qint64 value, const QLocale &locale = QLocale::system());

// Seconds with at least one integer digit and exactly three decimals, with the
// locale's decimal separator: "0.000", "1,250".
QString formatSeconds(double seconds, const QLocale &locale = QLocale::system());

// ";" where the decimal separator is ",", else ",".
QString listSeparator(const QLocale &locale = QLocale::system());

// The short date format, one blank and the short time format. Two-digit years
// are widened to four so that the text parses back to the same date.
QString shortDateTimePattern(const QLocale &locale = QLocale::system());

}  // namespace localeformats

// Formats file times for result records. Many files share a minute, so the
// texts are cached and shared. Not thread-safe: one instance per thread.
class FileTimeFormatter
{
public:
    explicit FileTimeFormatter(const QLocale &locale = QLocale::system());

    // The local time of secsSinceEpoch in the short date-time pattern.
    QString format(qint64 secsSinceEpoch);

    // The time that format()'s text parses back to, as seconds since the epoch:
    // secsSinceEpoch cut to the pattern's resolution.
    qint64 displayedSeconds(qint64 secsSinceEpoch) const;

    const QString &pattern() const { return m_pattern; }

private:
    QLocale m_locale;
    QString m_pattern;
    qint64 m_resolution = 60;  // seconds shown: 1 when the pattern has seconds
    QHash<qint64, QString> m_cache;
    qint64 m_lastKey = 0;
    QString m_lastText;
};
