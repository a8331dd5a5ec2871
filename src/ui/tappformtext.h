#pragma once

// Texts and sizes shared by the parts of the main window.

#include <QPlainTextEdit>
#include <QSize>
#include <QString>
#include <QTextDocument>

class SettingsStore;

namespace tappform {

inline const QSize designedClientSize(764, 561);
constexpr int designedColumnWidths[] = {415, 175, 140};
constexpr qint64 defaultIgnoreSizeMaximum = 1000000000;

// The text of a multi-line box with CR LF between its lines.
QString crlfText(const QPlainTextEdit *edit);
void setCrlfText(QPlainTextEdit *edit, QString text);

// An integer setting, 0 when it is absent or not a number.
int intSetting(const SettingsStore &settings, const QString &key);

} // namespace tappform
