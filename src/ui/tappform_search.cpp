// The main window: the folder setter, Start/STOP, the run's end and the result list.

#include "tappform.h"

#include "app/directoryhistory.h"
#include "app/runtexts.h"
#include "common/paths.h"
#include "custommessagedialog.h"
#include "elidedlabel.h"
#include "results/displayname.h"
#include "results/resultmodel.h"
#include "search/searchrun.h"
#include "tappformtext.h"
#include "windowsearchhost.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace tappform;

// Sets the folder a run starts from. The path is stored in the request without its trailing
// separator and published to any running search through updateRequest. The label shows the stored
// form. With history enabled, the folder is added and the Reopen menu is rebuilt. Start calls this
// too, so every started folder enters the history.
void TAppForm::KlasorDegisti(const QString &folder)
{
    updateRequest(
        [&folder](SearchRequest &r) { r.folder = paths::excludeTrailingSeparator(folder); });
    m_labelDirectory->setText(m_request.folder);
    if (m_history->isEnabled()) {
        m_history->add(m_request.folder);
        ReopenYukle();
    }
}

void TAppForm::setSearchControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_editFile, m_editText, m_editIgnore, m_checkBox2, m_checkBox3, m_checkBox4,
             m_checkBox6, m_checkBoxText, m_checkBoxFile, m_bitBtn1})
        w->setEnabled(enabled);
}

// Start and STOP share one button. A live m_run means a run is going, and the click only asks it
// to stop. Teardown waits for runEnded, which the host calls when the worker finishes.
void TAppForm::Button1Click()
{
    if (m_run) { // the button reads STOP
        m_run->requestStop();
        return;
    }
    // The folder comes from the label rather than the request. A missing folder is refused before
    // any window state changes.
    const QString directory = m_labelDirectory->text();
    if (!QFileInfo(directory).isDir()) {
        showWarningBox(this, QStringLiteral("Directory not found!\r\r") + directory);
        m_labelDirectory->setFocus();
        return;
    }
    // A mask that cannot be read is the user's to mend, before anything starts.
    const QString problem = m_request.problem();
    if (!problem.isEmpty()) {
        showWarningBox(this, problem);
        m_editFile->setFocus();
        return;
    }

    // The busy cursor pushed here is popped once, either in IslemBitti or in stopRunAndWait.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    setSearchControlsEnabled(false);
    m_button1->setText(QStringLiteral("STOP"));
    m_model->setSortedColumn(FileColumn);
    if (m_editFile->text() != m_request.filterText())
        m_editFile->setText(m_request.filterText()); // "*" into an empty filter of masks
    m_statusPanel0->clear();
    m_statusPanel1->setText(QStringLiteral("Searching..."));
    m_model->clear(); // also puts the icon list back to its two pictures
    m_listView1->horizontalHeader()->setSortIndicatorShown(false);

    // The run's settings are fixed here. Later edits reach the worker only through the published
    // live options.
    const RunSettings settings = m_request.runSettings(m_env.office);
    if (!m_request.EditText.isEmpty())
        m_buttonShowLines->setEnabled(true);
    m_buttonExport->setEnabled(true);
    m_lastRunSettings = settings;
    // This normalises the request's folder and records it in the history before start() reads
    // m_request.folder.
    KlasorDegisti(directory);

    WindowSearchHost::Handlers handlers;
    handlers.deliver = [this](std::vector<TMyRecord> &&records, const QString &progress) {
        deliverRecords(std::move(records), progress);
    };
    handlers.fileError = [this](const QString &message, const QString &path, FileErrorKind kind) {
        showFileError(message, path, kind);
    };
    // runEnded relies on m_run and m_host both still being set when the host calls it.
    handlers.ended = [this](const RunOutcome &outcome) { runEnded(outcome); };
    m_host = std::make_unique<WindowSearchHost>(std::move(handlers));
    m_run = std::make_unique<SearchRun>(*m_host, settings, m_published);
    m_run->start(m_request.folder);
}

void TAppForm::deliverRecords(std::vector<TMyRecord> &&records, const QString &progress)
{
    m_model->appendRecords(std::move(records));
    // A null progress text means records only. The status panel changes only while m_run exists,
    // so a batch arriving after the end leaves the final status alone.
    if (!progress.isNull() && m_run)
        m_statusPanel1->setText(progress);
}

void TAppForm::showFileError(const QString &message, const QString &path, FileErrorKind kind)
{
    showErrorBox(this, fileErrorText(message, path, kind));
}

void TAppForm::runEnded(const RunOutcome &outcome)
{
    // The worker thread is joined before the run object is destroyed.
    m_run->wait();
    m_run.reset();
    // The host cannot be destroyed while its own code is still on the stack, so ownership is
    // dropped now and deletion is queued.
    m_host.release()->deleteLater(); // this call comes from the host itself
    if (outcome.kind == RunOutcome::Failed) {
        // The run was cut short: the window becomes usable again all the same,
        // and says why.
        IslemBitti(QStringLiteral("Error: ") + outcome.errorMessage);
        if (m_request.ShowErrorsFlag)
            showErrorBox(this, outcome.errorMessage);
    } else {
        IslemBitti(outcome.kind == RunOutcome::Interrupted
                       ? interruptedStatusText()
                       : finishedStatusText(outcome.elapsedSeconds));
        QApplication::beep();
    }
    // Closing is queued so that it happens after this handler has returned and the run is fully
    // torn down.
    if (m_closeWhenIdle)
        QTimer::singleShot(0, this, &QWidget::close);
}

// Undoes what Start changed, apart from the result list, which keeps its rows.
void TAppForm::IslemBitti(const QString &statusText)
{
    setSearchControlsEnabled(true);
    m_button1->setText(QStringLiteral("Start"));
    m_buttonExport->setEnabled(true);
    KacItemVarGuncelle();
    m_statusPanel1->setText(statusText);
    QGuiApplication::restoreOverrideCursor();
}

void TAppForm::KacItemVarGuncelle()
{
    m_statusPanel0->setText(itemCountText(m_model->rowCount()));
}

// Ends a run synchronously, without the end-of-run status, beep or IslemBitti.
void TAppForm::stopRunAndWait()
{
    if (!m_run)
        return;
    // The worker may be waiting for this thread: keep answering until it ends.
    m_host->detach();
    m_run->requestStop();
    // Each pass serves this thread's events for up to 20 ms and then waits up to 20 ms for the
    // worker. A worker blocked on the window can therefore still finish.
    while (!m_host->ended()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_host->waitForEnd(20);
    }
    m_run.reset();
    m_host.reset();
    QGuiApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------------------
// The result list

void TAppForm::ListView1ColumnClick(int column)
{
    // The model keeps the sort column and direction, and the header indicator is set from the
    // model's state afterwards.
    m_model->columnClicked(column);
    QHeaderView *header = m_listView1->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(m_model->sortedColumn(),
                             m_model->descending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_listView1->viewport()->update();
}

void TAppForm::Open1Click()
{
    QModelIndexList selected = m_listView1->selectionModel()->selectedRows();
    // Selected rows come back in selection order; sorting by row opens the files in list order.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex &index : selected)
        paths.append(m_model->record(index.row()).FFullName);
    // Only a single file opens without a question. Any other count asks first, zero included:
    // three selected rows give "Open 3 files?", and No opens none.
    if (paths.size() != 1 &&
        CustomMessageDialog(this, QStringLiteral("Open %1 files?").arg(paths.size()),
                            MessageKind::Confirmation, QMessageBox::Yes | QMessageBox::No,
                            QStringLiteral("Confirmation"),
                            {QStringLiteral("Yes"), QStringLiteral("No")}) != QMessageBox::Yes)
        return;
    for (const QString &path : paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        // An opener supplied in m_env takes precedence over the desktop service.
        if (m_env.openUrl)
            m_env.openUrl(url);
        else
            QDesktopServices::openUrl(url);
    }
}
