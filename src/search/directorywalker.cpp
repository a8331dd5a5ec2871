#include "directorywalker.h"

#include "common/paths.h"
#include "common/runstopped.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

namespace {

// Closes the folder listing on every way out of a folder.
struct DirCloser
{
    DIR *dir;
    ~DirCloser() { closedir(dir); }
};

// Keeps the folder on the current path while it is walked.
template <typename Stack>
struct PathEntry
{
    Stack &stack;
    ~PathEntry() { stack.pop_back(); }
};

enum class EntryKind { Folder, File, Other };

EntryKind kindOf(unsigned char type, NativeFile file)
{
    switch (type) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_REG:
        return EntryKind::File;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat st;
        if (::fstatat(file.dirFd, file.name, &st, 0) != 0)
            return type == DT_LNK ? EntryKind::File : EntryKind::Other;  // a dangling link is a name too
        if (S_ISDIR(st.st_mode))
            return EntryKind::Folder;
        return S_ISREG(st.st_mode) ? EntryKind::File : EntryKind::Other;
    }
    default:  // FIFOs, sockets and devices are not files to search
        return EntryKind::Other;
    }
}

}  // namespace

DirectoryWalker::DirectoryWalker(SearchHost &host, FileEvaluator &evaluator,
                                 const PublishedOptions &options,
                                 const std::atomic<bool> &stopRequested)
    : m_host(host), m_evaluator(evaluator), m_options(options), m_stopRequested(stopRequested)
{
}

void DirectoryWalker::AddAllFilesInDir(const QString &folder)
{
    try {
        walk(folder, AT_FDCWD, QFile::encodeName(folder).constData());
    } catch (...) {
        deliverFilled(true);  // what was found before the error stays found
        throw;
    }
    deliverFilled(true);
}

void DirectoryWalker::deliverFilled(bool waitForAll)
{
    if (!m_fillerUsed)
        return;
    m_filler.flush(waitForAll);
    m_filler.drain([this](TMyRecord &&record) { m_host.recordFound(std::move(record)); }, waitForAll);
}

std::shared_ptr<const FileNameFilter> DirectoryWalker::filterFor(const OptionSnapshot &options)
{
    if (!m_filter || m_filter->text() != options.EditFileText ||
        m_filter->substringMode() != options.casesensitivefile)
        m_filter = std::make_shared<const FileNameFilter>(options.EditFileText, options.casesensitivefile);
    return m_filter;
}

void DirectoryWalker::walk(const QString &folder, int parentFd, const char *nativeName)
{
    // The folder keeps the options it starts with; a change published while it
    // is listed applies from the next folder entered.
    const std::shared_ptr<const LiveOptions> live = m_options.current();
    const OptionSnapshot &options = live->folder;
    m_host.folderEntered(folder);
    // Checks every mask of the filter before the folder's first name.
    const std::shared_ptr<const FileNameFilter> filterHolder = filterFor(options);
    const FileNameFilter &filter = *filterHolder;

    const int fd = ::openat(parentFd, nativeName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return;  // a folder that cannot be listed is skipped silently
    }
    DirCloser closer{dir};
    struct stat self;
    if (fstat(fd, &self) == 0) {
        for (const FolderId &id : m_path)
            if (id.dev == self.st_dev && id.ino == self.st_ino)
                return;  // a link back into the current path
        m_path.push_back({self.st_dev, self.st_ino});
    } else {
        m_path.push_back({0, 0});
    }
    PathEntry<std::vector<FolderId>> onPath{m_path};

    const QString folderWithSeparator = paths::includeTrailingSeparator(folder);
    const bool searchesText = !options.EditText.isEmpty();
    // Without any text to look for, no file is read: records are filled beside the walk.
    const bool namesOnly = !searchesText && options.EditIgnore.isEmpty();
    std::shared_ptr<FolderHandle> folderHandle;
    deliverFilled(false);
    while (true) {
        if (m_stopRequested.load(std::memory_order_relaxed)) {
            m_interrupted = true;
            m_host.interrupted();
            break;
        }
        const dirent *entry = readdir(dir);
        if (!entry)
            break;  // the end, or a listing that failed midway
        const char *rawName = entry->d_name;
        if (rawName[0] == '.' && (rawName[1] == 0 || (rawName[1] == '.' && rawName[2] == 0)))
            continue;
        const NativeFile file{fd, rawName};
        const EntryKind kind = kindOf(entry->d_type, file);
        if (kind == EntryKind::Folder) {
            if (options.CheckBoxIncludeSubfolders)
                walk(folderWithSeparator + QFile::decodeName(rawName), fd, rawName);
            continue;
        }
        if (kind != EntryKind::File)
            continue;
        // Under "*" no name needs decoding here; the filler decodes the names
        // of name-only folders beside the walk.
        QString name;
        if (!filter.matchesEverything()) {
            name = QFile::decodeName(rawName);
            if (!filter.matches(name))
                continue;
        }
        if (options.EditIgnoreSizeInt64 > 0) {
            struct stat st;
            if (::fstatat(fd, rawName, &st, 0) == 0 && qint64(st.st_size) > options.EditIgnoreSizeInt64)
                continue;
        }
        if (namesOnly) {
            if (!folderHandle)
                folderHandle = std::make_shared<FolderHandle>(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC),
                                                              folderWithSeparator);
            if (folderHandle->fd() >= 0) {
                m_filler.add(folderHandle, rawName, name);
                m_fillerUsed = true;
                continue;
            }
        }
        if (name.isNull())
            name = QFile::decodeName(rawName);
        const QString fullName = folderWithSeparator + name;
        if (searchesText)
            m_host.searchingFile(fullName);
        bool listed = false;
        try {
            listed = m_evaluator.isListed(options, fullName, file);
        } catch (const RunStopped &) {
            m_interrupted = true;
            m_host.interrupted();
            break;
        }
        if (listed)
            Eklesekmi(folder, name, fullName, file);
    }
}

void DirectoryWalker::Eklesekmi(const QString &folder, const QString &name, const QString &fullName,
                                NativeFile file)
{
    Q_UNUSED(folder);
    deliverFilled(true);  // records of earlier name-only folders come first
    m_host.recordFound(makeRecord(name, fullName, file, m_timeFormatter));
}
