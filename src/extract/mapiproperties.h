#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <initializer_list>
#include <optional>

// MAPI property types and the property ids an Outlook message is read by.
namespace mapi {
constexpr quint16 typeInteger32 = 0x0003;
constexpr quint16 typeString8 = 0x001E; // 8-bit, in the message's code page
constexpr quint16 typeUnicode = 0x001F; // UTF-16 little-endian
constexpr quint16 typeBinary = 0x0102;

constexpr quint16 subject = 0x0037;
constexpr quint16 senderName = 0x0C1A;
constexpr quint16 senderEmailAddress = 0x0C1F;
constexpr quint16 displayBcc = 0x0E02;
constexpr quint16 displayCc = 0x0E03;
constexpr quint16 displayTo = 0x0E04;
constexpr quint16 body = 0x1000;
constexpr quint16 rtfCompressed = 0x1009;
constexpr quint16 bodyHtml = 0x1013;
constexpr quint16 internetCodePage = 0x3FDE;
constexpr quint16 messageCodePage = 0x3FFD;
} // namespace mapi

struct MapiValue
{
    quint16 type = 0;
    QByteArray data; // as stored: little-endian numbers, strings with their terminator if any
};

// The properties of one message, wherever they are stored (a .msg file, an
// item of a .pst file).
class MapiPropertySource
{
public:
    virtual ~MapiPropertySource() = default;

    // The value of property id when the message holds it in one of types;
    // nullopt when it does not, or when the value cannot be read.
    virtual std::optional<MapiValue> property(quint16 id, std::initializer_list<quint16> types) = 0;
};
