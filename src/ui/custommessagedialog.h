#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

enum class MessageKind { Confirmation, Warning, Error, Information };

// Shows a modal message box of the given kind with the given buttons (with Yes
// and No, Yes is the default), window title and button captions (in the order
// of the buttons; buttons beyond the captions keep theirs). Returns the button
// pressed.
QMessageBox::StandardButton CustomMessageDialog(QWidget *parent, const QString &message,
                                                MessageKind kind,
                                                QMessageBox::StandardButtons buttons,
                                                const QString &title,
                                                const QStringList &captions = {});

// The box for a problem with the user's input: caption "WARNING", warning icon, OK.
void showWarningBox(QWidget *parent, const QString &message);
// The box for an error: caption "ERROR", error icon, OK.
void showErrorBox(QWidget *parent, const QString &message);

// Message texts break lines with carriage returns alone; a Qt label breaks them
// only at line feeds.
QString messageBoxText(QString text);
