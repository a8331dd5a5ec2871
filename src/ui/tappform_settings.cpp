// The main window: option handlers, settings writes and the restore at start-up.

#include "tappform.h"

#include "app/appinfo.h"
#include "app/directoryhistory.h"
#include "app/settingsstore.h"
#include "common/textencoding.h"
#include "custommessagedialog.h"
#include "elidedlabel.h"
#include "extract/decoderregistry.h"
#include "extract/pdftotextconverter.h"
#include "results/resultmodel.h"
#include "tappformtext.h"
#include "windowsearchhost.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>

#include <algorithm>

using namespace tappform;

void TAppForm::connectSettings()
{
    const struct
    {
        QCheckBox *box;
        const char *key;
    } boxes[] = {
        {m_checkBoxText, "CheckBoxText"},  {m_checkBoxIgnore, "CheckBoxIgnore"},
        {m_checkBox2, "CheckBoxHidePath"}, {m_checkBox6, "CheckBoxHideExt"},
        {m_checkBox4, "CheckBoxIcons"},    {m_checkBox3, "CheckBoxSubfolders"},
    };
    for (const auto &b : boxes) {
        const QString key = QString::fromLatin1(b.key);
        connect(b.box, &QCheckBox::toggled, this,
                [this, key](bool on) { m_settings.setSwitch(key, on); });
    }
    // The file-name box rewrites the filter on every change of its state (also
    // one made by an operation file), and then stores the state.
    connect(m_checkBoxFile, &QCheckBox::toggled, this, &TAppForm::CheckBoxFileClick);
    for (QCheckBox *box : {m_checkBox2, m_checkBox4, m_checkBox6})
        connect(box, &QCheckBox::toggled, this, &TAppForm::viewOptionsChanged);

    for (const DecoderRow &row : decoderTable()) {
        if (!row.hasSwitch())
            continue;
        const QString key = row.key();
        connect(m_decoderItems[std::size_t(row.id)], &QAction::toggled, this,
                [this, key](bool on) { m_settings.setSwitch(key, on); });
    }
    connect(m_showErrors1, &QAction::toggled, this,
            [this](bool on) { m_settings.setSwitch(QStringLiteral("ShowErrors"), on); });

    connect(m_searchText1, &QAction::toggled, this, [this](bool on) {
        setFindTextRowShown(on);
        m_settings.setSwitch(QStringLiteral("SearchText"), on);
    });
    connect(m_ignoreText1, &QAction::toggled, this, [this](bool on) {
        setIgnoreTextRowShown(on);
        m_settings.setSwitch(QStringLiteral("IgnoreText"), on);
    });
    connect(m_ignoreLargeFiles1, &QAction::toggled, this, [this](bool on) {
        setIgnoreSizeRowShown(on);
        m_settings.setSwitch(QStringLiteral("IgnoreSize"), on);
    });

    // Radio items: a choice takes effect when its item becomes checked (by the
    // user or by the start-up), and a click on the item already checked
    // writes its value again.
    auto onChosen = [this](QAction *item, std::function<void()> choose) {
        connect(item, &QAction::toggled, this, [choose](bool on) {
            if (on)
                choose();
        });
        connect(item, &QAction::triggered, this, [item, choose] {
            if (item->isChecked())
                choose();
        });
    };
    const std::pair<QAction *, PdfWay> pdfItems[] = {
        {m_plainText1, PdfWay::PlainText}, {m_pdfium1, PdfWay::PDFium}, {m_xpdf1, PdfWay::Xpdf}};
    for (const auto &[item, way] : pdfItems) {
        connect(item, &QAction::toggled, this, [this, way = way](bool on) {
            // The converter is looked for when Xpdf becomes the choice.
            if (on && way == PdfWay::Xpdf && m_windowReady && !xpdfChosen())
                return;
            if (on)
                choosePdfWay(way);
        });
        connect(item, &QAction::triggered, this, [this, item = item, way = way] {
            if (item->isChecked())
                choosePdfWay(way);
        });
    }
    const std::pair<QAction *, DocxDecoderChoice> docxItems[] = {
        {m_builtinDecoder1, DocxDecoderChoice::BuiltinDecoder},
        {m_microsoftWord1, DocxDecoderChoice::MicrosoftWord}};
    for (const auto &[item, choice] : docxItems) {
        onChosen(item, [this, choice = choice] {
            updateRequest([choice](SearchRequest &r) { r.DocxDecoder = choice; });
            m_settings.setValue(QStringLiteral("DocxProcessing"), docxSettingValue(choice));
        });
    }
    auto chooseEncoding = [this](EncodingChoice choice) {
        updateRequest([choice](SearchRequest &r) { r.encoding = choice; });
        m_settings.setValue(QStringLiteral("TextEncoding"), encodingSettingValue(choice));
    };
    onChosen(m_automaticDetection1, [chooseEncoding] { chooseEncoding(EncodingChoice{}); });
    for (const auto &[item, encoding] : m_encodingItems)
        onChosen(item, [chooseEncoding, encoding = encoding] {
            chooseEncoding({false, encoding});
        });

    // A line box takes a pasted line break as it stands; the store keeps such
    // a text whole instead of breaking the file's line.
    connect(m_labelDirectory, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_settings.setText(QStringLiteral("Folder"), text); });
    connect(m_editFile, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_settings.setText(QStringLiteral("Filename"), text); });
    connect(m_editIgnoreSize, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_settings.setText(QStringLiteral("IgnoreSizeMaximum"), text);
    });
    connect(m_editText, &QPlainTextEdit::textChanged, this,
            [this] { m_settings.setText(QStringLiteral("Search"), crlfText(m_editText)); });
    connect(m_editIgnore, &QPlainTextEdit::textChanged, this,
            [this] { m_settings.setText(QStringLiteral("Ignore"), crlfText(m_editIgnore)); });
}

void TAppForm::reportSettingsWriteError(const QString &message)
{
    // One box per failure; typing on in a box whose file cannot be written
    // must not open a box per key.
    if (message == m_shownWriteError)
        return;
    m_shownWriteError = message;
    QTimer::singleShot(0, this, [this, message] {
        CustomMessageDialog(this, message, MessageKind::Error, QMessageBox::Ok,
                            appinfo::productName());
    });
}

void TAppForm::setFindTextRowShown(bool shown)
{
    if (!shown)
        m_editText->clear();
    m_panelFindText->setVisible(shown);
}

void TAppForm::setIgnoreTextRowShown(bool shown)
{
    if (!shown)
        m_editIgnore->clear();
    m_panelIgnoreText->setVisible(shown);
}

void TAppForm::setIgnoreSizeRowShown(bool shown)
{
    if (shown) {
        bool ok = false;
        qint64 limit = m_settings.value(QStringLiteral("IgnoreSizeMaximum"), {}).toLongLong(&ok);
        if (!ok)
            limit = defaultIgnoreSizeMaximum;
        m_editIgnoreSize->setText(QString::number(limit));
    } else {
        // The stored limit keeps its value while the box is emptied.
        {
            const QSignalBlocker quiet(m_editIgnoreSize);
            m_editIgnoreSize->clear();
        }
        updateRequest([](SearchRequest &r) { r.EditIgnoreSize.clear(); });
    }
    m_panelIgnoreSize->setVisible(shown);
}

void TAppForm::choosePdfWay(PdfWay way)
{
    updateRequest([way](SearchRequest &r) { r.pdfWay = way; });
    m_settings.setValue(QStringLiteral("PdfProcessing"), pdfWaySettingValue(way));
}

bool TAppForm::xpdfChosen()
{
    // The converter is looked for when the user picks it; without one the
    // former choice stays, in the menu and in the settings.
    const XpdfAvailability xpdf = checkXpdfAvailable();
    if (xpdf.found)
        return true;
    const PdfWay former = m_request.pdfWay;
    (former == PdfWay::PlainText ? m_plainText1 : m_pdfium1)->setChecked(true);
    QTimer::singleShot(0, this, [this, text = xpdf.warningText] {
        CustomMessageDialog(this, text, MessageKind::Warning, QMessageBox::Ok,
                            QStringLiteral("Warning"), {QStringLiteral("OK")});
    });
    return false;
}

void TAppForm::CheckBoxFileClick(bool checked)
{
    // Case-sensitive names are matched as a plain part of the name, so the
    // wildcards go; without case they come back around the text. The state
    // restored at start-up leaves the stored filter as it is.
    if (m_restoringSettings) {
        updateRequest([checked](SearchRequest &r) { r.casesensitivefile = checked; });
    } else {
        updateRequest([checked](SearchRequest &r) { r.setFilterCaseSensitive(checked); });
        m_editFile->setText(m_request.EditFileText);
    }
    m_settings.setSwitch(QStringLiteral("CheckBoxFile"), checked);
}

void TAppForm::viewOptionsChanged()
{
    m_model->setHidePath(m_checkBox2->isChecked());
    m_model->setHideExtension(m_checkBox6->isChecked());
    m_model->setShowIcons(m_checkBox4->isChecked());
    // Only the rows on screen are drawn again (and ask for their icons).
    m_listView1->viewport()->update();
}

// ---------------------------------------------------------------------------
// Start-up

void TAppForm::restoreSwitch(const QString &key, QAction *item)
{
    const std::optional<QString> value = m_settings.value(key);
    if (value == QLatin1String("ON"))
        item->setChecked(true);
    else if (value == QLatin1String("OFF"))
        item->setChecked(false);
}

void TAppForm::restoreCheckBox(const QString &key, QCheckBox *box)
{
    const std::optional<QString> value = m_settings.value(key);
    if (value == QLatin1String("ON"))
        box->setChecked(true);
    else if (value == QLatin1String("OFF"))
        box->setChecked(false);
}

void TAppForm::restoreSettings()
{
    m_restoringSettings = true;
    if (const std::optional<QString> codePage = m_settings.value(QStringLiteral("AnsiCodePage")))
        setAnsiCodePageOverride(*codePage);

    restoreWindowGeometry();

    restoreSwitch(QStringLiteral("ShowErrors"), m_showErrors1);

    QHeaderView *header = m_listView1->horizontalHeader();
    const char *columnKeys[] = {"Column1", "Column2"};
    for (int c = 0; c < 2; ++c) {
        if (const std::optional<QString> value =
                m_settings.value(QString::fromLatin1(columnKeys[c]))) {
            bool ok = false;
            int width = value->toInt(&ok);
            if (!ok)
                width = 100;
            header->resizeSection(c, std::max(width, header->minimumSectionSize()));
        }
    }

    // "SearchText" OFF only hides its row: the search text stays, to be
    // restored below. "IgnoreText" and "IgnoreSize" ON act as a click on the
    // item (showing the row); OFF only clears the check mark.
    if (m_settings.value(QStringLiteral("SearchText")) == QLatin1String("OFF")) {
        const QSignalBlocker quiet(m_searchText1);
        m_searchText1->setChecked(false);
        m_panelFindText->setVisible(false);
    }
    restoreSwitch(QStringLiteral("IgnoreText"), m_ignoreText1);
    restoreSwitch(QStringLiteral("IgnoreSize"), m_ignoreLargeFiles1);
    if (const auto way = pdfWayFromSetting(m_settings.value(QStringLiteral("PdfProcessing"), {})))
        (*way == PdfWay::PlainText ? m_plainText1
         : *way == PdfWay::Xpdf    ? m_xpdf1
                                   : m_pdfium1)
            ->setChecked(true);
    if (const auto encoding =
            encodingChoiceFromSetting(m_settings.value(QStringLiteral("TextEncoding"), {}))) {
        if (encoding->automatic)
            m_automaticDetection1->setChecked(true);
        for (const auto &[item, e] : m_encodingItems)
            if (!encoding->automatic && e == encoding->forced)
                item->setChecked(true);
    }
    if (docxChoiceFromSetting(m_settings.value(QStringLiteral("DocxProcessing"), {})) ==
        DocxDecoderChoice::MicrosoftWord)
        m_microsoftWord1->setChecked(true);
    for (const DecoderRow &row : decoderTable())
        if (row.hasSwitch())
            restoreSwitch(row.key(), m_decoderItems[std::size_t(row.id)]);

    // Restoring the case box of the filter never rewrites the filter.
    restoreCheckBox(QStringLiteral("CheckBoxFile"), m_checkBoxFile);
    restoreCheckBox(QStringLiteral("CheckBoxText"), m_checkBoxText);
    restoreCheckBox(QStringLiteral("CheckBoxIgnore"), m_checkBoxIgnore);
    restoreCheckBox(QStringLiteral("CheckBoxHidePath"), m_checkBox2);
    restoreCheckBox(QStringLiteral("CheckBoxHideExt"), m_checkBox6);
    restoreCheckBox(QStringLiteral("CheckBoxIcons"), m_checkBox4);
    restoreCheckBox(QStringLiteral("CheckBoxSubfolders"), m_checkBox3);
    viewOptionsChanged();

    // The history ("Reopen" was read when it was made), then the folder, which
    // the history remembers.
    m_history->load();
    ReopenYukle();
    const QString folder = m_settings.text(QStringLiteral("Folder"));
    if (!folder.isEmpty()) {
        KlasorDegisti(folder);
    } else {
        // The Desktop folder, or the home folder where there is no Desktop.
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        KlasorDegisti(QFileInfo(desktop).isDir() ? desktop : QDir::homePath());
    }

    const QString filter = m_settings.text(QStringLiteral("Filename"));
    if (!filter.isEmpty())
        m_editFile->setText(filter);
    // Also into a hidden row: the texts come back as the last session left them.
    const QString search = m_settings.text(QStringLiteral("Search"));
    if (!search.isEmpty())
        setCrlfText(m_editText, search);
    const QString ignore = m_settings.text(QStringLiteral("Ignore"));
    if (!ignore.isEmpty())
        setCrlfText(m_editIgnore, ignore);
    m_restoringSettings = false;
}

void TAppForm::restoreWindowGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    QSize size = this->size();
    const int width = intSetting(m_settings, QStringLiteral("Width"));
    const int height = intSetting(m_settings, QStringLiteral("Height"));
    if (width > 0 && width <= screenRect.width())
        size.setWidth(width);
    if (height > 0 && height <= screenRect.height())
        size.setHeight(height);
    resize(size);

    bool placed = false;
    if (m_settings.contains(QStringLiteral("Left")) && m_settings.contains(QStringLiteral("Top"))) {
        const QPoint position(intSetting(m_settings, QStringLiteral("Left")),
                              intSetting(m_settings, QStringLiteral("Top")));
        // A place on a screen that is no longer there would hide the window:
        // its title bar must lie on some screen.
        const QRect titleBar(position, QSize(size.width(), 24));
        for (const QScreen *s : QGuiApplication::screens())
            placed = placed || s->availableGeometry().intersects(titleBar);
        if (placed)
            move(position);
    }
    if (!placed && screen) {
        const QRect available = screen->availableGeometry();
        move(available.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    if (m_settings.value(QStringLiteral("WindowState")) == QLatin1String("Maximized"))
        setWindowState(windowState() | Qt::WindowMaximized);
}
