/*
 * Builds and runs modal QMessageBox dialogs. CustomMessageDialog maps a MessageKind to an icon,
 * turns carriage returns into line feeds, sets the buttons and any captions, and returns the
 * pressed button. The warning and error helpers are fixed calls to it.
 */
#include "custommessagedialog.h"

#include <QAbstractButton>

QString messageBoxText(QString text)
{
    // CR LF pairs are replaced first, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QMessageBox::StandardButton CustomMessageDialog(QWidget *parent, const QString &message,
                                                MessageKind kind,
                                                QMessageBox::StandardButtons buttons,
                                                const QString &title, const QStringList &captions)
{
    QMessageBox box(parent);
    switch (kind) {
    case MessageKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    box.setWindowTitle(title);
    box.setText(messageBoxText(message));
    box.setStandardButtons(buttons);
    // Only when both Yes and No are offered does a default get set; other sets keep QMessageBox's
    // own choice.
    if ((buttons & QMessageBox::Yes) && (buttons & QMessageBox::No))
        box.setDefaultButton(QMessageBox::Yes);
    // Captions follow the buttons in the order Qt lists the standard buttons.
    int caption = 0;
    // Walks the standard-button flags from the lowest bit up and hands out captions in that order.
    // For example, with Yes|No and captions {"Oui","Non"}, Yes is met first and gets "Oui". The
    // loop stops once the captions run out.
    for (int bit = QMessageBox::FirstButton;
         bit <= QMessageBox::LastButton && caption < captions.size(); bit <<= 1) {
        const auto standard = QMessageBox::StandardButton(bit);
        if (!buttons.testFlag(standard))
            continue;
        if (QAbstractButton *button = box.button(standard))
            button->setText(captions.at(caption++));
    }
    box.exec();
    return box.standardButton(box.clickedButton());
}

void showWarningBox(QWidget *parent, const QString &message)
{
    CustomMessageDialog(parent, message, MessageKind::Warning, QMessageBox::Ok,
                        QStringLiteral("WARNING"));
}

void showErrorBox(QWidget *parent, const QString &message)
{
    CustomMessageDialog(parent, message, MessageKind::Error, QMessageBox::Ok,
                        QStringLiteral("ERROR"));
}
