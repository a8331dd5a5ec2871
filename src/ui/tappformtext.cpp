#include "tappformtext.h"

#include "app/settingsstore.h"

namespace tappform {

// The text of a multi-line box with CR LF between its lines.
QString crlfText(const QPlainTextEdit *edit)
{
    QString text = edit->document()->toRawText();
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n')
            out += QStringLiteral("\r\n");
        else
            out += c;
    }
    return out;
}

void setCrlfText(QPlainTextEdit *edit, QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    edit->setPlainText(text);
}

// An integer setting, 0 when it is absent or not a number.
int intSetting(const SettingsStore &settings, const QString &key)
{
    return settings.value(key, {}).toInt();
}

} // namespace tappform
