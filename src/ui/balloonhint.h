#pragma once

#include <QFrame>
#include <QPixmap>

class QLabel;

// A hint that pops up beside a widget while the mouse is over it: a picture,
// a bold title and a text, in the tool-tip colours. Leaving the widget (or
// hiding it) takes the hint away.
class BalloonHint : public QFrame
{
    Q_OBJECT

public:
    BalloonHint(QWidget *target, const QPixmap &picture, const QString &title, const QString &text);

    QString title() const;
    QString text() const;
    const QPixmap &picture() const { return m_pixmap; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void popUp();

    QWidget *m_target;
    QPixmap m_pixmap;
    QLabel *m_title;
    QLabel *m_text;
};
