#pragma once

#include "common/localeformats.h"
#include "fileevaluator.h"
#include "filemasks.h"
#include "publishedoptions.h"
#include "recordfiller.h"
#include "searchhost.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <sys/types.h>
#include <vector>

// The recursive walk of a run: each folder takes the newest published options,
// lists its entries in the order the file system returns them, walks
// sub-folders as they come, and lets every file pass the name filter, the size
// limit and the per-file decision. Symlinked folders are walked, except one
// that leads back to a folder already on the current path.
class DirectoryWalker
{
public:
    DirectoryWalker(SearchHost &host, FileEvaluator &evaluator, const PublishedOptions &options,
                    const std::atomic<bool> &stopRequested);

    // Throws TarvolinError when a filename mask of a folder's options is invalid.
    void AddAllFilesInDir(const QString &folder);

    // True when the walk saw the stop request.
    bool interrupted() const { return m_interrupted; }

private:
    // Walks folder, opened as name relative to parentFd (or a path with AT_FDCWD).
    void walk(const QString &folder, int parentFd, const char *nativeName);
    void Eklesekmi(const QString &folder, const QString &name, const QString &fullName, NativeFile file);
    void deliverFilled(bool waitForAll);
    std::shared_ptr<const FileNameFilter> filterFor(const OptionSnapshot &options);

    SearchHost &m_host;
    FileEvaluator &m_evaluator;
    const PublishedOptions &m_options;
    const std::atomic<bool> &m_stopRequested;
    bool m_interrupted = false;
    std::shared_ptr<const FileNameFilter> m_filter;  // the last one compiled
    struct FolderId
    {
        dev_t dev;
        ino_t ino;
    };
    std::vector<FolderId> m_path;  // folders of the current path, for the cycle guard
    FileTimeFormatter m_timeFormatter;
    RecordFiller m_filler;  // fills the records of name-only folders beside the walk
    bool m_fillerUsed = false;
};
