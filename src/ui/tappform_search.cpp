// The main window: the folder setter, Start/STOP, the run's end and the result list.

#include "tappform.h"

#include "app/directoryhistory.h"
#include "common/paths.h"
#include "custommessagedialog.h"
#include "elidedlabel.h"
#include "results/displayname.h"
#include "results/resultmodel.h"
#include "search/optionsnapshot.h"
#include "search/searchrun.h"
#include "search/sizelimit.h"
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

void TAppForm::KlasorDegisti(const QString &folder)
{
    m_currentFolder = paths::excludeTrailingSeparator(folder);
    m_labelDirectory->setText(m_currentFolder);
    if (m_history->isEnabled()) {
        m_history->add(m_currentFolder);
        ReopenYukle();
    }
}

DecoderChoices TAppForm::decoderChoices() const
{
    DecoderChoices c;
    c.decodeDoc = m_decodeDoc1->isChecked();
    c.decodeExcel = m_decodeExcel1->isChecked();
    c.decodePowerpoint = m_decodePowerpoint1->isChecked();
    c.decodeRtf = m_decodeRtf1->isChecked();
    c.decodeOutlook = m_decodeOutlook1->isChecked();
    c.decodeEml = m_decodeEml1->isChecked();
    c.decodeMbox = m_decodeMbox1->isChecked();
    return c;
}

EncodingChoice TAppForm::encodingChoice() const
{
    if (m_automaticDetection1->isChecked())
        return {};
    for (const auto &[item, encoding] : m_encodingItems)
        if (item->isChecked())
            return {false, encoding};
    return {};
}

void TAppForm::setSearchControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_editFile, m_editText, m_editIgnore, m_checkBox2, m_checkBox3, m_checkBox4,
             m_checkBox6, m_checkBoxText, m_checkBoxFile, m_bitBtn1})
        w->setEnabled(enabled);
}

void TAppForm::Button1Click()
{
    if (m_run) { // the button reads STOP
        m_run->requestStop();
        return;
    }
    const QString directory = m_labelDirectory->text();
    if (!QFileInfo(directory).isDir()) {
        showWarningBox(this, QStringLiteral("Directory not found!\r\r") + directory);
        m_labelDirectory->setFocus();
        return;
    }
    // A mask that cannot be read is the user's to mend, before anything starts.
    const bool substringFilter = m_checkBoxFile->isChecked();
    const QString filter =
        m_editFile->text().isEmpty() && !substringFilter ? QStringLiteral("*") : m_editFile->text();
    const QString problem = filterProblem(filter, substringFilter);
    if (!problem.isEmpty()) {
        showWarningBox(this, problem);
        m_editFile->setFocus();
        return;
    }

    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    setSearchControlsEnabled(false);
    m_button1->setText(QStringLiteral("STOP"));
    m_model->setSortedColumn(FileColumn);
    if (m_editFile->text().isEmpty() && !substringFilter)
        m_editFile->setText(QStringLiteral("*"));
    m_statusPanel0->clear();
    m_statusPanel1->setText(QStringLiteral("Searching..."));
    m_model->clear(); // also puts the icon list back to its two pictures
    m_listView1->horizontalHeader()->setSortIndicatorShown(false);

    RunSettings settings;
    settings.switches = decoderSwitchesFor(decoderChoices(), m_env.office);
    if (!m_editText->document()->isEmpty())
        m_buttonShowLines->setEnabled(true);
    m_buttonExport->setEnabled(true);
    const EncodingChoice encoding = encodingChoice();
    settings.AutoDetectEncoding = encoding.automatic;
    if (!encoding.automatic)
        settings.ForcedEncoding = encoding.forced;
    m_lastRunSettings = settings;
    KlasorDegisti(directory);

    WindowSearchHost::Handlers handlers;
    handlers.fillSnapshot = [this](OptionSnapshot &s) { fillSnapshot(s); };
    handlers.deliver = [this](std::vector<TMyRecord> &&records, const QString &progress) {
        deliverRecords(std::move(records), progress);
    };
    handlers.fileError = [this](const QString &message, const QString &path, FileErrorKind kind) {
        showFileError(message, path, kind);
    };
    handlers.ended = [this](const RunOutcome &outcome) { runEnded(outcome); };
    m_host = std::make_unique<WindowSearchHost>(std::move(handlers));
    m_run = std::make_unique<SearchRun>(*m_host, settings, m_live);
    // The worker's first call asks for the options, which waits until this
    // handler has returned.
    m_run->start(m_currentFolder);
}

void TAppForm::fillSnapshot(OptionSnapshot &s)
{
    s.casesensitiveignore = m_checkBoxIgnore->isChecked();
    s.casesensitivefile = m_checkBoxFile->isChecked();
    s.casesensitivetext = m_checkBoxText->isChecked();
    s.EditIgnoreSize = m_editIgnoreSize->text();
    s.EditIgnoreSizeInt64 = parseSizeLimit(s.EditIgnoreSize);
    s.EditIgnore = crlfText(m_editIgnore);
    s.EditFileText = m_editFile->text();
    s.EditText = crlfText(m_editText);
    s.EditTextLinesCount = editLineCount(s.EditText);
    s.CheckBoxIncludeSubfolders = m_checkBox3->isChecked();
    s.ListFilesWhereTextIsMissing = m_listMissing1->isChecked();
}

void TAppForm::deliverRecords(std::vector<TMyRecord> &&records, const QString &progress)
{
    m_model->appendRecords(std::move(records));
    if (!progress.isNull() && m_run)
        m_statusPanel1->setText(progress);
}

void TAppForm::showFileError(const QString &message, const QString &path, FileErrorKind kind)
{
    showErrorBox(this, fileErrorText(message, path, kind));
}

void TAppForm::runEnded(const RunOutcome &outcome)
{
    m_run->wait();
    m_run.reset();
    m_host.release()->deleteLater(); // this call comes from the host itself
    if (outcome.kind == RunOutcome::Failed) {
        // The run was cut short: the window becomes usable again all the same,
        // and says why.
        IslemBitti(QStringLiteral("Error: ") + outcome.errorMessage);
        if (m_live->ShowErrorsFlag.load())
            showErrorBox(this, outcome.errorMessage);
    } else {
        IslemBitti(outcome.statusText);
        QApplication::beep();
    }
    if (m_closeWhenIdle)
        QTimer::singleShot(0, this, &QWidget::close);
}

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

void TAppForm::stopRunAndWait()
{
    if (!m_run)
        return;
    // The worker may be waiting for this thread: keep answering until it ends.
    m_host->detach();
    m_run->requestStop();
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
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex &index : selected)
        paths.append(m_model->record(index.row()).FFullName);
    if (paths.size() != 1 &&
        CustomMessageDialog(this, QStringLiteral("Open %1 files?").arg(paths.size()),
                            MessageKind::Confirmation, QMessageBox::Yes | QMessageBox::No,
                            QStringLiteral("Confirmation"),
                            {QStringLiteral("Yes"), QStringLiteral("No")}) != QMessageBox::Yes)
        return;
    for (const QString &path : paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        if (m_env.openUrl)
            m_env.openUrl(url);
        else
            QDesktopServices::openUrl(url);
    }
}
