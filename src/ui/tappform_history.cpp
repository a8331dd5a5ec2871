// The main window: the folder browser and the directory history menu.

#include "tappform.h"

#include "app/directoryhistory.h"
#include "elidedlabel.h"
#include "results/fileiconsource.h"
#include "tappformtext.h"
#include "windowsearchhost.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

using namespace tappform;

void TAppForm::BitBtn1Click()
{
    QFileDialog dialog(this, QStringLiteral("Select folder:"), m_request.folder);
    dialog.setObjectName(QStringLiteral("FolderBrowser"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Select"));
    // The current folder is the initial name too, so that "Select" at once
    // keeps it; Qt shows it chosen in its parent folder.
    if (QFileInfo(m_request.folder).isDir())
        dialog.selectFile(m_request.folder);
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
