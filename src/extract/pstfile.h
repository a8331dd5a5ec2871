#pragma once

#include "outlookitems.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The library's handles are opaque integers (as its own header declares them).
typedef intptr_t libpff_file_t;

// An Outlook data file (.pst, .ost) read with libpff.
class PstFile
{
public:
    // Throws TarvolinError when the file is no Outlook data file or cannot be opened.
    explicit PstFile(const QString &path, const DecodeContext &context = {});
    ~PstFile();
    PstFile(const PstFile &) = delete;
    PstFile &operator=(const PstFile &) = delete;

    // The store's top folder: the IPM subtree, which Outlook shows as "Top of
    // Personal Folders" (not the unnamed root above it). Throws TarvolinError when
    // it cannot be found or its items cannot be listed. The folder and those it
    // leads to must not outlive this object.
    std::unique_ptr<OutlookFolder> topFolder();

private:
    void close();

    DecodeContext m_context;
    libpff_file_t *m_file = nullptr;
    qint64 m_fileSize = 0;
};
