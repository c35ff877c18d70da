/*
 * Decides for each outgoing payload whether it goes to the installed sink, to the shared engine or
 * nowhere. Records are turned into text by the command table's packers and then join plain
 * payloads in send(). Text and empty frames ask the sink first and look at the connection only
 * without one, while binary data and pictures go straight to the connection check.
 */
#include "QZ_SocketPackageSender.h"

#include "QZ_FrameWriter.h"
#include "QZ_Reachability.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"

#include <QDebug>

namespace {
QZ_SocketPackageSender::Sink &installedSink()
{
    static QZ_SocketPackageSender::Sink sink;
    return sink;
}

// The shared engine when it can carry a frame; otherwise logs what stayed behind.
QZ_SocketEngine *connectedEngine(const QString &what)
{
    QZ_SocketEngine *engine = QZ_SocketEngine::shareQZSocket();
    if (!engine->getSocketConnectable()) {
        qWarning().noquote() << "not connected to the device server -" << what << "not sent";
        return nullptr;
    }
    return engine;
}

bool sendEmptyFrame()
{
    if (const auto &sink = installedSink())
        return sink(QString());
    // Null when not connected; the returned pointer converts to the bool that tells the caller
    // whether the frame was handed over.
    QZ_SocketEngine *engine = connectedEngine(QStringLiteral("empty frame"));
    if (engine)
        engine->socketWriteData(QZ_FrameWriter::frameForPayload({}));
    return engine;
}
} // namespace

bool QZ_SocketPackageSender::send(const QString &payload)
{
    if (payload.isEmpty())
        return false;
    if (const auto &sink = installedSink())
        return sink(payload);
    // Only the text before the first "&" is passed on for the log, so "A&1&2" is reported as "A"
    // and the other fields stay out of it.
    QZ_SocketEngine *engine = connectedEngine(payload.section(QLatin1Char('&'), 0, 0));
    if (engine)
        engine->socketSendPackageStr(payload);
    return engine;
}

bool QZ_SocketPackageSender::sendRecord(const QVariantMap &record)
{
    // The packers come from the shared engine's table even when a sink is installed.
    const QZ_SocketCommandTable &table = QZ_SocketEngine::shareQZSocket()->commandTable();
    const int id = record.value(QZ_SocketKeys::kId).toInt();
    // Checked before the table, so these two ids need no packer.
    if (id == kHeartbeatId || id == kEmptyFrameId)
        return sendEmptyFrame();
    if (const auto selfSending = table.selfSendingPacker(id)) {
        selfSending(record);
        // The packer's call yields no result here, so true does not prove that a frame left.
        return true;
    }
    const auto packer = table.packer(id);
    if (!packer) {
        qWarning() << "no packer for request id" << id << record.value(QZ_SocketKeys::kCmd).toString()
                   << "- nothing sent";
        return false;
    }
    const QString payload = packer(record);
    if (payload.isEmpty()) {
        qWarning() << "packer of request id" << id << "gave no text - nothing sent";
        return false;
    }
    return send(payload);
}

bool QZ_SocketPackageSender::sendBinary(const QByteArray &payload)
{
    QZ_SocketEngine *engine = connectedEngine(QStringLiteral("binary frame"));
    if (engine)
        engine->socketSendBinaryData(payload);
    return engine;
}

bool QZ_SocketPackageSender::uploadImage(const QByteArray &png, const QVariantMap &record)
{
    QZ_SocketEngine *engine = connectedEngine(QStringLiteral("picture"));
    if (engine)
        engine->socketUploadImageData(png, record);
    return engine;
}

bool QZ_SocketPackageSender::sendThroughGate(const QString &payload)
{
    // Tests the network only; send() still checks the connection afterwards.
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
