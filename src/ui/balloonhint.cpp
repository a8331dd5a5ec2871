/*
 * A frameless tool-tip window tied to one target widget. The constructor lays out a picture beside
 * a bold title and a text, hides the hint and installs it as the target's event filter. From then
 * on the filter shows the hint through popUp when the mouse enters the target, and hides it on
 * leave or when the target itself hides. popUp sizes the hint, places it under the target and
 * keeps it on the target's screen.
 */
#include "balloonhint.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

BalloonHint::BalloonHint(QWidget *target, const QPixmap &picture, const QString &title,
                         const QString &text)
    : QFrame(target, Qt::ToolTip | Qt::FramelessWindowHint), m_target(target), m_pixmap(picture)
{
    setFrameShape(QFrame::Box);
    // The tool-tip colours are copied into Window and WindowText, and auto-fill paints the
    // background, so the frame looks like a tool tip in any style.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    setAutoFillBackground(true);

    auto *picturePlace = new QLabel(this);
    picturePlace->setPixmap(m_pixmap);
    picturePlace->setAlignment(Qt::AlignTop);
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_text = new QLabel(text, this);
    m_text->setTextFormat(Qt::PlainText);

    auto *words = new QVBoxLayout;
    words->setSpacing(6);
    words->addWidget(m_title);
    words->addWidget(m_text);
    words->addStretch(1);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 10, 8);
    row->setSpacing(10);
    row->addWidget(picturePlace);
    row->addLayout(words);

    // Starts hidden; only an Enter event on the target shows it.
    hide();
    target->installEventFilter(this);
}

QString BalloonHint::title() const
{
    return m_title->text();
}

QString BalloonHint::text() const
{
    return m_text->text();
}

bool BalloonHint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Enter:
            popUp();
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            hide();
            break;
        default:
            break;
        }
    }
    // Nothing is filtered out, so the target still gets its own Enter, Leave and Hide events.
    return QFrame::eventFilter(watched, event);
}

void BalloonHint::popUp()
{
    adjustSize();
    // Just below the widget, its left edge under the widget's middle, kept
    // on the widget's screen.
    QPoint place = m_target->mapToGlobal(QPoint(m_target->width() / 2, m_target->height() + 2));
    if (const QScreen *screen = m_target->screen()) {
        const QRect room = screen->availableGeometry();
        // If the hint runs past the right edge it shifts left, but never past the screen's left
        // edge. If it runs past the bottom it flips above the target, 2 pixels clear of the
        // target's top.
        if (place.x() + width() > room.right())
            place.setX(std::max(room.left(), room.right() - width()));
        if (place.y() + height() > room.bottom())
            place.setY(m_target->mapToGlobal(QPoint(0, 0)).y() - height() - 2);
    }
    move(place);
    show();
    raise();
}
