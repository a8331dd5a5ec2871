#pragma once

#include "app/runchoices.h"
#include "app/searchrequest.h"
#include "search/runsettings.h"
#include "search/searchhost.h"

#include <QMainWindow>
#include <QStringList>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;
class BalloonHint;
class DirectoryHistory;
class ElidedLabel;
class PublishedOptions;
class ResultModel;
class SearchRun;
class SettingsStore;
class WindowSearchHost;
struct RunOutcome;
struct TMyRecord;

// What the main window needs from the process around it.
struct AppFormEnvironment
{
    QString settingsFolder; // holds settings.ini and reopen.txt
    QStringList arguments;  // the command line without the program's name
    QString workingFolder;  // relative arguments are taken from here
    // Starts the program anew (after "Reset to Defaults"); the window then
    // ends the event loop. Default: the executable without arguments.
    std::function<void()> restart;
    // Ends the program at once ("Exit", and after a restart). Default: ends
    // the application's event loop.
    std::function<void()> quit;
    // Opens a file or a web page with the desktop's handler.
    std::function<bool(const QUrl &)> openUrl;
    OfficeRegistration office; // unset checks answer false
};

// The main window: the search options, the Start/STOP button, the result list
// and the status bar; it runs searches and keeps its state in the settings.
class TAppForm : public QMainWindow
{
    Q_OBJECT

public:
    TAppForm(SettingsStore &settings, AppFormEnvironment environment, QWidget *parent = nullptr);
    ~TAppForm() override;

    // The one folder setter (typing only fills the field): the folder to
    // search, kept without one trailing separator, shown in the directory
    // field (which stores "Folder") and remembered in the directory history.
    void KlasorDegisti(const QString &folder);
    const QString &currentFolder() const { return m_request.folder; }
    const DirectoryHistory &directoryHistory() const { return *m_history; }

    ResultModel *resultModel() const { return m_model; }
    bool isSearching() const { return m_run != nullptr; }
    QString statusText(int panel) const;
    QString versionText() const { return m_versionText; }
    QString listSeparator() const { return m_listSeparator; }
    // The decoder switches and encoding of the last run started.
    const RunSettings &lastRunSettings() const { return m_lastRunSettings; }
    // The search as the controls stand, and what was last published of it to
    // the worker.
    const SearchRequest &request() const { return m_request; }
    std::shared_ptr<const LiveOptions> liveOptions() const;

    // Handlers, public so that the window's parts can be driven directly.
    void Button1Click();
    void ListView1ColumnClick(int column);
    void Open1Click();
    void KacItemVarGuncelle();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Building
    void buildMenus();
    void buildRows();
    QMenu *buildEditMenu(QPlainTextEdit *edit, const QString &name);
    QAction *addAction(QMenu *menu, const QString &caption, const QString &name,
                       bool checkable = false);
    void connectSettings();
    void bindRequest();

    // Start-up and the window's place
    void restoreSettings();
    void restoreWindowGeometry();
    void handleCommandLine();
    void storeWindowGeometry();
    void storeColumnWidths();

    // Options
    void setFindTextRowShown(bool shown);
    void setIgnoreTextRowShown(bool shown);
    void setIgnoreSizeRowShown(bool shown);
    void CheckBoxFileClick(bool checked);
    bool xpdfChosen();
    void choosePdfWay(PdfWay way);
    void restoreSwitch(const QString &key, QAction *item);
    void restoreCheckBox(const QString &key, QCheckBox *box);
    void viewOptionsChanged();

    // The search request: every change of a control reaches it, and what the
    // worker reads is published at once.
    void updateRequest(const std::function<void(SearchRequest &)> &change);

    // A search run
    void deliverRecords(std::vector<TMyRecord> &&records, const QString &progress);
    void showFileError(const QString &message, const QString &path, FileErrorKind kind);
    void runEnded(const RunOutcome &outcome);
    void IslemBitti(const QString &statusText);
    void setSearchControlsEnabled(bool enabled);
    void stopRunAndWait();

    // Menu items
    void ResettoDefaults1Click();
    void Help2Click();
    void About1Click();
    void BitBtn1Click();

    // The directory history's menu under "Browse..."
    void ReopenYukle();
    void MyReopenClick(const QString &folder);
    void MyReopenEnableClick();
    void MyReopenDisableClick();
    void MyReopenClearClick();
    void reportSettingsWriteError(const QString &message);
    void quitNow();

    SettingsStore &m_settings;
    AppFormEnvironment m_env;
    SearchRequest m_request;
    std::shared_ptr<PublishedOptions> m_published;
    bool m_windowReady = false;
    bool m_commandLineHandled = false;
    bool m_restoringSettings = false;
    bool m_closeWhenIdle = false;
    QString m_versionText;
    QString m_listSeparator;
    QString m_shownWriteError;
    RunSettings m_lastRunSettings;
    std::unique_ptr<DirectoryHistory> m_history;

    std::unique_ptr<WindowSearchHost> m_host;
    std::unique_ptr<SearchRun> m_run;
    ResultModel *m_model = nullptr;

    // Rows
    QWidget *m_panelFindText = nullptr;
    QWidget *m_panelIgnoreText = nullptr;
    QWidget *m_panelIgnoreSize = nullptr;
    QLineEdit *m_labelDirectory = nullptr;
    QToolButton *m_bitBtn1 = nullptr;
    QMenu *m_popupMenuReopen = nullptr;
    QLineEdit *m_editFile = nullptr;
    QCheckBox *m_checkBoxFile = nullptr;
    BalloonHint *m_checkBoxFileHint = nullptr;
    QPlainTextEdit *m_editText = nullptr;
    QCheckBox *m_checkBoxText = nullptr;
    QPlainTextEdit *m_editIgnore = nullptr;
    QCheckBox *m_checkBoxIgnore = nullptr;
    QLineEdit *m_editIgnoreSize = nullptr;
    QCheckBox *m_checkBox3 = nullptr; // Include Subfolders
    QCheckBox *m_checkBox4 = nullptr; // Show Icons
    QCheckBox *m_checkBox2 = nullptr; // Hide File Path
    QCheckBox *m_checkBox6 = nullptr; // Hide File Extension
    QPushButton *m_button1 = nullptr;
    QPushButton *m_buttonShowLines = nullptr;
    QPushButton *m_buttonExport = nullptr;
    QTableView *m_listView1 = nullptr;
    QMenu *m_popupMenu1 = nullptr;
    QLabel *m_statusPanel0 = nullptr;
    ElidedLabel *m_statusPanel1 = nullptr;

    // Menu items with behaviour here
    QAction *m_searchText1 = nullptr;
    QAction *m_ignoreText1 = nullptr;
    QAction *m_ignoreLargeFiles1 = nullptr;
    QAction *m_listExisting1 = nullptr;
    QAction *m_listMissing1 = nullptr;
    QAction *m_plainText1 = nullptr;
    QAction *m_pdfium1 = nullptr;
    QAction *m_xpdf1 = nullptr;
    QAction *m_builtinDecoder1 = nullptr;
    QAction *m_microsoftWord1 = nullptr;
    std::array<QAction *, decoderCount> m_decoderItems{}; // the switches of the decoder table
    QAction *m_automaticDetection1 = nullptr;
    QList<QPair<QAction *, TextEncoding>> m_encodingItems;
    QAction *m_showErrors1 = nullptr;
};
