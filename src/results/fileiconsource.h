#pragma once

#include <QIcon>
#include <QString>

// Gives the small icon of a found file for the result view. The view asks only
// for rows it draws, and the model keeps the answer per record.
class FileIconSource
{
public:
    struct Icon
    {
        QString key; // icons with the same key are the same picture
        QIcon icon;  // null: no icon (the file is gone, or none is known)
    };

    virtual ~FileIconSource() = default;

    // The icon of the file's type from the desktop's icon theme; null when the
    // file does not exist or the theme has no icon for its type.
    virtual Icon iconFor(const QString &path);

    // The two fixed pictures of the view: an open yellow folder, and a blank
    // page with a folded corner (shown on every row while icons are off).
    // Drawn anew on each call: keep the result.
    static QIcon folderImage();
    static QIcon documentImage();
};
