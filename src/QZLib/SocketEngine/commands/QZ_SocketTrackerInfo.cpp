/*
 * Asks for a watch's details and applies the reply to the shared device data, and reacts to the
 * SIM-change and shut-down pushes. Each word has a decoder that turns the payload into a small
 * record and an applier that acts on it. The two agree on a convention: a payload too short to
 * read is a failure, while a readable one that calls for no action becomes an empty record, which
 * the applier must recognise and ignore. Unlike a plain reply, nothing here is posted under its
 * word; the effects are cache updates, a device notice, a new request or an alert.
 */
#include "QZ_SocketTrackerInfo.h"

#include "QZ_DeviceNotices.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketWearer.h"
#include "QZ_WearerKey.h"

using namespace QZ_SocketKeys;

namespace {
using Key = QZ_WearerKey;

} // namespace

void QZ_SocketTrackerInfo::registerCommands(QZ_SocketCommandTable &table)
{
    // Only incoming words are registered, with no packer: the query is sent directly by
    // packageQueryTrackInfo.
    table.registerCommand(kTrackerInfoWord, &decodeQueryTrackInfoData, &applyQueryTrackInfoData);
    table.registerCommand(kSimChangedPushWord, &decodePushTrackerChangeSim, &applyPushTrackerChangeSim);
    table.registerCommand(kShutDownPushWord, &decodePushTrackerShutDown, &applyPushTrackerShutDown);
}

bool QZ_SocketTrackerInfo::packageQueryTrackInfo(const QString &imei)
{
    return QZ_SocketPackageSender::send(QStringLiteral("Q_TRACKER_INFO&%1&%2")
                                            .arg(getCurrentDate(), QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}})));
}

QZ_SocketDecoded QZ_SocketTrackerInfo::decodeQueryTrackInfoData(const QString &payload)
{
    // At most four fields, so an "&" inside the JSON stays part of the last one.
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    // A refusal, a reply without JSON and one naming no watch change nothing.
    if (fields.size() < 4 || fields.at(1) != kStatusOk)
        return QZ_SocketDecoded::of({});
    const QVariantMap reply = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
    const QString imei = Key::keyOf(reply.value(kImei));
    if (imei.isEmpty())
        return QZ_SocketDecoded::of({});
    QVariantMap device{{kImei, imei}};
    // An empty productId is left out, so it cannot replace a known model in the update.
    if (Key::isNonEmptyText(reply.value(QStringLiteral("productId"))))
        device.insert(QStringLiteral("productId"), reply.value(QStringLiteral("productId")));
    // Here presence is enough: an online value of 0 or false is real information and has to be
    // passed on. Keys the reply lacks stay out of the record.
    for (const char *key : {"bVer", "fVer", "online", "sVer"})
        if (reply.contains(QLatin1String(key)))
            device.insert(QLatin1String(key), reply.value(QLatin1String(key)));
    QVariantMap record{{QStringLiteral("device"), device}};
    const QVariantMap fnStatus = reply.value(QStringLiteral("fnStatus")).toMap();
    // The test is for the key, not for content: an empty "fns" list is still recorded and reaches
    // the applier as an empty list, whereas a reply without the key leaves the family numbers
    // alone.
    if (fnStatus.contains(QStringLiteral("fns")))
        record.insert(QStringLiteral("fnStatus"), fnStatus);
    return QZ_SocketDecoded::of(record);
}

bool QZ_SocketTrackerInfo::applyQueryTrackInfoData(const QVariantMap &record)
{
    const QVariantMap device = record.value(QStringLiteral("device")).toMap();
    // The decoder puts at least the imei into device, so an empty map means there was nothing to
    // apply.
    if (device.isEmpty())
        return false;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariantMap fnStatus = record.value(QStringLiteral("fnStatus")).toMap();
    // The family numbers are filed under the imei inside fnStatus, not the one in device.
    if (!fnStatus.isEmpty())
        data->addOneDeviceFamilyNumWithImei(fnStatus.value(QStringLiteral("fns")).toList(), fnStatus.value(kImei));
    data->updateOneDeviceInfoWithImei(device, device.value(kImei).toString());
    // Published after both updates, so a receiver that reads the shared data in response finds the
    // new values.
    QZ_DeviceNotices::publish({QZ_DeviceChanged::What::Shortcut, {}, {}});
    return true;
}

bool QZ_SocketTrackerInfo::parseQueryTrackInfoData(const QString &payload)
{
    return decodeThenApply(payload, &decodeQueryTrackInfoData, &applyQueryTrackInfoData);
}

QZ_SocketDecoded QZ_SocketTrackerInfo::decodePushTrackerChangeSim(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no SIM"));
    // The SIM value serves only as a mark that the push named one; the applier checks that the key
    // exists and does not use its content.
    return QZ_SocketDecoded::of(fields.at(1).isEmpty() ? QVariantMap() : QVariantMap{{QStringLiteral("sim"), fields.at(1)}});
}

void QZ_SocketTrackerInfo::applyPushTrackerChangeSim(const QVariantMap &record)
{
    // With no device in the list there is no wearer data to refresh, so no request is sent.
    if (record.contains(QStringLiteral("sim")) && !QZ_GlobalData::shareQZData()->getTotalDeviceArray().isEmpty())
        QZ_SocketPackageSender::send(QZ_SocketWearer::packageQWearerData());
}

void QZ_SocketTrackerInfo::parsePushTrackerChangeSim(const QString &payload)
{
    decodeThenApply(payload, &decodePushTrackerChangeSim, &applyPushTrackerChangeSim);
}

QZ_SocketDecoded QZ_SocketTrackerInfo::decodePushTrackerShutDown(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no watch"));
    // The third field is not used, but it must be there for the text to be found in the fourth. A
    // shorter push is accepted and shows nothing.
    if (fields.size() < 4)
        return QZ_SocketDecoded::of({});
    return QZ_SocketDecoded::of({{kImei, fields.at(1)}, {QStringLiteral("text"), fields.at(3)}});
}

void QZ_SocketTrackerInfo::applyPushTrackerShutDown(const QVariantMap &record)
{
    if (!record.contains(kImei))
        return;
    const QVariantMap device = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(record.value(kImei).toString());
    const QString wearName = device.value(QStringLiteral("wearName")).toString();
    // The alert identifies the watch by its wearer's name, so without a name it is not shown.
    if (wearName.isEmpty())
        return;
    const QString sent = record.value(QStringLiteral("text")).toString();
    // The server's text wins; the built-in one is used only when the fourth field is empty. The
    // name is quoted and the text follows without a space, so Tom and "is off" give "Tom"is off.
    const QString text = sent.isEmpty() ? QZ_Localizable::text("已关机,请检查手表电量") : sent;
    QZ_Notifier::showPlainAlert(QLatin1Char('"') + wearName + QLatin1Char('"') + text);
}

void QZ_SocketTrackerInfo::parsePushTrackerShutDown(const QString &payload)
{
    decodeThenApply(payload, &decodePushTrackerShutDown, &applyPushTrackerShutDown);
}
