#pragma once

#include <QString>
#include <QStringList>

// What the program's last command-line argument asks for.
struct CommandLineTarget
{
    enum Kind {
        None,          // no argument
        OperationFile, // a ".tvop" file: load it and search at once
        Folder,        // a folder to set (an existing folder, or a file's folder)
    };
    Kind kind = None;
    QString path; // absolute; for Folder without a trailing separator
};

// Only the last argument counts. A relative path is taken from currentFolder.
CommandLineTarget commandLineTarget(const QStringList &arguments, const QString &currentFolder);
