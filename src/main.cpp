/*
 * Starts the application: it sets up Qt and opens settings.ini in the folder chosen for this
 * process. It then collects the arguments without the program path, the working folder and the
 * installed Office programs into an environment, and shows the main form until the event loop
 * ends.
 */
#include "app/settingsfolder.h"
#include "app/settingsstore.h"
#include "app/runchoices.h"
#include "ui/applicationsetup.h"
#include "ui/tappform.h"

#include <QApplication>
#include <QDir>
#include <QProcess>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();

    const QString settingsFolder = settingsfolder::forThisProcess();
    SettingsStore settings(QDir(settingsFolder).filePath(QStringLiteral("settings.ini")));

    AppFormEnvironment environment;
    environment.settingsFolder = settingsFolder;
    environment.arguments = QApplication::arguments().mid(1);
    environment.workingFolder = QDir::currentPath();
    environment.office = installedOfficePrograms();
    // Restarting launches a new detached copy of this program with no arguments.
    environment.restart = [] {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    };

    TAppForm form(settings, std::move(environment));
    form.show();
    return app.exec();
}
