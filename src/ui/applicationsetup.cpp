#include "applicationsetup.h"

#include "app/appinfo.h"
#include "results/fileiconsource.h"

#include <QApplication>
#include <QIcon>

void setUpApplication()
{
    QApplication::setApplicationName(appinfo::productName());
    QApplication::setOrganizationName(appinfo::companyName());
    QApplication::setApplicationVersion(QStringLiteral(TARVOLIN_VERSION));
    // Without a desktop session the icon theme may be unset: fall back to a
    // complete theme so that found files still show their type's icon.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("system-search"), FileIconSource::folderImage()));
}
