#include "app/appinfo.h"
#include "app/settingsfolder.h"
#include "app/settingsstore.h"
#include "extract/outlookdecoder.h"
#include "results/fileiconsource.h"
#include "ui/tappform.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QProcess>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(appinfo::productName());
    QApplication::setOrganizationName(appinfo::companyName());
    QApplication::setApplicationVersion(QStringLiteral(TARVOLIN_VERSION));
    QApplication::setApplicationDisplayName(appinfo::productName());
    // Without a desktop session the icon theme may be unset: fall back to a
    // complete theme so that found files still show their type's icon.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("system-search"), FileIconSource::folderImage()));

    const QString settingsFolder = settingsfolder::forThisProcess();
    SettingsStore settings(QDir(settingsFolder).filePath(QStringLiteral("settings.ini")));

    AppFormEnvironment environment;
    environment.settingsFolder = settingsFolder;
    environment.arguments = QApplication::arguments().mid(1);
    environment.workingFolder = QDir::currentPath();
    environment.office.isOutlookInstalled = IsOutlookInstalled;
    environment.restart = [] {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    };

    TAppForm form(settings, std::move(environment));
    form.show();
    return app.exec();
}
