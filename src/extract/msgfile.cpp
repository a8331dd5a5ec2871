#include "msgfile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <libolecf.h>

namespace {

// The property table of a top-level message: a 32-byte header, then 16-byte
// entries (type, id, flags, value).
constexpr int tableHeaderSize = 32;
constexpr int tableEntrySize = 16;
// No message has this many fixed-size properties; a longer table is not read.
constexpr qint64 tableSizeLimit = 1024 * 1024;

struct OleItem
{
    libolecf_item_t *item = nullptr;
    ~OleItem()
    {
        if (item)
            libolecf_item_free(&item, nullptr);
    }
};

// Checked before libolecf sees the file: a compound file header whose sector
// counts (allocation table, mini table, extension sectors) could not fit in the
// file makes the library allocate and fill tables for all of them (a 12 KB file
// claiming 50 million sectors).
bool plausibleHeader(const QString &path, qint64 fileSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(512);
    if (header.size() < 512 || !header.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return false;
    const quint16 sectorShift = qFromLittleEndian<quint16>(header.constData() + 0x1E);
    if (sectorShift != 9 && sectorShift != 12)
        return false;
    const qint64 sectors = fileSize >> sectorShift;
    for (const int countAt : {0x2C, 0x40, 0x48}) // FAT, mini FAT, DIFAT sector counts
        if (qint64(qFromLittleEndian<quint32>(header.constData() + countAt)) > sectors)
            return false;
    return true;
}

} // namespace

MsgFile::MsgFile(const QString &path)
{
    m_fileSize = QFileInfo(path).size();
    if (!plausibleHeader(path, m_fileSize) || libolecf_file_initialize(&m_file, nullptr) != 1)
        return;
    if (libolecf_file_open(m_file, QFile::encodeName(path).constData(), LIBOLECF_OPEN_READ,
                           nullptr) != 1) {
        libolecf_file_free(&m_file, nullptr);
        m_file = nullptr;
        return;
    }
    readFixedProperties();
}

MsgFile::~MsgFile()
{
    if (m_file) {
        libolecf_file_close(m_file, nullptr);
        libolecf_file_free(&m_file, nullptr);
    }
}

void MsgFile::readFixedProperties()
{
    const std::optional<QByteArray> table = readStream("__properties_version1.0");
    if (table && table->size() >= tableHeaderSize && table->size() <= tableSizeLimit)
        m_fixedProperties = table->mid(tableHeaderSize);
}

// The stream's bytes, or nullopt when there is no such stream or it cannot be
// read. A stream is never larger than the file that holds it: a size above that
// comes from a broken directory and is not believed.
std::optional<QByteArray> MsgFile::readStream(const QByteArray &name)
{
    if (!m_file)
        return std::nullopt;
    OleItem stream;
    if (libolecf_file_get_item_by_utf8_path(m_file,
                                            reinterpret_cast<const uint8_t *>(name.constData()),
                                            size_t(name.size()), &stream.item, nullptr) != 1)
        return std::nullopt;
    uint32_t size = 0;
    if (libolecf_item_get_size(stream.item, &size, nullptr) != 1 || qint64(size) > m_fileSize)
        return std::nullopt;
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    if (size == 0)
        return data;
    if (libolecf_stream_read_buffer(stream.item, reinterpret_cast<uint8_t *>(data.data()), size,
                                    nullptr) != ssize_t(size))
        return std::nullopt;
    return data;
}

std::optional<MapiValue> MsgFile::property(quint16 id, std::initializer_list<quint16> types)
{
    for (const quint16 type : types) {
        if (type == mapi::typeInteger32) {
            const char *entries = m_fixedProperties.constData();
            for (qsizetype at = 0; at + tableEntrySize <= m_fixedProperties.size();
                 at += tableEntrySize)
                if (qFromLittleEndian<quint16>(entries + at) == type &&
                    qFromLittleEndian<quint16>(entries + at + 2) == id)
                    return MapiValue{type, QByteArray(entries + at + 8, 4)};
            continue;
        }
        const QByteArray name = "__substg1.0_" +
                                QByteArray::number(id, 16).rightJustified(4, '0').toUpper() +
                                QByteArray::number(type, 16).rightJustified(4, '0').toUpper();
        if (std::optional<QByteArray> data = readStream(name))
            return MapiValue{type, std::move(*data)};
    }
    return std::nullopt;
}
