#include "QZ_SocketPackageSender.h"

#include "QZ_Reachability.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"

#include <QDebug>

namespace {
QZ_SocketPackageSender::Sink &installedSink()
{
    static QZ_SocketPackageSender::Sink sink;
    return sink;
}
} // namespace

bool QZ_SocketPackageSender::send(const QString &payload)
{
    if (payload.isEmpty())
        return false;
    if (const auto &sink = installedSink())
        return sink(payload);
    QZ_SocketEngine *engine = QZ_SocketEngine::shareQZSocket();
    if (!engine->getSocketConnectable()) {
        qWarning() << "not connected to the device server - request not sent:" << payload.section(QLatin1Char('&'), 0, 0);
        return false;
    }
    engine->socketSendPackageStr(payload);
    return true;
}

bool QZ_SocketPackageSender::sendRecord(const QVariantMap &record)
{
    const QZ_SocketCommandTable &table = QZ_SocketEngine::shareQZSocket()->commandTable();
    const int id = record.value(QStringLiteral("id")).toInt();
    if (const auto selfSending = table.selfSendingPacker(id)) {
        selfSending(record);
        return true;
    }
    const auto packer = table.packer(id);
    if (!packer) {
        qWarning() << "no packer for request id" << id << "- nothing sent";
        return false;
    }
    return send(packer(record));
}

bool QZ_SocketPackageSender::sendThroughGate(const QString &payload)
{
    if (!QZ_Reachability::shared()->isReachable()) {
        QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true); // shows the toast
        return false;
    }
    return send(payload);
}

void QZ_SocketPackageSender::setSink(Sink sink)
{
    installedSink() = std::move(sink);
}
