/*
 * Writes and reads the packet header by hand and renders it as text. Packing reserves a length
 * slot, writes the fields in tag order, then goes back to fill the slot; unpacking checks that
 * length before it reads a field. The buffer is a parameter of the shared packing step, so
 * UniPacket can send its encoded attributes in place of the stored bytes.
 */
#include "RequestPacket.h"

#include "JceWire.h"

#include <QDateTime>
#include <QStringList>

namespace {
// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr qint64 referenceDateSeconds = 978307200;

// The required flag is what lets the result be dereferenced without a test. Callers narrow the
// qint64 to the field's own width.
qint64 requiredInteger(JceInputStream &stream, int tag)
{
    const std::optional<JceNumber> n = stream.readNumber(tag, true);
    if (!n->isInteger())
        throw WupSerializableException(QStringLiteral("header field %1 is not an integer").arg(tag));
    return n->integer;
}

// QMap iterates in key order, so equal maps give equal text: a=1 and b=2 give {a=1, b=2}, an empty
// map gives {}.
QString textOf(const QMap<QString, QString> &map)
{
    QStringList entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries << it.key() + QLatin1Char('=') + it.value();
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}
} // namespace

// A Unix time of 978307260 gives the id 60; setIRequestId or unpack replaces it.
RequestPacket::RequestPacket()
    : m_iRequestId(qint32(QDateTime::currentSecsSinceEpoch() - referenceDateSeconds))
{
}

void RequestPacket::pack(JceOutputStream &stream) const
{
    packWithBuffer(stream, m_sBuffer);
}

void RequestPacket::packWithBuffer(JceOutputStream &stream, const QByteArray &buffer) const
{
    const qint32 start = stream.cursor();
    // Holds the place of the length, which is known only once the last field is written.
    stream.writeInt4(0);
    stream.writeInt(m_iVersion, 1);
    stream.writeInt(m_cPacketType, 2);
    stream.writeInt(m_iMessageType, 3);
    stream.writeInt(m_iRequestId, 4);
    stream.writeString(m_sServantName, 5);
    stream.writeString(m_sFuncName, 6);
    stream.writeData(buffer, 7);
    stream.writeInt(m_iTimeout, 8);
    stream.writeDictionary(m_context, 9);
    stream.writeDictionary(m_status, 10);
    // Measured from start, so the four length bytes count too: 60 bytes of fields give 64,
    // wherever in the stream the packet begins.
    stream.overwriteInt4At(start, stream.cursor() - start);
}

void RequestPacket::unpack(JceInputStream &stream)
{
    const qint32 size = stream.readPrefixInt4();
    // The stream must hold exactly one packet; a cut or trailing bytes make the two sizes differ.
    if (size != stream.streamSize())
        throw WupSerializableException(QStringLiteral("stream.streamSize == size"));
    m_iVersion = qint16(requiredInteger(stream, 1));
    m_cPacketType = qint16(requiredInteger(stream, 2));
    m_iMessageType = qint32(requiredInteger(stream, 3));
    m_iRequestId = qint32(requiredInteger(stream, 4));
    m_sServantName = *stream.readString(5, true);
    m_sFuncName = *stream.readString(6, true);
    m_sBuffer = stream.readData(7, true).value_or(QByteArray());
    m_iTimeout = qint32(requiredInteger(stream, 8));
    m_context = *stream.readDictionary<QString, QString>(9, true);
    m_status = *stream.readDictionary<QString, QString>(10, true);
}

QString RequestPacket::headerLines() const
{
    return QStringLiteral("version: %1\npacket-type: %2\nmessage-type: %3\nrequest-id: %4\nservant-name: %5\n"
                          "func-name: %6\nbuffer: %7\ntimeout: %8\ncontext: %9\nstatus: %10\n")
        .arg(m_iVersion)
        .arg(m_cPacketType)
        .arg(m_iMessageType)
        .arg(m_iRequestId)
        .arg(m_sServantName, m_sFuncName, QString::fromLatin1(m_sBuffer.toHex(' ')))
        .arg(m_iTimeout)
        .arg(textOf(m_context), textOf(m_status));
}

QString RequestPacket::description() const
{
    return QStringLiteral("--------------- RequestPacket ---------------\n") + headerLines();
}
