#include "pstfile.h"

#include "common/tarvolinerror.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <utility>

#include <libpff.h>

namespace {

constexpr quint16 ipmSubtreeEntryId = 0x35E0; // PR_IPM_SUBTREE_ENTRYID of the message store
constexpr int entryIdSize = 24;               // flags, provider id, node id

QString damaged(const char *what)
{
    return QStringLiteral("The Outlook data file cannot be read: %1; it may be damaged or "
                          "truncated.")
        .arg(QLatin1String(what));
}

// Owners of the library's objects, each freed on every way out.
struct Item
{
    libpff_item_t *p = nullptr;
    ~Item()
    {
        if (p)
            libpff_item_free(&p, nullptr);
    }
};

struct RecordSet
{
    libpff_record_set_t *p = nullptr;
    ~RecordSet()
    {
        if (p)
            libpff_record_set_free(&p, nullptr);
    }
};

struct RecordEntry
{
    libpff_record_entry_t *p = nullptr;
    ~RecordEntry()
    {
        if (p)
            libpff_record_entry_free(&p, nullptr);
    }
};

// The properties of one item: its first record set.
class ItemProperties final : public MapiPropertySource
{
public:
    ItemProperties(libpff_record_set_t *set, qint64 fileSize) : m_set(set), m_fileSize(fileSize) {}

    std::optional<MapiValue> property(quint16 id, std::initializer_list<quint16> types) override
    {
        RecordEntry entry;
        if (libpff_record_set_get_entry_by_type(
                m_set, id, 0, &entry.p, LIBPFF_ENTRY_VALUE_FLAG_MATCH_ANY_VALUE_TYPE, nullptr) != 1)
            return std::nullopt;
        uint32_t type = 0;
        if (libpff_record_entry_get_value_type(entry.p, &type, nullptr) != 1 ||
            std::find(types.begin(), types.end(), type) == types.end())
            return std::nullopt;
        size_t size = 0;
        // A value is never larger than the file that holds it.
        if (libpff_record_entry_get_data_size(entry.p, &size, nullptr) != 1 ||
            qint64(size) > m_fileSize)
            return std::nullopt;
        QByteArray data(qsizetype(size), Qt::Uninitialized);
        if (size > 0 && libpff_record_entry_get_data(
                            entry.p, reinterpret_cast<uint8_t *>(data.data()), size, nullptr) != 1)
            return std::nullopt;
        return MapiValue{quint16(type), std::move(data)};
    }

private:
    libpff_record_set_t *m_set;
    qint64 m_fileSize;
};

// Folders beyond this many sub-folders of one folder are not looked at.
constexpr int subFolderLimit = 10000;

// The folder's name in UTF-8, without its terminating NUL; empty when unreadable.
QByteArray folderName(libpff_item_t *folder)
{
    size_t size = 0;
    if (libpff_folder_get_utf8_name_size(folder, &size, nullptr) != 1 || size == 0 || size > 4096)
        return {};
    QByteArray name(qsizetype(size), '\0');
    if (libpff_folder_get_utf8_name(folder, reinterpret_cast<uint8_t *>(name.data()), size,
                                    nullptr) != 1)
        return {};
    return QByteArray(name.constData()); // up to the NUL
}

QString damagedFolder()
{
    return damaged("the items of a folder cannot be listed");
}

// A folder item of the file.
class PstFolder final : public OutlookFolder
{
public:
    // Takes over folder; throws TarvolinError when its items cannot be counted.
    PstFolder(libpff_item_t *folder, qint64 fileSize, const DecodeContext &context)
        : m_fileSize(fileSize), m_context(context)
    {
        m_folder.p = folder;
        if (libpff_folder_get_number_of_sub_messages(m_folder.p, &m_itemCount, nullptr) != 1 ||
            m_itemCount < 0)
            throw TarvolinError(damagedFolder());
    }

    // Looked up by walking the sub-folders: libpff's own lookup by name
    // (libpff_folder_get_sub_folder_by_utf8_name, version 20180714) fails with
    // "record entry value already set" on the sample data file.
    std::unique_ptr<OutlookFolder> subFolder(const QString &name) override
    {
        int count = 0;
        if (libpff_folder_get_number_of_sub_folders(m_folder.p, &count, nullptr) != 1)
            return nullptr;
        const QByteArray wanted = name.toUtf8();
        for (int i = 0; i < std::min(count, subFolderLimit); ++i) {
            Item sub;
            if (libpff_folder_get_sub_folder(m_folder.p, i, &sub.p, nullptr) == 1 &&
                folderName(sub.p) == wanted)
                return std::make_unique<PstFolder>(std::exchange(sub.p, nullptr), m_fileSize,
                                                   m_context);
        }
        return nullptr;
    }

    int itemCount() const override { return m_itemCount; }

    std::optional<OutlookMessage> item(int index) override
    {
        Item message;
        RecordSet set;
        if (libpff_folder_get_sub_message(m_folder.p, index, &message.p, nullptr) != 1 ||
            libpff_item_get_record_set_by_index(message.p, 0, &set.p, nullptr) != 1)
            return std::nullopt;
        try {
            ItemProperties properties(set.p, m_fileSize);
            return readOutlookMessage(properties, m_context);
        } catch (const std::exception &) {
            return std::nullopt; // a broken item adds nothing
        }
    }

private:
    Item m_folder;
    qint64 m_fileSize;
    const DecodeContext &m_context;
    int m_itemCount = 0;
};

} // namespace

PstFile::PstFile(const QString &path, const DecodeContext &context) : m_context(context)
{
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        throw TarvolinError(probe.errorString()); // missing, unreadable: the system's word
    probe.close();
    const QByteArray name = QFile::encodeName(path);
    m_fileSize = QFileInfo(path).size();
    if (libpff_check_file_signature(name.constData(), nullptr) != 1)
        throw TarvolinError(QStringLiteral("The file is not an Outlook data file (PST or OST)."));
    if (libpff_file_initialize(&m_file, nullptr) != 1 ||
        libpff_file_open(m_file, name.constData(), LIBPFF_OPEN_READ, nullptr) != 1) {
        close();
        throw TarvolinError(damaged("its header and indexes cannot be opened"));
    }
}

PstFile::~PstFile()
{
    close();
}

void PstFile::close()
{
    if (m_file) {
        libpff_file_close(m_file, nullptr); // fails harmlessly when the file never opened
        libpff_file_free(&m_file, nullptr);
    }
}

// The top folder is named by the message store's IPM subtree entry id, whose
// last four bytes are the folder's node id.
std::unique_ptr<OutlookFolder> PstFile::topFolder()
{
    Item store;
    RecordSet set;
    if (libpff_file_get_message_store(m_file, &store.p, nullptr) != 1 ||
        libpff_item_get_record_set_by_index(store.p, 0, &set.p, nullptr) != 1)
        throw TarvolinError(damaged("it has no message store"));
    const std::optional<MapiValue> entryId =
        ItemProperties(set.p, m_fileSize).property(ipmSubtreeEntryId, {mapi::typeBinary});
    if (!entryId || entryId->data.size() < entryIdSize)
        throw TarvolinError(damaged("its top folder is not named"));
    Item top;
    uint8_t type = 0;
    if (libpff_file_get_item_by_identifier(
            m_file, qFromLittleEndian<quint32>(entryId->data.constData() + entryIdSize - 4), &top.p,
            nullptr) != 1 ||
        libpff_item_get_type(top.p, &type, nullptr) != 1 || type != LIBPFF_ITEM_TYPE_FOLDER)
        throw TarvolinError(damaged("its top folder cannot be found"));
    return std::make_unique<PstFolder>(std::exchange(top.p, nullptr), m_fileSize, m_context);
}
