/*
 * Tries the base class's icon first; for an existing file it then asks QFileIconProvider, naming
 * that icon by its cache key.
 */
#include "desktopiconsource.h"

#include <QFileInfo>

FileIconSource::Icon DesktopIconSource::iconFor(const QString &path)
{
    Icon icon = FileIconSource::iconFor(path);
    if (!icon.icon.isNull())
        return icon;
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    const QIcon provided = m_provider.icon(info);
    if (provided.isNull())
        return {};
    return {QStringLiteral("provider:") + QString::number(provided.cacheKey()), provided};
}
