#include "compressedrtf.h"

#include <QtEndian>

#include <array>
#include <cstring>

// Written here rather than taken from a library: Debian ships no maintained one
// (libytnef has a decompressor, but with a record of memory faults on broken input),
// and the format is small enough to check every bound in a few lines.

namespace {

constexpr quint32 compressedMagic = 0x75465A4C;   // "LZFu"
constexpr quint32 uncompressedMagic = 0x414C454D; // "MELA"
constexpr int headerSize = 16;
constexpr int dictionarySize = 4096;
// A control byte and its eight two-byte references (17 bytes) give at most
// 8 * 17 bytes: the output is never more than eight times the input.
constexpr qint64 maxExpansion = 8;
constexpr qint64 maxRawSize = 256 * 1024 * 1024;

constexpr char preloadedDictionary[] =
    "{\\rtf1\\ansi\\mac\\deff0\\deftab720{\\fonttbl;}{\\f0\\fnil \\froman \\fswiss \\fmodern "
    "\\fscript \\fdecor MS Sans SerifSymbolArialTimes New RomanCourier{\\colortbl\\red0\\green0"
    "\\blue0\r\n\\par \\pard\\plain\\f0\\fs20\\b\\i\\u\\tab\\tx";
constexpr int preloadedSize = sizeof preloadedDictionary - 1;
static_assert(preloadedSize == 207);

// CRC-32 with the reflected polynomial, started at 0 and not inverted at the end.
quint32 crc32(const char *data, qsizetype size)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
    return crc;
}

} // namespace

std::optional<QByteArray> decompressRtf(const QByteArray &data)
{
    if (data.size() < headerSize)
        return std::nullopt;
    const quint32 compressedSize =
        qFromLittleEndian<quint32>(data.constData()); // counts the bytes after itself
    const quint32 rawSize = qFromLittleEndian<quint32>(data.constData() + 4);
    const quint32 magic = qFromLittleEndian<quint32>(data.constData() + 8);
    const quint32 crc = qFromLittleEndian<quint32>(data.constData() + 12);
    if (compressedSize < headerSize - 4 || qint64(compressedSize) + 4 > data.size())
        return std::nullopt;
    const char *in = data.constData() + headerSize;
    const qsizetype inSize = qsizetype(compressedSize) + 4 - headerSize;

    if (magic == uncompressedMagic) {
        if (rawSize > quint32(inSize))
            return std::nullopt;
        return QByteArray(in, qsizetype(rawSize));
    }
    if (magic != compressedMagic || crc32(in, inSize) != crc)
        return std::nullopt;
    if (qint64(rawSize) > maxRawSize || qint64(rawSize) > maxExpansion * (inSize + 1))
        return std::nullopt;

    std::array<char, dictionarySize> dictionary{};
    std::memcpy(dictionary.data(), preloadedDictionary, preloadedSize);
    int writePos = preloadedSize;
    QByteArray out;
    out.reserve(qsizetype(rawSize));
    qsizetype pos = 0;
    while (pos < inSize) {
        const unsigned control = static_cast<unsigned char>(in[pos++]);
        for (int bit = 0; bit < 8; ++bit) {
            if (out.size() >= qsizetype(rawSize))
                return out;
            if ((control >> bit & 1) == 0) {
                if (pos >= inSize)
                    return std::nullopt;
                const char c = in[pos++];
                out.append(c);
                dictionary[writePos] = c;
                writePos = (writePos + 1) % dictionarySize;
                continue;
            }
            if (pos + 2 > inSize)
                return std::nullopt;
            const unsigned reference = unsigned(static_cast<unsigned char>(in[pos])) << 8 |
                                       static_cast<unsigned char>(in[pos + 1]);
            pos += 2;
            int offset = int(reference >> 4);
            const int length = int(reference & 0xF) + 2;
            if (offset == writePos)
                return out; // the end marker
            for (int i = 0; i < length && out.size() < qsizetype(rawSize); ++i) {
                const char c = dictionary[offset];
                out.append(c);
                dictionary[writePos] = c;
                offset = (offset + 1) % dictionarySize;
                writePos = (writePos + 1) % dictionarySize;
            }
        }
    }
    return out;
}
