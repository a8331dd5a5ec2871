/*
 * Supplies icons for the results view. iconFor looks up a file's MIME type and returns a theme
 * icon with a key naming it, or an empty result. folderImage and documentImage draw fixed folder
 * and page pictures that need no theme, on a 16 by 16 grid, at four sizes in one QIcon.
 */
#include "fileiconsource.h"

#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

FileIconSource::Icon FileIconSource::iconFor(const QString &path)
{
    // A path that does not exist gets an empty result instead of a guess from its name.
    if (!QFileInfo::exists(path))
        return {};
    // The MIME database is built once and shared by every call.
    static const QMimeDatabase mimeDatabase;
    const QMimeType type = mimeDatabase.mimeTypeForFile(path);
    // The specific icon name is tried before the generic one, and the first that the current theme
    // has wins.
    for (const QString &name : {type.iconName(), type.genericIconName()}) {
        if (name.isEmpty() || !QIcon::hasThemeIcon(name))
            continue;
        // The key is "theme:" followed by the icon name, so it is the same for every file that
        // resolves to that icon.
        return {QStringLiteral("theme:") + name, QIcon::fromTheme(name)};
    }
    return {};
}

namespace {

// Draws one of the fixed pictures on a 16-unit grid at the given pixel size.
QPixmap drawFixedImage(int pixels, bool folder)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The coordinates below are in grid units; at 32 pixels, each unit is 2 pixels.
    p.scale(pixels / 16.0, pixels / 16.0);
    if (folder) {
        // The back with its tab, then the open front leaning forward.
        QPainterPath back;
        // Half-unit coordinates put the 1-unit pen on pixel centres at 16 pixels, so the outline
        // stays sharp.
        back.moveTo(1.5, 3.5);
        back.lineTo(6, 3.5);
        back.lineTo(7.5, 5);
        back.lineTo(13.5, 5);
        back.lineTo(13.5, 13.5);
        back.lineTo(1.5, 13.5);
        back.closeSubpath();
        p.setPen(QPen(QColor(0xb0, 0x80, 0x10), 1));
        p.setBrush(QColor(0xe8, 0xb8, 0x30));
        p.drawPath(back);
        QPainterPath front;
        front.moveTo(3.5, 7.5);
        // The front's top edge reaches 15, beyond the back's 13.5, which makes it look as if it
        // leans forward.
        front.lineTo(15, 7.5);
        front.lineTo(13.5, 13.5);
        front.lineTo(1.5, 13.5);
        front.closeSubpath();
        p.setBrush(QColor(0xfc, 0xd8, 0x58));
        p.drawPath(front);
    } else {
        QPainterPath page;
        page.moveTo(3.5, 1.5);
        page.lineTo(9.5, 1.5);
        page.lineTo(12.5, 4.5);
        page.lineTo(12.5, 14.5);
        page.lineTo(3.5, 14.5);
        page.closeSubpath();
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        p.setBrush(Qt::white);
        p.drawPath(page);
        // The fold is left open: the fill closes it, but only two edges are stroked, and the page
        // outline already draws the diagonal.
        QPainterPath corner;
        corner.moveTo(9.5, 1.5);
        corner.lineTo(9.5, 4.5);
        corner.lineTo(12.5, 4.5);
        p.setBrush(QColor(0xe0, 0xe0, 0xe0));
        p.drawPath(corner);
    }
    // Painting must end before the image is converted.
    p.end();
    return QPixmap::fromImage(image);
}

QIcon fixedIcon(bool folder)
{
    QIcon icon;
    // Drawing four sizes gives QIcon a crisp picture at each of these common sizes.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(drawFixedImage(size, folder));
    return icon;
}

} // namespace

QIcon FileIconSource::folderImage()
{
    return fixedIcon(true);
}

QIcon FileIconSource::documentImage()
{
    return fixedIcon(false);
}
