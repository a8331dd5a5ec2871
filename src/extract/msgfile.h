#pragma once

#include "mapiproperties.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The library's handles are opaque integers (as its own header declares them).
typedef intptr_t libolecf_file_t;

// An Outlook message file (.msg, .oft) read with libolecf: a compound file whose
// properties live in the streams "__substg1.0_IIIITTTT" (id, type) and, for
// fixed-size values, in the table "__properties_version1.0".
class MsgFile final : public MapiPropertySource
{
public:
    explicit MsgFile(const QString &path);
    ~MsgFile() override;
    MsgFile(const MsgFile &) = delete;
    MsgFile &operator=(const MsgFile &) = delete;

    // True when the file is a compound file with a message's property table;
    // false for anything else (a Word file renamed .msg, a broken file).
    bool isMessage() const { return m_file && !m_fixedProperties.isEmpty(); }

    std::optional<MapiValue> property(quint16 id, std::initializer_list<quint16> types) override;

private:
    void readFixedProperties();
    std::optional<QByteArray> readStream(const QByteArray &name);

    libolecf_file_t *m_file = nullptr;
    qint64 m_fileSize = 0;
    QByteArray m_fixedProperties; // the entries of "__properties_version1.0", header dropped
};
