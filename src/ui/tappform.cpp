/*
 * Covers the main window's life cycle, window events and menu handlers. The constructor builds the
 * menus and rows, routes settings write errors to the window, creates the directory history,
 * connects and binds the controls and restores settings. Only after all that does it set
 * m_windowReady, so geometry events during setup store nothing. The command line is handled on the
 * first show, and closing waits for a running search to stop. Reset to Defaults discards all
 * settings, starts a new process and quits.
 */
#include "tappform.h"

#include "app/appinfo.h"
#include "app/commandline.h"
#include "app/directoryhistory.h"
#include "app/settingsstore.h"
#include "common/localeformats.h"
#include "custommessagedialog.h"
#include "desktopiconsource.h"
#include "elidedlabel.h"
#include "results/fileiconsource.h"
#include "results/resultmodel.h"
#include "search/publishedoptions.h"
#include "search/searchrun.h"
#include "tappformtext.h"
#include "windowsearchhost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QTableView>

#include <algorithm>

using namespace tappform;

TAppForm::TAppForm(SettingsStore &settings, AppFormEnvironment environment, QWidget *parent)
    : QMainWindow(parent), m_settings(settings), m_env(std::move(environment)),
      m_published(std::make_shared<PublishedOptions>(m_request.liveOptions()))
{
    setObjectName(QStringLiteral("AppForm"));
    // Version information: the caption and the version text.
    setWindowTitle(appinfo::windowCaption());
    m_versionText = appinfo::versionText();
    m_listSeparator = localeformats::listSeparator();

    // The model must exist before buildRows, which hands it to the result list.
    m_model = new ResultModel(this);
    m_model->setIconSource(std::make_shared<DesktopIconSource>());
    buildMenus();
    buildRows();
    // The designed size is the client area; the menu bar's height is added on top of it.
    resize(designedClientSize.width(),
           designedClientSize.height() + menuBar()->sizeHint().height());

    // Both write-error handlers capture this, which is why the destructor clears them.
    m_settings.setWriteErrorHandler(
        [this](const QString &message) { reportSettingsWriteError(message); });
    m_history = std::make_unique<DirectoryHistory>(m_settings, m_env.settingsFolder);
    m_history->setWriteErrorHandler(
        [this](const QString &message) { reportSettingsWriteError(message); });
    connectSettings();
    bindRequest();
    restoreSettings();
    // Set last, so moves and resizes caused by building and restoring do not write settings.
    m_windowReady = true;
}

TAppForm::~TAppForm()
{
    // Any running worker is stopped and waited for before the handlers that point back at this
    // window are cleared.
    stopRunAndWait();
    m_settings.setWriteErrorHandler({});
    m_history->setWriteErrorHandler({});
}

// ---------------------------------------------------------------------------
// Window events

void TAppForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The flag makes the command line act once, on the first show, and not again when the window
    // is shown anew.
    if (!m_commandLineHandled) {
        m_commandLineHandled = true;
        handleCommandLine();
    }
}

void TAppForm::handleCommandLine()
{
    const CommandLineTarget target = commandLineTarget(m_env.arguments, m_env.workingFolder);
    // Only a folder target changes the window here; other kinds are left alone.
    if (target.kind == CommandLineTarget::Folder)
        KlasorDegisti(target.path);
    // Operation files arrive with the operation-file reader.
}

void TAppForm::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // Only the normal state has a place of its own worth keeping: a maximised
    // or minimised window would store a place it does not return to.
    if (m_windowReady &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        m_settings.setValue(QStringLiteral("Left"), QString::number(x()));
        m_settings.setValue(QStringLiteral("Top"), QString::number(y()));
    }
}

void TAppForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_windowReady)
        storeWindowGeometry();
}

void TAppForm::storeWindowGeometry()
{
    // A minimised window keeps the last stored values. A maximised or full-screen window stores
    // only its state, so the normal place and size stay as last stored.
    if (windowState() & Qt::WindowMinimized)
        return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        m_settings.setValue(QStringLiteral("WindowState"), QStringLiteral("Maximized"));
        return;
    }
    m_settings.setValue(QStringLiteral("Left"), QString::number(x()));
    m_settings.setValue(QStringLiteral("Top"), QString::number(y()));
    m_settings.setValue(QStringLiteral("Height"), QString::number(height()));
    m_settings.setValue(QStringLiteral("Width"), QString::number(width()));
    m_settings.setValue(QStringLiteral("WindowState"), QStringLiteral("Normal"));
}

void TAppForm::storeColumnWidths()
{
    const QHeaderView *header = m_listView1->horizontalHeader();
    m_settings.setValue(QStringLiteral("Column1"), QString::number(header->sectionSize(0)));
    m_settings.setValue(QStringLiteral("Column2"), QString::number(header->sectionSize(1)));
}

void TAppForm::closeEvent(QCloseEvent *event)
{
    // A non-null m_run means a search is running: the close is refused for now, and
    // m_closeWhenIdle records that it was asked for.
    if (m_run) {
        // The window closes once the worker has stopped.
        m_closeWhenIdle = true;
        m_run->requestStop();
        event->ignore();
        return;
    }
    if (m_windowReady)
        storeColumnWidths();
    event->accept();
}

QString TAppForm::statusText(int panel) const
{
    // Any panel number other than 0 gives the second panel's text.
    return panel == 0 ? m_statusPanel0->text() : m_statusPanel1->text();
}

// ---------------------------------------------------------------------------
// Menu items

void TAppForm::ResettoDefaults1Click()
{
    if (CustomMessageDialog(this, QStringLiteral("Restart Application?"), MessageKind::Confirmation,
                            QMessageBox::Yes | QMessageBox::No, QStringLiteral("Confirmation"),
                            {QStringLiteral("Yes"), QStringLiteral("No")}) != QMessageBox::Yes)
        return;
    // Cleared first, so no move or resize during the restart writes settings again after they are
    // discarded.
    m_windowReady = false;
    m_history->discard();
    m_settings.discard();
    QCoreApplication::processEvents();
    if (m_env.restart)
        m_env.restart();
    else
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    quitNow();
}

void TAppForm::quitNow()
{
    if (m_env.quit)
        m_env.quit();
    else
        QCoreApplication::exit(0);
}

void TAppForm::Help2Click()
{
    // The HelpAddress setting, when stored, overrides the built-in address before it becomes the
    // page URL.
    const QString address =
        m_settings.value(QStringLiteral("HelpAddress"), appinfo::defaultHelpAddress());
    const QUrl url(appinfo::helpPageUrl(address));
    // A failure to open the page is not reported.
    if (m_env.openUrl)
        m_env.openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

void TAppForm::About1Click()
{
    // The version text is the one read once in the constructor.
    QMessageBox::about(
        this, QStringLiteral("About ") + appinfo::productName(),
        QStringLiteral("<h3>%1 %2</h3><p>Finds files by name and content.</p><p>%3</p>")
            .arg(appinfo::productName(), m_versionText, appinfo::companyName()));
}
