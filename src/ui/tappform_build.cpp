// The main window: its menus, rows and controls.

#include "tappform.h"

#include "balloonhint.h"
#include "common/textencoding.h"
#include "elidedlabel.h"
#include "extract/decoderregistry.h"
#include "results/resultmodel.h"
#include "tappformtext.h"
#include "windowsearchhost.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace tappform;

// Every menu item in the window is made here. It gets an object name, and checkable items start
// unchecked, so callers set the defaults they need.
QAction *TAppForm::addAction(QMenu *menu, const QString &caption, const QString &name,
                             bool checkable)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setCheckable(checkable);
    return action;
}

// Builds the menu bar top-down. Only Exit, Reset to Defaults, Online Help and About get handlers
// here; the other items are created with their captions and object names only.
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
    // Search Text starts checked while Ignore Text and Ignore Large Files start unchecked. This
    // matches buildRows, which shows the search text row and hides the ignore text and size rows.
    m_searchText1->setChecked(true);
    m_ignoreText1 =
        addAction(options, QStringLiteral("Ignore Text"), QStringLiteral("IgnoreText1"), true);
    m_ignoreLargeFiles1 = addAction(options, QStringLiteral("Ignore Large Files"),
                                    QStringLiteral("IgnoreLargeFiles1"), true);
    options->addSeparator();
    // An exclusive QActionGroup makes the two list modes radio items: checking one unchecks the
    // other, and existing is the default.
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
    // The three PDF ways form one exclusive group, with PDFium checked by default.
    auto *pdfGroup = new QActionGroup(this);
    m_plainText1 = addAction(pdf, QStringLiteral("Plain Text"), QStringLiteral("PlainText1"), true);
    m_pdfium1 = addAction(pdf, QStringLiteral("PDFium"), QStringLiteral("PDFium1"), true);
    m_xpdf1 = addAction(pdf, QStringLiteral("Xpdf"), QStringLiteral("Xpdf1"), true);
    for (QAction *a : {m_plainText1, m_pdfium1, m_xpdf1})
        pdfGroup->addAction(a);
    m_pdfium1->setChecked(true);

    QMenu *docx = options->addMenu(QStringLiteral("Decode Word Files (DOCX)"));
    docx->setObjectName(QStringLiteral("DecodeWordFilesDOCX1"));
    // The DOCX choice is exclusive too, and the built-in decoder is the default.
    auto *docxGroup = new QActionGroup(this);
    m_builtinDecoder1 = addAction(docx, QStringLiteral("Built-in Decoder"),
                                  QStringLiteral("BuiltinDecoder1"), true);
    m_microsoftWord1 =
        addAction(docx, QStringLiteral("Microsoft Word"), QStringLiteral("MicrosoftWord1"), true);
    docxGroup->addAction(m_builtinDecoder1);
    docxGroup->addAction(m_microsoftWord1);
    m_builtinDecoder1->setChecked(true);

    // The decoder switches, as the decoder table lists them.
    QMenu *mail = nullptr;
    // Rows without a switch are skipped. Email rows share one submenu, created when the first of
    // them is met; the others go straight into Options. Each item is stored at its row's id, so
    // slots of switchless rows in m_decoderItems stay null.
    for (const DecoderRow *row : decoderRowsInMenuOrder()) {
        if (!row->hasSwitch())
            continue;
        if (row->menu == DecoderMenu::EmailFiles && !mail) {
            mail = options->addMenu(QStringLiteral("Decode Email Files"));
            mail->setObjectName(QStringLiteral("DecodeEmailFiles1"));
        }
        m_decoderItems[std::size_t(row->id)] = addAction(
            row->menu == DecoderMenu::EmailFiles ? mail : options,
            QString::fromLatin1(row->menuCaption), QString::fromLatin1(row->menuObjectName), true);
    }
    options->addSeparator();

    QMenu *encoding = options->addMenu(QStringLiteral("Text Encoding"));
    encoding->setObjectName(QStringLiteral("TextEncoding1"));
    // Automatic Detection and the fixed encodings share one exclusive group, so exactly one is
    // checked, starting with Automatic Detection.
    auto *encodingGroup = new QActionGroup(this);
    m_automaticDetection1 = addAction(encoding, QStringLiteral("Automatic Detection"),
                                      QStringLiteral("AutomaticDetection1"), true);
    encodingGroup->addAction(m_automaticDetection1);
    m_automaticDetection1->setChecked(true);
    // Each entry pairs a caption and an object name with an encoding. m_encodingItems keeps the
    // item-to-encoding pairing, so a checked item can be mapped back to its encoding.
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
    // Confirmation, restart and quit all happen inside ResettoDefaults1Click.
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

// Builds a context menu for one plain-text edit, with every item acting on that edit. The item
// names are the menu name plus a suffix, for example "PopupMenu2Cut". Which items are enabled is
// worked out each time the menu is about to show, not on every text change.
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
    // QPlainTextEdit has no delete slot, so the item removes the cursor's selection directly.
    connect(remove, &QAction::triggered, edit, [edit] { edit->textCursor().removeSelectedText(); });
    connect(selectAll, &QAction::triggered, edit, &QPlainTextEdit::selectAll);
    // Captured by value, so the pointers stay usable after this function returns. For example, a
    // read-only edit with a selection gets only Copy enabled, plus Select All when it has text. A
    // disabled edit cannot be undone, cut, pasted or deleted into, but its selection can still be
    // copied.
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
    // The custom policy replaces the edit's built-in menu with this one. The click position
    // arrives in viewport coordinates and is mapped to the screen from there.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, menu,
            [edit, menu](const QPoint &pos) { menu->exec(edit->viewport()->mapToGlobal(pos)); });
    return menu;
}

// Builds the client area as a column of named row panels, then the result table and the status
// bar. Caption widths and the right-hand column are evened out only after all rows exist, since
// every row's size hints are needed first.
void TAppForm::buildRows()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto *column = new QVBoxLayout(central);
    // Only a 4-pixel top margin for the whole column; each row sets its own side margins.
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(0);

    const int margin = 8;
    // Each row is a named panel with its own horizontal layout, so a whole row can be shown or
    // hidden through its panel.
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
    // Every caption is collected so that its width can be matched later; the buddy gives the
    // caption's & mnemonic its target control.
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
    // With MenuButtonPopup, a click on the button runs BitBtn1Click while the arrow opens the
    // reopen menu.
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
    // The filter starts as "*".
    m_editFile = new QLineEdit(QStringLiteral("*"), panelFilename);
    m_editFile->setObjectName(QStringLiteral("EditFile"));
    m_checkBoxFile = new QCheckBox(QStringLiteral("Case-Sensitive"), panelFilename);
    m_checkBoxFile->setObjectName(QStringLiteral("CheckBoxFile"));
    // The picture is asked for at 64x64 logical pixels. A theme or style may return another
    // logical size; then it is rescaled in device pixels with its aspect ratio kept, for example
    // to 128x128 device pixels on a screen with ratio 2.
    const QSize hintPictureSize(64, 64);
    QPixmap hintPicture = QIcon::fromTheme(QStringLiteral("dialog-information"),
                                           style()->standardIcon(QStyle::SP_MessageBoxInformation))
                              .pixmap(hintPictureSize);
    if (hintPicture.deviceIndependentSize().toSize() != hintPictureSize)
        hintPicture = hintPicture.scaled(hintPictureSize * hintPicture.devicePixelRatio(),
                                         Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The hint watches the checkbox's events and stays hidden until the mouse enters the box.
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
        // Tab moves the focus on instead of typing a tab character into the box.
        edit->setTabChangesFocus(true);
        const int lines = 4;
        // Fixed height for exactly four lines: the line spacing times 4, plus frame width and
        // document margin on top and bottom, plus 2. For example, a spacing of 17, a frame of 1
        // and a margin of 4 give 68 + 10 + 2 = 80 pixels.
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines +
                             2 * (edit->frameWidth() + int(edit->document()->documentMargin())) +
                             2);
        box = new QCheckBox(QStringLiteral("Case-Sensitive"), panel);
        box->setObjectName(boxName);
        QLabel *text = caption(label, panel, edit);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Caption and edit are both top-aligned; the inset moves the caption's text down past the
        // edit's frame so it sits level with the first line.
        text->setContentsMargins(0, edit->frameWidth() + 2, 0, 0);
        row->addWidget(text, 0, Qt::AlignTop);
        row->addWidget(edit, 1);
        row->addWidget(box, 0, Qt::AlignTop);
        box->setContentsMargins(0, 2, 0, 0);
        // The returned menu is not kept; it is parented to the window and reached through the
        // edit's context-menu signal.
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
    // Hidden at first, matching the unchecked Ignore Text item.
    m_panelIgnoreText->hide();

    // Size limit
    auto [panelIgnoreSize, rowIgnoreSize] = makeRow(QStringLiteral("PanelIgnoreSize"));
    m_panelIgnoreSize = panelIgnoreSize;
    m_editIgnoreSize = new QLineEdit(panelIgnoreSize);
    m_editIgnoreSize->setObjectName(QStringLiteral("EditIgnoreSize"));
    // A fixed 200-pixel field, followed by the "bytes" label and a stretch, so the row does not
    // widen with the window.
    m_editIgnoreSize->setFixedWidth(200);
    rowIgnoreSize->addWidget(
        caption(QStringLiteral("Ignore &Large Files:"), panelIgnoreSize, m_editIgnoreSize));
    rowIgnoreSize->addWidget(m_editIgnoreSize);
    rowIgnoreSize->addWidget(new QLabel(QStringLiteral("bytes"), panelIgnoreSize));
    rowIgnoreSize->addStretch(1);
    // Hidden at first, matching the unchecked Ignore Large Files item.
    m_panelIgnoreSize->hide();

    // View and walk options
    auto [panelSettings, rowSettings] = makeRow(QStringLiteral("PanelSettings"));
    // This row uses a wider 18-pixel spacing; the indent width set later makes up for it.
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
    // Include Subfolders is the only option box checked by default.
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
    // The widest caption's size hint sets the width of every caption, so all edits start at the
    // same x.
    for (QLabel *label : captions)
        captionWidth = std::max(captionWidth, label->sizeHint().width());
    for (QLabel *label : captions)
        label->setFixedWidth(captionWidth);
    // Indent = captionWidth + 6 - 18, so the first box, placed after an 18-pixel gap, starts at
    // captionWidth + 6, just where edits start after a caption and a 6-pixel gap. For example,
    // captions of 100 pixels give an 88-pixel indent, and the box starts at 106.
    settingsIndent->setFixedWidth(captionWidth + rowDirectory->spacing() - rowSettings->spacing());
    // The Start row takes the directory row's spacing, so after an indent of exactly captionWidth
    // the Start button lines up with the edits too.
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
    // The model was created in the constructor before this call, so the view gets it at once.
    m_listView1->setModel(m_model);
    m_listView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are selected whole, several at a time, and cells cannot be edited in place.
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
    // Row height is fixed at the font height plus 6, but never less than 20. For example, a
    // 13-pixel font gives 20 and an 18-pixel font gives 24.
    rows->setDefaultSectionSize(std::max(20, fontMetrics().height() + 6));
    QHeaderView *header = m_listView1->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    // Each column starts at its designed width; designedColumnWidths is indexed for every column
    // up to ResultColumnCount.
    for (int c = 0; c < ResultColumnCount; ++c)
        header->resizeSection(c, designedColumnWidths[c]);
    // Sorting is off in the view itself, so header clicks go to ListView1ColumnClick.
    connect(header, &QHeaderView::sectionClicked, this, &TAppForm::ListView1ColumnClick);
    // A double-click opens the file as the Open item does; the lambda drops the clicked index.
    connect(m_listView1, &QAbstractItemView::doubleClicked, this, [this] { Open1Click(); });

    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *open = addAction(m_popupMenu1, QStringLiteral("Open"), QStringLiteral("Open1"));
    // Bold marks Open as the item a double-click runs.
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
    // The request position is in viewport coordinates, so it is mapped from the viewport to the
    // screen.
    connect(m_listView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        m_popupMenu1->exec(m_listView1->viewport()->mapToGlobal(pos));
    });

    auto *line = new QFrame(central);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    // The table takes all the height the rows above leave free.
    column->addWidget(m_listView1, 1);
    setCentralWidget(central);

    // Status bar: the item count, then the progress and end texts.
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusPanel0 = new QLabel(bar);
    m_statusPanel0->setObjectName(QStringLiteral("StatusBar1Panel0"));
    // The count panel keeps a fixed 100 pixels, while the progress panel stretches over the rest
    // and shortens long texts in the middle.
    m_statusPanel0->setFixedWidth(100);
    m_statusPanel1 = new ElidedLabel(bar);
    m_statusPanel1->setObjectName(QStringLiteral("StatusBar1Panel1"));
    bar->addWidget(m_statusPanel0);
    bar->addWidget(m_statusPanel1, 1);
}
