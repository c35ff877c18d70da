#include "QZ_SocketWearer.h"

#include "QZ_CustomerHooks.h"
#include "QZ_DeviceNotices.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketRequestImeis.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_SocketSilentTime.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketTrackerInfo.h"
#include "QZ_SystemConfig.h"
#include "QZ_WearerKey.h"
#include "QZ_WearerRecord.h"

#include <QDebug>

using namespace QZ_SocketKeys;

namespace {
using Key = QZ_WearerKey;

const QString kSilentRangeQueryWord = QStringLiteral("Q_MUTE_RANGE");
const QString kWearer = QStringLiteral("wearer");
const QString kWearers = QStringLiteral("wearers");
const QString kWireList = QStringLiteral("wireList");
const QString kListed = QStringLiteral("listed");
const QString kReplyWearId = QStringLiteral("replyWearID");

// Wearer ids of unbind requests in flight, by the stamp their replies echo.
QZ_SocketRequestImeis &pendingUnbinds()
{
    static QZ_SocketRequestImeis pending;
    return pending;
}

void postDeviceUpdate(QZ_DeviceChanged::What what)
{
    QZ_DeviceNotices::publish({what, {}, {}});
}

// The screen's record of the watch being added or edited wins over the reply's values.
void overlayRecordBeingAdded(QVariantMap &record)
{
    const QVariantMap adding = QZ_GlobalData::shareQZData()->mNewDeviceInfo();
    const QString imei = Key::keyOf(record.value(kImei));
    if (adding.isEmpty() || imei.isEmpty() || Key::keyOf(adding.value(kImei)) != imei)
        return;
    for (auto it = adding.cbegin(); it != adding.cend(); ++it)
        record.insert(it.key(), it.value());
}

// The partner of the "start" client hears of every watch bound through the add screen.
void postBindingToPartner()
{
    const QVariantMap adding = QZ_GlobalData::shareQZData()->mNewDeviceInfo();
    QZ_CustomerHooks *hooks = QZ_CustomerHooks::installed();
    if (hooks && !adding.isEmpty() && QZ_SystemConfig::shareSystemConfig()->getNimbroseKey() == QLatin1String("start"))
        hooks->postNewBindToQuenby(adding);
}

// Forgets the cached watches whose imei the full list does not name, as an unbind would.
void forgetUnlisted(const QStringList &listedImeis)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    bool unlistedWithoutWearer = false;
    for (const QVariant &entry : data->getTotalDeviceArray()) {
        const QVariantMap device = entry.toMap();
        if (listedImeis.contains(Key::keyOf(device.value(kImei))))
            continue;
        if (Key::keyOf(device.value(kWearID)).isEmpty())
            unlistedWithoutWearer = true;
        else
            data->deleteOneDeviceInfo(device.value(kWearID));
    }
    if (!unlistedWithoutWearer)
        return;
    QVariantList kept;
    for (const QVariant &entry : data->getTotalDeviceArray())
        if (listedImeis.contains(Key::keyOf(entry.toMap().value(kImei))))
            kept.append(entry);
    data->saveNewDeviceArray(kept);
    data->checkCurHandleDeviceInfo(QVariant());
}
} // namespace

void QZ_SocketWearer::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kBindByFormId, &packageAddWearData);
    table.registerPacker(kBindByCodeId, &packageAddWearData);
    table.registerPacker(kUpdateWearerId, &packageUpdateWearData);
    table.registerPacker(kDeleteWearerId, &packageDeleteDevice);
    table.registerCommand(kWearerListWord, &decodeWearerListPackage, &applyWearerList);
    table.registerCommand(kBindWord, &decodeAddWearData, &applyAddWearData);
    table.registerCommand(kUpdateWearerWord, &decodeUpdateWearData, &applyUpdateWearData);
    table.registerCommand(kDeleteWearerWord, &decodeDeleteDevice, &applyDeleteDevice);
}

QString QZ_SocketWearer::packageQWearerData()
{
    return QStringLiteral("Q_WEARER&%1").arg(getCurrentDate());
}

QZ_SocketDecoded QZ_SocketWearer::decodeWearerListPackage(const QString &payload)
{
    // Every payload has a record: the applier hides the login busy indicator whatever came.
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::of({});
    if (fields.at(1) != kStatusOk) // a refusal is shown and not posted
        return QZ_SocketDecoded::of(fields.size() >= 4 ? QZ_SocketReply::withAlert({}, fields.at(3)) : QVariantMap());
    QVariantMap record = QZ_SocketReply::record(kWearerListWord, kWearerListId, {{kStatus, fields.at(1)}});
    if (fields.size() < 4)
        return QZ_SocketDecoded::of(record);
    const QVariant decoded = QZ_SocketCommandSupport::decodeJson(fields.at(3));
    QVariantList devices;
    for (const QVariant &element : decoded.toList()) {
        const QVariantMap device = QZ_WearerRecord::changeWearInfoNetDicToSaveDic(element.toMap());
        if (!device.isEmpty())
            devices.append(device);
    }
    record.insert(kWearers, devices);
    record.insert(kWireList, decoded.toList());
    // Only a list the server really sent can say which watches are gone.
    record.insert(kListed, decoded.typeId() == QMetaType::QVariantList);
    return QZ_SocketDecoded::of(record);
}

QVariant QZ_SocketWearer::applyWearerList(const QVariantMap &record)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->hideLoginHud();
    if (!record.contains(kCmd)) {
        QZ_SocketReply::showAlert(record);
        return QVariant();
    }
    if (!record.contains(kWearers)) {
        QZ_SocketReply::post(record);
        return QVariant();
    }
    const QVariantList devices = record.value(kWearers).toList();
    QStringList listed;
    for (const QVariant &entry : devices) {
        const QVariantMap device = entry.toMap();
        data->updateOneDeviceInfoWithImei(device, device.value(kImei).toString());
        listed.append(device.value(kImei).toString());
    }
    if (record.value(kListed).toBool())
        forgetUnlisted(listed);
    postDeviceUpdate(QZ_DeviceChanged::What::Added);
    if (QZ_CustomerHooks *hooks = QZ_CustomerHooks::installed())
        hooks->handleQWear(record.value(kWireList).toList());
    QZ_SocketReply::post(record);
    return devices;
}

QVariant QZ_SocketWearer::parseWearerListPackage(const QString &payload)
{
    return decodeThenApply(payload, &decodeWearerListPackage, &applyWearerList);
}

QString QZ_SocketWearer::packageAddWearData(const QVariantMap &record)
{
    const QVariantMap para = record.value(kPara).toMap();
    if (para.contains(QStringLiteral("bindingValidationCode"))) {
        const QVariantMap json{{QStringLiteral("bindingValidationCode"), para.value(QStringLiteral("bindingValidationCode"))}};
        return QStringLiteral("C_WEARER&%1&%2").arg(kBindByCodeId).arg(QZ_SocketCommandSupport::encodeJson(json));
    }
    if (!para.contains(QStringLiteral("validationCode"))) {
        qWarning() << "NSException:::::packageAddWearData:::::missing validationCode";
        return QString();
    }
    const QString json = QZ_WearerRecord::formJson(para.value(QStringLiteral("wearer")).toMap(), QZ_WearerRecord::formKeys(),
                                  {{QStringLiteral("validationCode"), para.value(QStringLiteral("validationCode"))}},
                                  "packageAddWearData");
    if (json.isEmpty())
        return QString();
    return QStringLiteral("C_WEARER&%1&%2").arg(kBindByFormId).arg(json);
}

QZ_SocketDecoded QZ_SocketWearer::decodeAddWearData(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.size() < 4)
        return QZ_SocketDecoded::of(QZ_SocketReply::record(fields.at(0), para));
    if (fields.at(1) != kStatusOk) { // the add screen shows the message itself
        para.insert(kMsg, fields.at(3));
        return QZ_SocketDecoded::of(QZ_SocketReply::record(fields.at(0), fields.at(2), para));
    }
    const QVariantMap reply = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
    para.insert(kWearer, QZ_WearerRecord::changeWearInfoNetDicToSaveDic(reply));
    QVariantMap record = QZ_SocketReply::record(fields.at(0), fields.at(2), para);
    if (reply.contains(kWearID))
        record.insert(kReplyWearId, reply.value(kWearID));
    return QZ_SocketDecoded::of(record);
}

QVariantMap QZ_SocketWearer::applyAddWearData(const QVariantMap &record)
{
    QVariantMap para = record.value(kPara).toMap();
    if (!para.contains(kWearer))
        return QZ_SocketReply::post(record);
    QVariantMap device = para.value(kWearer).toMap();
    overlayRecordBeingAdded(device);
    postBindingToPartner();
    if (record.contains(kReplyWearId))
        device.insert(kWearID, record.value(kReplyWearId));
    para.insert(kWearer, device);
    QVariantMap reply = record;
    reply.insert(kPara, para);
    const QString imei = Key::keyOf(device.value(kImei));
    QZ_GlobalData::shareQZData()->updateOneDeviceInfoWithImei(device, imei);
    postDeviceUpdate(QZ_DeviceChanged::What::Added);
    if (!imei.isEmpty()) {
        QZ_SocketTrackerInfo::packageQueryTrackInfo(imei);
        QZ_SocketTLD::packageQTLDForImei(imei);
        QZ_SocketPackageSender::sendRecord({{kId, QZ_SocketSilentTime::kQuerySilentTimeId},
                                            {kCmd, kSilentRangeQueryWord},
                                            {kPara, QVariantMap{{kImei, imei}}}});
    }
    return QZ_SocketReply::post(reply);
}

QVariantMap QZ_SocketWearer::parseAddWearData(const QString &payload)
{
    return decodeThenApply(payload, &decodeAddWearData, &applyAddWearData);
}

QString QZ_SocketWearer::packageUpdateWearData(const QVariantMap &record)
{
    QZ_WearerRecord::KeyPairs keys{{kWearID, kId}};
    keys += QZ_WearerRecord::formKeys();
    const QVariantMap para = record.value(kPara).toMap();
    QVariantMap extra;
    if (Key::isNonEmptyText(para.value(QStringLiteral("prevUserMobile"))))
        extra.insert(QStringLiteral("prevUserMobile"), para.value(QStringLiteral("prevUserMobile")));
    const QString json = QZ_WearerRecord::formJson(para, keys, extra, "packageUpdateWearData");
    if (json.isEmpty())
        return QString();
    return QStringLiteral("U_WEARER&%1&%2").arg(getCurrentDate(), json);
}

QZ_SocketDecoded QZ_SocketWearer::decodeUpdateWearData(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap record = QZ_SocketReply::record(fields.at(0), {{kStatus, fields.at(1)}});
    if (fields.at(1) == kStatusOk)
        record.insert(kWearer, QZ_WearerRecord::changeWearInfoNetDicToSaveDic(QZ_SocketCommandSupport::decodeJson(fields.value(3)).toMap()));
    else if (fields.size() >= 4)
        record = QZ_SocketReply::withAlert(record, fields.at(3));
    return QZ_SocketDecoded::of(record);
}

QVariantMap QZ_SocketWearer::applyUpdateWearData(const QVariantMap &record)
{
    if (record.contains(kWearer)) {
        QVariantMap device = record.value(kWearer).toMap();
        overlayRecordBeingAdded(device);
        const QString imei = Key::keyOf(device.value(kImei));
        if (!imei.isEmpty())
            QZ_GlobalData::shareQZData()->updateOneDeviceInfoWithImei(device, imei);
        postDeviceUpdate(QZ_DeviceChanged::What::Modified);
    }
    return QZ_SocketReply::post(record);
}

QVariantMap QZ_SocketWearer::parseUpdateWearData(const QString &payload)
{
    return decodeThenApply(payload, &decodeUpdateWearData, &applyUpdateWearData);
}

QString QZ_SocketWearer::packageDeleteDevice(const QVariantMap &record)
{
    const QString wearId = Key::keyOf(record.value(kPara).toMap().value(kWearID));
    if (wearId.isEmpty() || wearId.contains(QLatin1Char('&'))) {
        qWarning() << "NSException:::::packageDeleteDevice:::::no usable wearID";
        return QString();
    }
    const QString stamp = getCurrentDate();
    pendingUnbinds().remember(stamp, wearId);
    return QStringLiteral("D_WEARER&%1&%2").arg(stamp, wearId);
}

QZ_SocketDecoded QZ_SocketWearer::decodeDeleteDevice(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap record = QZ_SocketReply::record(fields.at(0), {{kStatus, fields.at(1)}});
    if (fields.at(1) != kStatusOk && fields.size() >= 4)
        record = QZ_SocketReply::withAlert(record, fields.at(3));
    return QZ_SocketReply::withEcho(QZ_SocketDecoded::of(record), payload);
}

QVariantMap QZ_SocketWearer::applyDeleteDevice(const QVariantMap &record)
{
    // The request's stamp names the watch: the reply removes exactly that one.
    const QString named = record.contains(kEcho) ? pendingUnbinds().take(record.value(kEcho).toString()) : QString();
    if (kDeleteWearerWord.succeeded(record) && !named.isEmpty()) {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->deleteOneDeviceInfo(named);
        if (Key::keyOf(data->mNewDeviceInfo().value(kWearID)) == named)
            data->setMNewDeviceInfo({});
        postDeviceUpdate(QZ_DeviceChanged::What::Deleted);
        QZ_Notifier::instance().showToast(QZ_Localizable::text("删除成功"));
    }
    return QZ_SocketReply::post(record);
}

QVariantMap QZ_SocketWearer::parseDeleteDevice(const QString &payload)
{
    return decodeThenApply(payload, &decodeDeleteDevice, &applyDeleteDevice);
}
