#include "QZ_SocketWatchDo.h"

#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"

#include <QDebug>

namespace {
QString onOff(bool on)
{
    return on ? QStringLiteral("kq") : QStringLiteral("gb");
}

QString levelWord(int level)
{
    switch (level) {
    case 4:
        return QStringLiteral("four");
    case 3:
        return QStringLiteral("three");
    case 2:
        return QStringLiteral("two");
    default:
        return QStringLiteral("one");
    }
}
} // namespace

void QZ_SocketWatchDo::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerCommand(kWatchCommandWord, &decodeWatchDoResponse, &applyWatchDoResponse);
}

bool QZ_SocketWatchDo::sendLine(int requestId, const QString &imei, const QString &watchCommand)
{
    // The imei travels bare between "&" and "*": anything but digits could shift the watch's fields.
    if (!QZ_SocketCommandSupport::isImei(imei)) {
        qWarning() << "watch command" << requestId << "not sent: the imei is missing or not an imei";
        return false;
    }
    const QString line = QStringLiteral("CMD&%1&%2&vq*%3*%2*").arg(QString::number(requestId), imei, watchCommand);
    return QZ_SocketPackageSender::send(line);
}

bool QZ_SocketWatchDo::packageWatchDo_Loc(const QString &imei)
{
    return sendLine(kLocateId, imei, QStringLiteral("cxwz"));
}

bool QZ_SocketWatchDo::packageWatchDo_DialWithMobile(const QString &imei, const QString &mobile)
{
    if (!QZ_SocketCommandSupport::isPhoneNumber(mobile)) {
        qWarning() << "call-back not sent: the number is missing or not a phone number";
        return false;
    }
    return sendLine(kDialId, imei, QStringLiteral("dhjt*%1*1").arg(mobile));
}

bool QZ_SocketWatchDo::packageWatchDo_SetBeltSwithWithImei(bool on, const QString &imei)
{
    return sendLine(kBeltId, imei, QStringLiteral("bdjc*") + onOff(on));
}

bool QZ_SocketWatchDo::packageWatchDo_SetCillSwithWithImei(bool on, const QString &imei)
{
    return sendLine(kCollisionId, imei, QStringLiteral("pzjc*") + onOff(on));
}

bool QZ_SocketWatchDo::packageWatchDo_SetContineLocSwithWithImei(bool on, const QString &imei)
{
    return sendLine(kContinuousLocId, imei, QStringLiteral("wzgz*") + onOff(on));
}

bool QZ_SocketWatchDo::packageWatchDo_SetCillLevelWithImei(int level, const QString &imei)
{
    return sendLine(kCollisionLevelId, imei, QStringLiteral("pzjc*dj*") + levelWord(level));
}

bool QZ_SocketWatchDo::packageWatchDo_SetContineLocSwithWithImeiNeedAlert(bool on, const QString &imei, bool alert)
{
    if (alert)
        return packageWatchDo_SetContineLocSwithWithImei(on, imei);
    return sendLine(kSilentSwitchId, imei, QStringLiteral("wzgz*") + onOff(on));
}

bool QZ_SocketWatchDo::packageWatchDo_SetCillSwithWithImeiNeedAlert(bool on, const QString &imei, bool alert)
{
    if (alert)
        return packageWatchDo_SetCillSwithWithImei(on, imei);
    return sendLine(kSilentSwitchId, imei, QStringLiteral("pzjc*") + onOff(on));
}

bool QZ_SocketWatchDo::packageWatchDo_UploadStep(const QString &imei)
{
    return sendLine(kUploadStepId, imei, QStringLiteral("upjb*up"));
}

bool QZ_SocketWatchDo::packageWatchDo_Capture(const QString &imei)
{
    return sendLine(kCaptureId, imei, QStringLiteral("updi*up"));
}

QZ_SocketDecoded QZ_SocketWatchDo::decodeWatchDoResponse(const QString &payload)
{
    // ACM&<status>&<request id>&<imei or message>[&...]
    const QStringList parts = QZ_SocketObject::splitPayload(payload, 5);
    if (parts.size() < 2 || parts[1].isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    const QString &status = parts[1];
    // A reply that names no request is published under the empty frame's id.
    constexpr int noRequest = QZ_SocketPackageSender::kEmptyFrameId;
    const int id = parts.size() >= 3 ? QZ_SocketCommandSupport::intValue(parts[2]).value_or(noRequest) : noRequest;

    QVariantMap para{{QZ_SocketKeys::kStatus, status}};
    QString alert;
    if (status == QZ_SocketKeys::kStatusOk) {
        para.insert(QZ_SocketKeys::kImei, parts.size() >= 5 ? parts[3] : QString());
    } else if (parts.size() >= 4) {
        // The message is the whole rest: it may itself hold "&".
        const QString message = QZ_SocketObject::splitPayload(payload, 4).at(3);
        para.insert(QZ_SocketKeys::kMsg, message);
        if (id != kLocateId && id != kSilentSwitchId && id != kUploadStepId)
            alert = message;
    }
    // The step upload is answered quietly: its record is not posted.
    QVariantMap record = id == kUploadStepId ? QVariantMap{{QZ_SocketKeys::kPara, para}}
                                             : QZ_SocketReply::record(kWatchCommandWord, id, para);
    return QZ_SocketDecoded::of(alert.isNull() ? record : QZ_SocketReply::withAlert(record, alert));
}

bool QZ_SocketWatchDo::applyWatchDoResponse(const QVariantMap &record)
{
    QZ_SocketReply::post(record);
    return kWatchCommandWord.succeeded(record);
}

bool QZ_SocketWatchDo::parseWatchDoResponse(const QString &payload)
{
    return decodeThenApply(payload, &decodeWatchDoResponse, &applyWatchDoResponse);
}
