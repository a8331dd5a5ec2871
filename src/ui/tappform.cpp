#include "tappform.h"

#include "app/appinfo.h"
#include "app/commandline.h"
#include "app/directoryhistory.h"
#include "app/settingsstore.h"
#include "balloonhint.h"
#include "common/localeformats.h"
#include "common/paths.h"
#include "common/textencoding.h"
#include "custommessagedialog.h"
#include "desktopiconsource.h"
#include "elidedlabel.h"
#include "extract/pdftotextconverter.h"
#include "results/displayname.h"
#include "results/fileiconsource.h"
#include "results/resultmodel.h"
#include "search/optionsnapshot.h"
#include "search/searchrun.h"
#include "search/sizelimit.h"
#include "windowsearchhost.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QSize designedClientSize(764, 561);
constexpr int designedColumnWidths[] = {415, 175, 140};
constexpr qint64 defaultIgnoreSizeMaximum = 1000000000;

// The text of a multi-line box with CR LF between its lines.
QString crlfText(const QPlainTextEdit *edit)
{
    QString text = edit->document()->toRawText();
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n')
            out += QStringLiteral("\r\n");
        else
            out += c;
    }
    return out;
}

void setCrlfText(QPlainTextEdit *edit, QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    edit->setPlainText(text);
}

// An integer setting, 0 when it is absent or not a number.
int intSetting(const SettingsStore &settings, const QString &key)
{
    return settings.value(key, {}).toInt();
}

} // namespace

TAppForm::TAppForm(SettingsStore &settings, AppFormEnvironment environment, QWidget *parent)
    : QMainWindow(parent), m_settings(settings), m_env(std::move(environment)),
      m_live(std::make_shared<LiveOptions>())
{
    setObjectName(QStringLiteral("AppForm"));
    // Version information: the caption and the version text.
    setWindowTitle(appinfo::windowCaption());
    m_versionText = appinfo::versionText();
    m_listSeparator = localeformats::listSeparator();

    m_model = new ResultModel(this);
    m_model->setIconSource(std::make_shared<DesktopIconSource>());
    buildMenus();
    buildRows();
    resize(designedClientSize.width(),
           designedClientSize.height() + menuBar()->sizeHint().height());

    m_settings.setWriteErrorHandler(
        [this](const QString &message) { reportSettingsWriteError(message); });
    m_history = std::make_unique<DirectoryHistory>(m_settings, m_env.settingsFolder);
    m_history->setWriteErrorHandler(
        [this](const QString &message) { reportSettingsWriteError(message); });
    connectSettings();
    restoreSettings();
    m_windowReady = true;
}

TAppForm::~TAppForm()
{
    stopRunAndWait();
    m_settings.setWriteErrorHandler({});
    m_history->setWriteErrorHandler({});
}

// ---------------------------------------------------------------------------
// Building

QAction *TAppForm::addAction(QMenu *menu, const QString &caption, const QString &name,
                             bool checkable)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setCheckable(checkable);
    return action;
}

void TAppForm::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    addAction(file, QStringLiteral("Load Operation File..."), QStringLiteral("LoadOperationFile1"));
    addAction(file, QStringLiteral("Save Operation File..."), QStringLiteral("SaveOperationFile1"));
    file->addSeparator();
    addAction(file, QStringLiteral("Export to TXT..."), QStringLiteral("ExporttoTXT1"));
    addAction(file, QStringLiteral("Export to CSV..."), QStringLiteral("ExporttoCSV1"));
    addAction(file, QStringLiteral("Export to Excel..."), QStringLiteral("ExporttoExcel1"));
    file->addSeparator();
    QAction *exit = addAction(file, QStringLiteral("E&xit"), QStringLiteral("Exit1"));
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    // Ends the program at once: the close handler (and its column widths) is skipped.
    connect(exit, &QAction::triggered, this, &TAppForm::quitNow);

    QMenu *select = menuBar()->addMenu(QStringLiteral("&Select"));
    select->setObjectName(QStringLiteral("Select1"));
    addAction(select, QStringLiteral("Select All"), QStringLiteral("SelectAll2"));
    addAction(select, QStringLiteral("Select None"), QStringLiteral("SelectNone1"));
    addAction(select, QStringLiteral("Invert Selection"), QStringLiteral("InvertSelection1"));
    select->addSeparator();
    addAction(select, QStringLiteral("Find..."), QStringLiteral("Find1"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    QMenu *options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("Options1"));
    m_searchText1 =
        addAction(options, QStringLiteral("Search Text"), QStringLiteral("SearchText1"), true);
    m_searchText1->setChecked(true);
    m_ignoreText1 =
        addAction(options, QStringLiteral("Ignore Text"), QStringLiteral("IgnoreText1"), true);
    m_ignoreLargeFiles1 = addAction(options, QStringLiteral("Ignore Large Files"),
                                    QStringLiteral("IgnoreLargeFiles1"), true);
    options->addSeparator();
    auto *modeGroup = new QActionGroup(this);
    m_listExisting1 = addAction(options, QStringLiteral("List files where Search Text is existing"),
                                QStringLiteral("ListfileswhereSearchTextisexisting1"), true);
    m_listMissing1 = addAction(options, QStringLiteral("List files where Search Text is missing"),
                               QStringLiteral("ListfileswhereSearchTextismissing1"), true);
    modeGroup->addAction(m_listExisting1);
    modeGroup->addAction(m_listMissing1);
    m_listExisting1->setChecked(true);
    options->addSeparator();

    QMenu *pdf = options->addMenu(QStringLiteral("Decode PDF Files"));
    pdf->setObjectName(QStringLiteral("DecodePDFFiles1"));
    auto *pdfGroup = new QActionGroup(this);
    m_plainText1 = addAction(pdf, QStringLiteral("Plain Text"), QStringLiteral("PlainText1"), true);
    m_pdfium1 = addAction(pdf, QStringLiteral("PDFium"), QStringLiteral("PDFium1"), true);
    m_xpdf1 = addAction(pdf, QStringLiteral("Xpdf"), QStringLiteral("Xpdf1"), true);
    for (QAction *a : {m_plainText1, m_pdfium1, m_xpdf1})
        pdfGroup->addAction(a);
    m_pdfium1->setChecked(true);

    QMenu *docx = options->addMenu(QStringLiteral("Decode Word Files (DOCX)"));
    docx->setObjectName(QStringLiteral("DecodeWordFilesDOCX1"));
    auto *docxGroup = new QActionGroup(this);
    m_builtinDecoder1 = addAction(docx, QStringLiteral("Built-in Decoder"),
                                  QStringLiteral("BuiltinDecoder1"), true);
    m_microsoftWord1 =
        addAction(docx, QStringLiteral("Microsoft Word"), QStringLiteral("MicrosoftWord1"), true);
    docxGroup->addAction(m_builtinDecoder1);
    docxGroup->addAction(m_microsoftWord1);
    m_builtinDecoder1->setChecked(true);

    m_decodeDoc1 = addAction(options, QStringLiteral("Decode Word Files (DOC)"),
                             QStringLiteral("DecodeWordFilesDOC1"), true);
    m_decodeExcel1 = addAction(options, QStringLiteral("Decode Excel Files"),
                               QStringLiteral("DecodeExcelFiles1"), true);
    m_decodePowerpoint1 = addAction(options, QStringLiteral("Decode Powerpoint Files"),
                                    QStringLiteral("DecodePowerpointFiles1"), true);
    m_decodeRtf1 = addAction(options, QStringLiteral("Decode RTF Files"),
                             QStringLiteral("DecodeRTFFiles1"), true);
    QMenu *mail = options->addMenu(QStringLiteral("Decode Email Files"));
    mail->setObjectName(QStringLiteral("DecodeEmailFiles1"));
    m_decodeOutlook1 = addAction(mail, QStringLiteral("Decode Outlook Files (PST, OST, MSG, OFT)"),
                                 QStringLiteral("DecodeOutlookFilesPSTOSTMSGOFT1"), true);
    m_decodeEml1 = addAction(mail, QStringLiteral("Decode EML Files"),
                             QStringLiteral("DecodeEMLFiles1"), true);
    m_decodeMbox1 = addAction(mail, QStringLiteral("Decode MBOX Files"),
                              QStringLiteral("DecodeMBOXFiles1"), true);
    options->addSeparator();

    QMenu *encoding = options->addMenu(QStringLiteral("Text Encoding"));
    encoding->setObjectName(QStringLiteral("TextEncoding1"));
    auto *encodingGroup = new QActionGroup(this);
    m_automaticDetection1 = addAction(encoding, QStringLiteral("Automatic Detection"),
                                      QStringLiteral("AutomaticDetection1"), true);
    encodingGroup->addAction(m_automaticDetection1);
    m_automaticDetection1->setChecked(true);
    const struct
    {
        const char *caption;
        const char *name;
        TextEncoding encoding;
    } encodings[] = {
        {"ANSI", "ANSI1", TextEncoding::Ansi},
        {"ASCII", "ASCII1", TextEncoding::Ascii},
        {"UTF-7", "UTF71", TextEncoding::Utf7},
        {"UTF-8", "UTF81", TextEncoding::Utf8},
        {"UTF-16 BE", "UTF16BE1", TextEncoding::Utf16BE},
        {"UTF-16 LE", "UTF16LE1", TextEncoding::Utf16LE},
    };
    for (const auto &e : encodings) {
        QAction *item =
            addAction(encoding, QString::fromLatin1(e.caption), QString::fromLatin1(e.name), true);
        encodingGroup->addAction(item);
        m_encodingItems.append({item, e.encoding});
    }
    options->addSeparator();
    m_showErrors1 =
        addAction(options, QStringLiteral("Show Errors"), QStringLiteral("ShowErrors1"), true);
    options->addSeparator();
    QAction *reset =
        addAction(options, QStringLiteral("Reset to Defaults"), QStringLiteral("ResettoDefaults1"));
    connect(reset, &QAction::triggered, this, &TAppForm::ResettoDefaults1Click);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    QAction *onlineHelp = addAction(help, QStringLiteral("Online Help"), QStringLiteral("Help2"));
    onlineHelp->setShortcut(QKeySequence(Qt::Key_F1));
    connect(onlineHelp, &QAction::triggered, this, &TAppForm::Help2Click);
    help->addSeparator();
    addAction(help, QStringLiteral("Send &Feedback..."), QStringLiteral("SendFeedback1"));
    QAction *about = addAction(help, QStringLiteral("About Tarvolin..."), QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, &TAppForm::About1Click);
}

QMenu *TAppForm::buildEditMenu(QPlainTextEdit *edit, const QString &name)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(name);
    QAction *undo = addAction(menu, QStringLiteral("Undo"), name + QStringLiteral("Undo"));
    menu->addSeparator();
    QAction *cut = addAction(menu, QStringLiteral("Cut"), name + QStringLiteral("Cut"));
    QAction *copy = addAction(menu, QStringLiteral("Copy"), name + QStringLiteral("Copy"));
    QAction *paste = addAction(menu, QStringLiteral("Paste"), name + QStringLiteral("Paste"));
    QAction *remove = addAction(menu, QStringLiteral("Delete"), name + QStringLiteral("Delete"));
    menu->addSeparator();
    QAction *selectAll =
        addAction(menu, QStringLiteral("Select All"), name + QStringLiteral("SelectAll"));
    connect(undo, &QAction::triggered, edit, &QPlainTextEdit::undo);
    connect(cut, &QAction::triggered, edit, &QPlainTextEdit::cut);
    connect(copy, &QAction::triggered, edit, &QPlainTextEdit::copy);
    connect(paste, &QAction::triggered, edit, &QPlainTextEdit::paste);
    connect(remove, &QAction::triggered, edit, [edit] { edit->textCursor().removeSelectedText(); });
    connect(selectAll, &QAction::triggered, edit, &QPlainTextEdit::selectAll);
    connect(menu, &QMenu::aboutToShow, edit, [=] {
        const bool selected = edit->textCursor().hasSelection();
        const bool writable = !edit->isReadOnly() && edit->isEnabled();
        undo->setEnabled(writable && edit->document()->isUndoAvailable());
        cut->setEnabled(writable && selected);
        copy->setEnabled(selected);
        paste->setEnabled(writable && edit->canPaste());
        remove->setEnabled(writable && selected);
        selectAll->setEnabled(!edit->document()->isEmpty());
    });
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, menu,
            [edit, menu](const QPoint &pos) { menu->exec(edit->viewport()->mapToGlobal(pos)); });
    return menu;
}

void TAppForm::buildRows()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(0);

    const int margin = 8;
    auto makeRow = [&](const QString &name) {
        auto *panel = new QWidget(central);
        panel->setObjectName(name);
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(margin, 3, margin, 3);
        row->setSpacing(6);
        column->addWidget(panel);
        return std::pair{panel, row};
    };
    QList<QLabel *> captions;
    auto caption = [&](const QString &text, QWidget *parent, QWidget *buddy) {
        auto *label = new QLabel(text, parent);
        label->setBuddy(buddy);
        captions.append(label);
        return label;
    };

    // Directory
    auto [panelDirectory, rowDirectory] = makeRow(QStringLiteral("PanelDirectory"));
    m_labelDirectory = new QLineEdit(panelDirectory);
    m_labelDirectory->setObjectName(QStringLiteral("LabelDirectory"));
    m_bitBtn1 = new QToolButton(panelDirectory);
    m_bitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    m_bitBtn1->setText(QStringLiteral("Browse..."));
    m_bitBtn1->setPopupMode(QToolButton::MenuButtonPopup);
    m_bitBtn1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_popupMenuReopen = new QMenu(this);
    m_popupMenuReopen->setObjectName(QStringLiteral("PopupMenuReopen"));
    m_bitBtn1->setMenu(m_popupMenuReopen); // filled by ReopenYukle
    connect(m_bitBtn1, &QToolButton::clicked, this, &TAppForm::BitBtn1Click);
    rowDirectory->addWidget(
        caption(QStringLiteral("&Directory:"), panelDirectory, m_labelDirectory));
    rowDirectory->addWidget(m_labelDirectory, 1);
    rowDirectory->addWidget(m_bitBtn1);

    // Filename filter
    auto [panelFilename, rowFilename] = makeRow(QStringLiteral("PanelFilename"));
    m_editFile = new QLineEdit(QStringLiteral("*"), panelFilename);
    m_editFile->setObjectName(QStringLiteral("EditFile"));
    m_checkBoxFile = new QCheckBox(QStringLiteral("Case-Sensitive"), panelFilename);
    m_checkBoxFile->setObjectName(QStringLiteral("CheckBoxFile"));
    const QSize hintPictureSize(64, 64);
    QPixmap hintPicture = QIcon::fromTheme(QStringLiteral("dialog-information"),
                                           style()->standardIcon(QStyle::SP_MessageBoxInformation))
                              .pixmap(hintPictureSize);
    if (hintPicture.deviceIndependentSize().toSize() != hintPictureSize)
        hintPicture = hintPicture.scaled(hintPictureSize * hintPicture.devicePixelRatio(),
                                         Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_checkBoxFileHint = new BalloonHint(
        m_checkBoxFile, hintPicture,
        QStringLiteral("Wildcards can be used if Case-Sensitive is disabled"),
        QStringLiteral("Wildcards are asterisks (*) or question marks (?).\n"
                       "An asterisk matches any number of characters. A question mark matches a "
                       "single arbitrary character."));
    m_checkBoxFileHint->setObjectName(QStringLiteral("CheckBoxFileHint"));
    rowFilename->addWidget(caption(QStringLiteral("&Filename Filter:"), panelFilename, m_editFile));
    rowFilename->addWidget(m_editFile, 1);
    rowFilename->addWidget(m_checkBoxFile);

    // Search text and ignore text: multi-line boxes about four lines high.
    auto makeTextRow = [&](const QString &name, const QString &label, QPlainTextEdit *&edit,
                           const QString &editName, QCheckBox *&box, const QString &boxName,
                           const QString &menuName) {
        auto [panel, row] = makeRow(name);
        edit = new QPlainTextEdit(panel);
        edit->setObjectName(editName);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setTabChangesFocus(true);
        const int lines = 4;
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines +
                             2 * (edit->frameWidth() + int(edit->document()->documentMargin())) +
                             2);
        box = new QCheckBox(QStringLiteral("Case-Sensitive"), panel);
        box->setObjectName(boxName);
        QLabel *text = caption(label, panel, edit);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setContentsMargins(0, edit->frameWidth() + 2, 0, 0);
        row->addWidget(text, 0, Qt::AlignTop);
        row->addWidget(edit, 1);
        row->addWidget(box, 0, Qt::AlignTop);
        box->setContentsMargins(0, 2, 0, 0);
        buildEditMenu(edit, menuName);
        return panel;
    };
    m_panelFindText = makeTextRow(QStringLiteral("PanelFindText"), QStringLiteral("Search &Text:"),
                                  m_editText, QStringLiteral("EditText"), m_checkBoxText,
                                  QStringLiteral("CheckBoxText"), QStringLiteral("PopupMenu2"));
    m_panelIgnoreText =
        makeTextRow(QStringLiteral("PanelIgnoreText"), QStringLiteral("I&gnore Text:"),
                    m_editIgnore, QStringLiteral("EditIgnore"), m_checkBoxIgnore,
                    QStringLiteral("CheckBoxIgnore"), QStringLiteral("PopupMenu3"));
    m_panelIgnoreText->hide();

    // Size limit
    auto [panelIgnoreSize, rowIgnoreSize] = makeRow(QStringLiteral("PanelIgnoreSize"));
    m_panelIgnoreSize = panelIgnoreSize;
    m_editIgnoreSize = new QLineEdit(panelIgnoreSize);
    m_editIgnoreSize->setObjectName(QStringLiteral("EditIgnoreSize"));
    m_editIgnoreSize->setFixedWidth(200);
    rowIgnoreSize->addWidget(
        caption(QStringLiteral("Ignore &Large Files:"), panelIgnoreSize, m_editIgnoreSize));
    rowIgnoreSize->addWidget(m_editIgnoreSize);
    rowIgnoreSize->addWidget(new QLabel(QStringLiteral("bytes"), panelIgnoreSize));
    rowIgnoreSize->addStretch(1);
    m_panelIgnoreSize->hide();

    // View and walk options
    auto [panelSettings, rowSettings] = makeRow(QStringLiteral("PanelSettings"));
    rowSettings->setContentsMargins(margin, 6, margin, 6);
    rowSettings->setSpacing(18);
    QWidget *settingsIndent = new QWidget(panelSettings);
    rowSettings->addWidget(settingsIndent);
    auto makeBox = [&](const QString &text, const QString &name) {
        auto *box = new QCheckBox(text, panelSettings);
        box->setObjectName(name);
        rowSettings->addWidget(box);
        return box;
    };
    m_checkBox3 = makeBox(QStringLiteral("Include &Subfolders"), QStringLiteral("CheckBox3"));
    m_checkBox3->setChecked(true);
    m_checkBox4 = makeBox(QStringLiteral("Show &Icons"), QStringLiteral("CheckBox4"));
    m_checkBox2 = makeBox(QStringLiteral("Hide File &Path"), QStringLiteral("CheckBox2"));
    m_checkBox6 = makeBox(QStringLiteral("Hide File &Extension"), QStringLiteral("CheckBox6"));
    rowSettings->addStretch(1);

    // Start and the two result buttons
    auto [panelStart, rowStart] = makeRow(QStringLiteral("PanelStart"));
    rowStart->setContentsMargins(margin, 2, margin, 8);
    QWidget *startIndent = new QWidget(panelStart);
    rowStart->addWidget(startIndent);
    m_button1 = new QPushButton(QStringLiteral("Start"), panelStart);
    m_button1->setObjectName(QStringLiteral("Button1"));
    QFont bold = m_button1->font();
    bold.setBold(true);
    m_button1->setFont(bold);
    m_button1->setMinimumWidth(
        std::max(110, QFontMetrics(bold).horizontalAdvance(QStringLiteral("STOP")) + 40));
    m_button1->setAutoDefault(false);
    connect(m_button1, &QPushButton::clicked, this, &TAppForm::Button1Click);
    m_buttonShowLines = new QPushButton(QStringLiteral("Show Found Lines..."), panelStart);
    m_buttonShowLines->setObjectName(QStringLiteral("ButtonShowLines"));
    m_buttonShowLines->setEnabled(false);
    m_buttonExport = new QPushButton(QStringLiteral("Export to File..."), panelStart);
    m_buttonExport->setObjectName(QStringLiteral("ButtonExport"));
    m_buttonExport->setEnabled(false);
    rowStart->addWidget(m_button1);
    rowStart->addStretch(1);
    rowStart->addWidget(m_buttonShowLines);
    rowStart->addWidget(m_buttonExport);

    // Captions share one width so that the boxes line up; the option boxes and
    // the Start button start where the boxes do.
    int captionWidth = 0;
    for (QLabel *label : captions)
        captionWidth = std::max(captionWidth, label->sizeHint().width());
    for (QLabel *label : captions)
        label->setFixedWidth(captionWidth);
    settingsIndent->setFixedWidth(captionWidth + rowDirectory->spacing() - rowSettings->spacing());
    startIndent->setFixedWidth(captionWidth);
    rowStart->setSpacing(rowDirectory->spacing());
    // The right-hand column (Browse and the case boxes) shares one width too.
    int rightWidth = m_bitBtn1->sizeHint().width();
    for (QWidget *w :
         {static_cast<QWidget *>(m_checkBoxFile), static_cast<QWidget *>(m_checkBoxText),
          static_cast<QWidget *>(m_checkBoxIgnore)})
        rightWidth = std::max(rightWidth, w->sizeHint().width());
    for (QWidget *w :
         {static_cast<QWidget *>(m_bitBtn1), static_cast<QWidget *>(m_checkBoxFile),
          static_cast<QWidget *>(m_checkBoxText), static_cast<QWidget *>(m_checkBoxIgnore)})
        w->setFixedWidth(rightWidth);

    // The result list
    m_listView1 = new QTableView(central);
    m_listView1->setObjectName(QStringLiteral("ListView1"));
    m_listView1->setModel(m_model);
    m_listView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView1->setShowGrid(true);
    m_listView1->setWordWrap(false);
    m_listView1->setTextElideMode(Qt::ElideMiddle);
    m_listView1->setSortingEnabled(false);
    m_listView1->setIconSize(QSize(16, 16));
    m_listView1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_listView1->setFrameShape(QFrame::NoFrame);
    QHeaderView *rows = m_listView1->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(std::max(20, fontMetrics().height() + 6));
    QHeaderView *header = m_listView1->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < ResultColumnCount; ++c)
        header->resizeSection(c, designedColumnWidths[c]);
    connect(header, &QHeaderView::sectionClicked, this, &TAppForm::ListView1ColumnClick);
    connect(m_listView1, &QAbstractItemView::doubleClicked, this, [this] { Open1Click(); });

    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *open = addAction(m_popupMenu1, QStringLiteral("Open"), QStringLiteral("Open1"));
    QFont defaultItem = open->font();
    defaultItem.setBold(true);
    open->setFont(defaultItem);
    connect(open, &QAction::triggered, this, &TAppForm::Open1Click);
    addAction(m_popupMenu1, QStringLiteral("Open with Text Editor"),
              QStringLiteral("OpenwithNotepad1"));
    addAction(m_popupMenu1, QStringLiteral("Show in File Manager"),
              QStringLiteral("OpenwithExplorer1"));
    m_popupMenu1->addSeparator();
    addAction(m_popupMenu1, QStringLiteral("Copy Files to Clipboard"),
              QStringLiteral("Copytoclipboard1"));
    QMenu *fileNames = m_popupMenu1->addMenu(QStringLiteral("File Names"));
    fileNames->setObjectName(QStringLiteral("FileNames1"));
    addAction(fileNames, QStringLiteral("Copy to Clipboard"), QStringLiteral("CopytoClipboard2"));
    addAction(fileNames, QStringLiteral("Copy to Clipboard (Include Paths)"),
              QStringLiteral("CopytoClipboardIncludePaths1"));
    addAction(m_popupMenu1, QStringLiteral("Rename"), QStringLiteral("Rename1"))
        ->setShortcut(QKeySequence(Qt::Key_F2));
    m_popupMenu1->addSeparator();
    addAction(m_popupMenu1, QStringLiteral("Select All"), QStringLiteral("SelectAll3"));
    addAction(m_popupMenu1, QStringLiteral("Select None"), QStringLiteral("SelectNone2"));
    addAction(m_popupMenu1, QStringLiteral("Invert Selection"), QStringLiteral("InvertSelection2"));
    m_popupMenu1->addSeparator();
    addAction(m_popupMenu1, QStringLiteral("Remove from List"), QStringLiteral("DeletefromList1"));
    addAction(m_popupMenu1, QStringLiteral("Move to Trash"), QStringLiteral("SendtoRecycleBin1"));
    addAction(m_popupMenu1, QStringLiteral("Permanently Delete"), QStringLiteral("DeleteFile1"));
    m_listView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_listView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        m_popupMenu1->exec(m_listView1->viewport()->mapToGlobal(pos));
    });

    auto *line = new QFrame(central);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    column->addWidget(m_listView1, 1);
    setCentralWidget(central);

    // Status bar: the item count, then the progress and end texts.
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusPanel0 = new QLabel(bar);
    m_statusPanel0->setObjectName(QStringLiteral("StatusBar1Panel0"));
    m_statusPanel0->setFixedWidth(100);
    m_statusPanel1 = new ElidedLabel(bar);
    m_statusPanel1->setObjectName(QStringLiteral("StatusBar1Panel1"));
    bar->addWidget(m_statusPanel0);
    bar->addWidget(m_statusPanel1, 1);
}

// ---------------------------------------------------------------------------
// Settings: every change is written at once.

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

    const struct
    {
        QAction *item;
        const char *key;
    } switches[] = {
        {m_decodeDoc1, "DecodeDOC"},
        {m_decodeExcel1, "DecodeExcel"},
        {m_decodePowerpoint1, "DecodePowerpoint"},
        {m_decodeRtf1, "DecodeRTF"},
        {m_decodeOutlook1, "DecodeOutlook"},
        {m_decodeEml1, "DecodeEML"},
        {m_decodeMbox1, "DecodeMBOX"},
        {m_showErrors1, "ShowErrors"},
    };
    for (const auto &s : switches) {
        const QString key = QString::fromLatin1(s.key);
        connect(s.item, &QAction::toggled, this,
                [this, key](bool on) { m_settings.setSwitch(key, on); });
    }
    connect(m_showErrors1, &QAction::toggled, this,
            [this](bool on) { m_live->ShowErrorsFlag.store(on); });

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
            m_live->DocxDecoder.store(choice);
            m_settings.setValue(QStringLiteral("DocxProcessing"), docxSettingValue(choice));
        });
    }
    onChosen(m_automaticDetection1, [this] {
        m_settings.setValue(QStringLiteral("TextEncoding"), encodingSettingValue(EncodingChoice{}));
    });
    for (const auto &[item, encoding] : m_encodingItems) {
        onChosen(item, [this, encoding = encoding] {
            m_settings.setValue(QStringLiteral("TextEncoding"),
                                encodingSettingValue({false, encoding}));
        });
    }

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
        const QSignalBlocker quiet(m_editIgnoreSize);
        m_editIgnoreSize->clear();
    }
    m_panelIgnoreSize->setVisible(shown);
}

void TAppForm::choosePdfWay(PdfWay way)
{
    m_live->pdfWay.store(way);
    m_settings.setValue(QStringLiteral("PdfProcessing"), pdfWaySettingValue(way));
}

bool TAppForm::xpdfChosen()
{
    // The converter is looked for when the user picks it; without one the
    // former choice stays, in the menu and in the settings.
    const XpdfAvailability xpdf = checkXpdfAvailable();
    if (xpdf.found)
        return true;
    const PdfWay former = m_live->pdfWay.load();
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
    if (!m_restoringSettings) {
        QString filter = m_editFile->text();
        if (checked) {
            filter.remove(u'*');
            filter.remove(u'?');
        } else {
            filter = filter.isEmpty() ? QStringLiteral("*") : u'*' + filter + u'*';
        }
        m_editFile->setText(filter);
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
    m_live->ShowErrorsFlag.store(m_showErrors1->isChecked());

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

    // "SearchText" OFF hides its row; "IgnoreText" and "IgnoreSize" ON show theirs.
    restoreSwitch(QStringLiteral("SearchText"), m_searchText1);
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
    m_live->DocxDecoder.store(DocxDecoderChoice::BuiltinDecoder);
    if (docxChoiceFromSetting(m_settings.value(QStringLiteral("DocxProcessing"), {})) ==
        DocxDecoderChoice::MicrosoftWord)
        m_microsoftWord1->setChecked(true);
    restoreSwitch(QStringLiteral("DecodeDOC"), m_decodeDoc1);
    restoreSwitch(QStringLiteral("DecodeExcel"), m_decodeExcel1);
    restoreSwitch(QStringLiteral("DecodePowerpoint"), m_decodePowerpoint1);
    restoreSwitch(QStringLiteral("DecodeRTF"), m_decodeRtf1);
    restoreSwitch(QStringLiteral("DecodeOutlook"), m_decodeOutlook1);
    restoreSwitch(QStringLiteral("DecodeEML"), m_decodeEml1);
    restoreSwitch(QStringLiteral("DecodeMBOX"), m_decodeMbox1);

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
    // A text is restored only into a row that is shown: a hidden box would
    // still take part in the search without the user seeing it.
    const QString search = m_settings.text(QStringLiteral("Search"));
    if (!search.isEmpty() && m_searchText1->isChecked())
        setCrlfText(m_editText, search);
    const QString ignore = m_settings.text(QStringLiteral("Ignore"));
    if (!ignore.isEmpty() && m_ignoreText1->isChecked())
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

void TAppForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_commandLineHandled) {
        m_commandLineHandled = true;
        handleCommandLine();
    }
}

void TAppForm::handleCommandLine()
{
    const CommandLineTarget target = commandLineTarget(m_env.arguments, m_env.workingFolder);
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

void TAppForm::KlasorDegisti(const QString &folder)
{
    m_currentFolder = paths::excludeTrailingSeparator(folder);
    m_labelDirectory->setText(m_currentFolder);
    if (m_history->isEnabled()) {
        m_history->add(m_currentFolder);
        ReopenYukle();
    }
}

QString TAppForm::statusText(int panel) const
{
    return panel == 0 ? m_statusPanel0->text() : m_statusPanel1->text();
}

// ---------------------------------------------------------------------------
// The search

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
    handlers.fileError = [this](const QString &message, const QString &path) {
        showFileError(message, path);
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

void TAppForm::showFileError(const QString &message, const QString &path)
{
    showErrorBox(this, fileErrorText(message, path));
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

// ---------------------------------------------------------------------------
// Menu items

void TAppForm::BitBtn1Click()
{
    // Opens at the current folder, so that "Select" at once keeps it.
    QFileDialog dialog(this, QStringLiteral("Select folder:"), m_currentFolder);
    dialog.setObjectName(QStringLiteral("FolderBrowser"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Select"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty() && !chosen.first().isEmpty())
        KlasorDegisti(chosen.first());
}

void TAppForm::ReopenYukle()
{
    // The old items are only taken out of the menu here and deleted later:
    // this runs inside the click of a history entry too.
    for (QAction *old : m_popupMenuReopen->actions()) {
        m_popupMenuReopen->removeAction(old);
        if (old->parent() == m_popupMenuReopen)
            old->deleteLater();
    }
    if (!m_history->isEnabled()) {
        connect(addAction(m_popupMenuReopen, QStringLiteral("Enable Directory History"),
                          QStringLiteral("MyReopenEnable1")),
                &QAction::triggered, this, &TAppForm::MyReopenEnableClick);
        return;
    }
    const QStringList &entries = m_history->entries();
    if (entries.isEmpty()) {
        addAction(m_popupMenuReopen, QStringLiteral("Empty"), QStringLiteral("MyReopenEmpty1"))
            ->setEnabled(false);
    } else {
        const QIcon folderPicture = FileIconSource::folderImage();
        // Newest first. A folder's "&" is shown as it is, not as an access key.
        for (qsizetype i = entries.size() - 1; i >= 0; --i) {
            const QString folder = entries[i];
            QString caption = folder;
            caption.replace(u'&', QStringLiteral("&&"));
            QAction *item = addAction(m_popupMenuReopen, caption,
                                      QStringLiteral("MyReopen%1").arg(entries.size() - i));
            item->setIcon(folderPicture);
            item->setIconVisibleInMenu(true);
            item->setData(folder);
            connect(item, &QAction::triggered, this, [this, folder] { MyReopenClick(folder); });
        }
    }
    m_popupMenuReopen->addSeparator();
    if (!entries.isEmpty())
        connect(addAction(m_popupMenuReopen, QStringLiteral("Clear Directory History"),
                          QStringLiteral("MyReopenClear1")),
                &QAction::triggered, this, &TAppForm::MyReopenClearClick);
    connect(addAction(m_popupMenuReopen, QStringLiteral("Disable Directory History"),
                      QStringLiteral("MyReopenDisable1")),
            &QAction::triggered, this, &TAppForm::MyReopenDisableClick);
}

void TAppForm::MyReopenClick(const QString &folder)
{
    KlasorDegisti(folder);
}

void TAppForm::MyReopenEnableClick()
{
    m_history->enable();
    ReopenYukle();
}

void TAppForm::MyReopenDisableClick()
{
    m_history->disable();
    ReopenYukle();
}

void TAppForm::MyReopenClearClick()
{
    m_history->clear();
    ReopenYukle();
}

void TAppForm::ResettoDefaults1Click()
{
    if (CustomMessageDialog(this, QStringLiteral("Restart Application?"), MessageKind::Confirmation,
                            QMessageBox::Yes | QMessageBox::No, QStringLiteral("Confirmation"),
                            {QStringLiteral("Yes"), QStringLiteral("No")}) != QMessageBox::Yes)
        return;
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
    QMessageBox::about(
        this, QStringLiteral("About ") + appinfo::productName(),
        QStringLiteral("<h3>%1 %2</h3><p>Finds files by name and content.</p><p>%3</p>")
            .arg(appinfo::productName(), m_versionText, appinfo::companyName()));
}
