#pragma once

#include "JceObject.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// The WUP request header: ten required fields at tags 1..10, written and read by hand after a
// 4-byte big-endian length that counts the whole packet.
class RequestPacket : public JceObject {
public:
    // iRequestId: whole seconds since 2001-01-01 00:00:00 UTC.
    RequestPacket();

    qint16 iVersion() const { return m_iVersion; }
    void setIVersion(qint16 value) { m_iVersion = value; }
    qint16 cPacketType() const { return m_cPacketType; }
    void setCPacketType(qint16 value) { m_cPacketType = value; }
    qint32 iMessageType() const { return m_iMessageType; }
    void setIMessageType(qint32 value) { m_iMessageType = value; }
    qint32 iRequestId() const { return m_iRequestId; }
    void setIRequestId(qint32 value) { m_iRequestId = value; }
    const QString &sServantName() const { return m_sServantName; }
    void setSServantName(const QString &value) { m_sServantName = value; }
    const QString &sFuncName() const { return m_sFuncName; }
    void setSFuncName(const QString &value) { m_sFuncName = value; }
    const QByteArray &sBuffer() const { return m_sBuffer; }
    void setSBuffer(const QByteArray &value) { m_sBuffer = value; }
    qint32 iTimeout() const { return m_iTimeout; }
    void setITimeout(qint32 value) { m_iTimeout = value; }
    const QMap<QString, QString> &context() const { return m_context; }
    void setContext(const QMap<QString, QString> &value) { m_context = value; }
    const QMap<QString, QString> &status() const { return m_status; }
    void setStatus(const QMap<QString, QString> &value) { m_status = value; }

    void pack(JceOutputStream &stream) const override;
    void unpack(JceInputStream &stream) override;
    QString description() const override;

protected:
    // The length prefix and the ten fields, with the given bytes as the buffer field.
    void packWithBuffer(JceOutputStream &stream, const QByteArray &buffer) const;
    QString headerLines() const;

private:
    qint16 m_iVersion = 2;
    qint16 m_cPacketType = 0;
    qint32 m_iMessageType = 0;
    qint32 m_iRequestId = 0;
    QString m_sServantName;
    QString m_sFuncName;
    QByteArray m_sBuffer;
    qint32 m_iTimeout = 0;
    QMap<QString, QString> m_context;
    QMap<QString, QString> m_status;
};
