// The device-list and binding half of QZ_SocketWearer.
#include "QZ_SocketWearer.h"

#include "QZ_CustomerHooks.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Notifier.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketRequestImeis.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketTLD.h"
#include "QZ_SystemConfig.h"
#include "QZ_WearerKey.h"

#include <QDebug>

using namespace QZ_SocketKeys;

namespace {
using Key = QZ_WearerKey;

const QString kSilentRangeQueryWord = QStringLiteral("Q_MUTE_RANGE");
constexpr int kSilentRangeQueryId = 8045;

// Saved keys of the add-and-edit form, in the wire names the server reads.
const QList<QPair<QString, QString>> &formKeys()
{
    static const QList<QPair<QString, QString>> keys{
        {"relationShipPic", "relationshipPic"}, {"mobile", "mobile"},         {"birthDay", "dob"},
        {"weight", "weight"},                   {"markPicID", "markPicId"},   {"imei", "imei"},
        {"height", "height"},                   {"relationShip", "relationship"}, {"userMobile", "userMobile"},
        {"gender", "gender"},                   {"wearName", "name"}};
    return keys;
}

const QStringList &optionalFormKeys()
{
    static const QStringList keys{"relationshipName", "imageServer", "avatarFn"};
    return keys;
}

// Wearer ids of unbind requests in flight, by the stamp their replies echo.
QZ_SocketRequestImeis &pendingUnbinds()
{
    static QZ_SocketRequestImeis pending;
    return pending;
}

void postDeviceUpdate(const QString &key)
{
    QZ_NotificationCenter::defaultCenter()->postNotification(QStringLiteral("deviceUpdate"),
                                                             {{QStringLiteral("key"), key}});
}

QVariantMap userInfoFor(const QStringList &fields)
{
    return {{QStringLiteral("cmd"), fields.at(0)}, {QStringLiteral("para"), QVariantMap{{kStatus, fields.at(1)}}}};
}

void setPara(QVariantMap &userInfo, const QString &key, const QVariant &value)
{
    QVariantMap para = userInfo.value(QStringLiteral("para")).toMap();
    para.insert(key, value);
    userInfo.insert(QStringLiteral("para"), para);
}

bool hasValue(const QVariantMap &record, const QString &key)
{
    return record.contains(key) && !Key::isNull(record.value(key));
}

QString nullAsEmpty(const QVariant &value)
{
    return Key::isNull(value) ? QString() : value.toString();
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

// A JSON object of the form's wire keys; empty (and logged) when a required key is missing.
QString formJson(const QVariantMap &saved, const QList<QPair<QString, QString>> &required,
                 const QVariantMap &extra, const char *operation)
{
    QVariantMap json = extra;
    for (const auto &[savedKey, wireKey] : required) {
        if (!saved.contains(savedKey)) {
            qWarning().noquote() << "NSException:::::" << operation << ":::::missing" << savedKey;
            return QString();
        }
        json.insert(wireKey, saved.value(savedKey));
    }
    for (const QString &key : optionalFormKeys())
        if (Key::isNonEmptyText(saved.value(key)))
            json.insert(key, saved.value(key));
    return QZ_SocketCommandSupport::encodeJson(json);
}

QString imeiRequest(const QString &word, const QVariantMap &record, const char *operation)
{
    const QString imei = Key::keyOf(record.value(QStringLiteral("para")).toMap().value(kImei));
    if (imei.isEmpty()) {
        qWarning().noquote() << "NSException:::::" << operation << ":::::no imei";
        return QString();
    }
    return QStringLiteral("%1&%2&%3").arg(word, QZ_SocketObject::getCurrentDate(),
                                          QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}}));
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
// R_<word>&<status>&<echo>&<JSON or message>: on success the reply's keys (all of them when none
// are named) go into para; a failure shows the server's message, or the offline text for "W001"
// when the caller asks for it.
QVariantMap parseValidationCodeReply(const QString &payload, const QStringList &keptKeys, bool offlineText)
{
    const QStringList fields = QZ_SocketObject::splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return {};
    QVariantMap userInfo = userInfoFor(fields);
    if (fields.size() >= 4) {
        if (fields.at(1) == QLatin1String("0")) {
            const QVariantMap reply = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
            for (auto it = reply.cbegin(); it != reply.cend(); ++it)
                if (keptKeys.isEmpty() || keptKeys.contains(it.key()))
                    setPara(userInfo, it.key(), it.value());
        } else {
            const bool offline = offlineText && fields.at(1) == QLatin1String("W001");
            QZ_Notifier::showPlainAlert(offline ? QZ_Localizable::text("该手表不在线") : fields.at(3));
        }
    }
    QZ_SocketObject::postSocketReadNotification(userInfo);
    return userInfo;
}
} // namespace

void QZ_SocketWearer::registerDeviceCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kBindingCodeId, &packageGetBindingValidationCode);
    table.registerPacker(kWatchCodeId, &packageSendWatchCode);
    table.registerPacker(kBindByFormId, &packageAddWearData);
    table.registerPacker(kBindByCodeId, &packageAddWearData);
    table.registerPacker(kUpdateWearerId, &packageUpdateWearData);
    table.registerPacker(kDeleteWearerId, &packageDeleteDevice);
    table.registerParser(QStringLiteral("R_Q_WEARER"), &parseWearerListPackage);
    table.registerParser(QStringLiteral("R_G_BINDING_VALIDATION_CODE"), &parseGetBindingValidationCode);
    table.registerParser(QStringLiteral("R_G_TRACKER_VALIDATION_CODE"), &parseSendWatchCode);
    table.registerParser(QStringLiteral("R_C_WEARER"), &parseAddWearData);
    table.registerParser(QStringLiteral("R_U_WEARER"), &parseUpdateWearData);
    table.registerParser(QStringLiteral("R_D_WEARER"), &parseDeleteDevice);
    table.registerParser(QStringLiteral("R_Q_TRACKER_INFO"), &parseQueryTrackInfoData);
    table.registerParser(QStringLiteral("TRACKER_CHANGED_SIM"), &parsePushTrackerChangeSim);
    table.registerParser(QStringLiteral("P_WADC"), &parseTrackerChangeMemeberPush);
}

QVariantMap QZ_SocketWearer::changeWearInfoNetDicToSaveDic(const QVariantMap &wearer)
{
    QVariantMap saved;
    const QString wearId = Key::keyOf(wearer.value(QStringLiteral("id")));
    if (!wearId.isEmpty())
        saved.insert(kWearID, wearId);
    const QString imei = Key::keyOf(wearer.value(kImei));
    if (!imei.isEmpty())
        saved.insert(kImei, imei);

    saved.insert(QStringLiteral("wearName"), nullAsEmpty(wearer.value(QStringLiteral("name"))));
    for (const char *key : {"gender", "height", "weight"})
        saved.insert(QLatin1String(key), hasValue(wearer, QLatin1String(key)) ? wearer.value(QLatin1String(key)) : 0);
    const QVariant dob = wearer.value(QStringLiteral("dob"));
    saved.insert(QStringLiteral("birthDay"), hasValue(wearer, QStringLiteral("dob"))
                                                 ? Key::keyOf(dob) + QStringLiteral("000000")
                                                 : QStringLiteral("00000000000000"));

    const QList<QPair<QString, QString>> emptyWhenNull{{"wearPicID", "avatarLut"},     {"avatarType", "avatarType"},
                                                       {"createdTime", "createdTime"}, {"lastUpdatedTime", "lastUpdatedTime"},
                                                       {"mobile", "mobile"},           {"userMobile", "userMobile"}};
    for (const auto &[savedKey, wireKey] : emptyWhenNull)
        if (wearer.contains(wireKey))
            saved.insert(savedKey, Key::isNull(wearer.value(wireKey)) ? QVariant(QString()) : wearer.value(wireKey));
    const QList<QPair<QString, QString>> zeroWhenNull{{"relationShip", "relationship"},
                                                      {"relationShipPic", "relationshipPic"}};
    for (const auto &[savedKey, wireKey] : zeroWhenNull)
        if (wearer.contains(wireKey))
            saved.insert(savedKey, Key::isNull(wearer.value(wireKey)) ? QVariant(0) : wearer.value(wireKey));
    if (wearer.contains(QStringLiteral("areas")))
        saved.insert(QStringLiteral("areas"), wearer.value(QStringLiteral("areas")));

    if (imei.isEmpty() || wearId.isEmpty())
        return {};
    for (const char *key : {"isAdmin", "avatarFn", "imageServer"})
        if (wearer.contains(QLatin1String(key)))
            saved.insert(QLatin1String(key), wearer.value(QLatin1String(key)));
    if (Key::isNonEmptyText(wearer.value(QStringLiteral("relationshipName"))))
        saved.insert(QStringLiteral("relationshipName"), wearer.value(QStringLiteral("relationshipName")));
    return saved;
}

QString QZ_SocketWearer::packageQWearerData()
{
    return QStringLiteral("Q_WEARER&%1").arg(getCurrentDate());
}

QVariant QZ_SocketWearer::parseWearerListPackage(const QString &payload)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->hideLoginHud();
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QVariant();
    const QVariantMap userInfo{{QStringLiteral("cmd"), QStringLiteral("R_Q_WEARER")},
                               {QStringLiteral("id"), kWearerListId},
                               {QStringLiteral("para"), QVariantMap{{kStatus, fields.at(1)}}}};
    if (fields.at(1) != QLatin1String("0")) {
        if (fields.size() >= 4)
            QZ_Notifier::showPlainAlert(fields.at(3));
        return QVariant();
    }
    if (fields.size() < 4) {
        postSocketReadNotification(userInfo);
        return QVariant();
    }
    const QVariant decoded = QZ_SocketCommandSupport::decodeJson(fields.at(3));
    QVariantList devices;
    QStringList listed;
    for (const QVariant &element : decoded.toList()) {
        const QVariantMap device = changeWearInfoNetDicToSaveDic(element.toMap());
        if (device.isEmpty())
            continue;
        data->updateOneDeviceInfoWithImei(device, device.value(kImei).toString());
        devices.append(device);
        listed.append(device.value(kImei).toString());
    }
    // Only a list the server really sent can say which watches are gone.
    if (decoded.typeId() == QMetaType::QVariantList)
        forgetUnlisted(listed);
    postDeviceUpdate(QStringLiteral("add"));
    if (QZ_CustomerHooks *hooks = QZ_CustomerHooks::installed())
        hooks->handleQWear(decoded.toList());
    postSocketReadNotification(userInfo);
    return devices;
}

QString QZ_SocketWearer::packageAddWearData(const QVariantMap &record)
{
    const QVariantMap para = record.value(QStringLiteral("para")).toMap();
    if (para.contains(QStringLiteral("bindingValidationCode"))) {
        const QVariantMap json{{QStringLiteral("bindingValidationCode"), para.value(QStringLiteral("bindingValidationCode"))}};
        return QStringLiteral("C_WEARER&%1&%2").arg(kBindByCodeId).arg(QZ_SocketCommandSupport::encodeJson(json));
    }
    if (!para.contains(QStringLiteral("validationCode"))) {
        qWarning() << "NSException:::::packageAddWearData:::::missing validationCode";
        return QString();
    }
    const QString json = formJson(para.value(QStringLiteral("wearer")).toMap(), formKeys(),
                                  {{QStringLiteral("validationCode"), para.value(QStringLiteral("validationCode"))}},
                                  "packageAddWearData");
    if (json.isEmpty())
        return QString();
    return QStringLiteral("C_WEARER&%1&%2").arg(kBindByFormId).arg(json);
}

QVariantMap QZ_SocketWearer::parseAddWearData(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return {};
    QVariantMap userInfo = userInfoFor(fields);
    if (fields.size() >= 4) {
        userInfo.insert(QStringLiteral("id"), fields.at(2));
        if (fields.at(1) == QLatin1String("0")) {
            const QVariantMap reply = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
            QVariantMap device = changeWearInfoNetDicToSaveDic(reply);
            overlayRecordBeingAdded(device);
            postBindingToPartner();
            if (reply.contains(kWearID))
                device.insert(kWearID, reply.value(kWearID));
            setPara(userInfo, QStringLiteral("wearer"), device);
            const QString imei = Key::keyOf(device.value(kImei));
            QZ_GlobalData::shareQZData()->updateOneDeviceInfoWithImei(device, imei);
            postDeviceUpdate(QStringLiteral("add"));
            if (!imei.isEmpty()) {
                packageQueryTrackInfo(imei);
                QZ_SocketTLD::packageQTLDForImei(imei);
                QZ_SocketEngine::shareQZSocket()->socketSendNormalData(
                    {{QStringLiteral("id"), kSilentRangeQueryId},
                     {QStringLiteral("cmd"), kSilentRangeQueryWord},
                     {QStringLiteral("para"), QVariantMap{{kImei, imei}}}});
            }
        } else {
            setPara(userInfo, QStringLiteral("msg"), fields.at(3));
        }
    }
    postSocketReadNotification(userInfo);
    return userInfo;
}

QString QZ_SocketWearer::packageUpdateWearData(const QVariantMap &record)
{
    QList<QPair<QString, QString>> keys{{kWearID, QStringLiteral("id")}};
    keys += formKeys();
    const QVariantMap para = record.value(QStringLiteral("para")).toMap();
    QVariantMap extra;
    if (Key::isNonEmptyText(para.value(QStringLiteral("prevUserMobile"))))
        extra.insert(QStringLiteral("prevUserMobile"), para.value(QStringLiteral("prevUserMobile")));
    const QString json = formJson(para, keys, extra, "packageUpdateWearData");
    if (json.isEmpty())
        return QString();
    return QStringLiteral("U_WEARER&%1&%2").arg(getCurrentDate(), json);
}

QVariantMap QZ_SocketWearer::parseUpdateWearData(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return {};
    QVariantMap userInfo = userInfoFor(fields);
    if (fields.at(1) == QLatin1String("0")) {
        QVariantMap device;
        if (fields.size() >= 4)
            device = changeWearInfoNetDicToSaveDic(QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap());
        overlayRecordBeingAdded(device);
        const QString imei = Key::keyOf(device.value(kImei));
        if (!imei.isEmpty())
            QZ_GlobalData::shareQZData()->updateOneDeviceInfoWithImei(device, imei);
        postDeviceUpdate(QStringLiteral("modify"));
    } else if (fields.size() >= 4) {
        QZ_Notifier::showPlainAlert(fields.at(3));
    }
    postSocketReadNotification(userInfo);
    return userInfo;
}

QString QZ_SocketWearer::packageDeleteDevice(const QVariantMap &record)
{
    const QString wearId = Key::keyOf(record.value(QStringLiteral("para")).toMap().value(kWearID));
    if (wearId.isEmpty() || wearId.contains(QLatin1Char('&'))) {
        qWarning() << "NSException:::::packageDeleteDevice:::::no usable wearID";
        return QString();
    }
    const QString stamp = getCurrentDate();
    pendingUnbinds().remember(stamp, wearId);
    return QStringLiteral("D_WEARER&%1&%2").arg(stamp, wearId);
}

QVariantMap QZ_SocketWearer::parseDeleteDevice(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return {};
    QVariantMap userInfo = userInfoFor(fields);
    const QString named = fields.size() >= 3 ? pendingUnbinds().take(fields.at(2)) : QString();
    if (fields.at(1) == QLatin1String("0")) {
        if (!named.isEmpty()) {
            QZ_GlobalData *data = QZ_GlobalData::shareQZData();
            data->deleteOneDeviceInfo(named);
            if (Key::keyOf(data->mNewDeviceInfo().value(kWearID)) == named)
                data->setMNewDeviceInfo({});
            postDeviceUpdate(QStringLiteral("delete"));
            QZ_Notifier::instance().showToast(QZ_Localizable::text("删除成功"));
        }
    } else if (fields.size() >= 4) {
        QZ_Notifier::showPlainAlert(fields.at(3));
    }
    postSocketReadNotification(userInfo);
    return userInfo;
}

QString QZ_SocketWearer::packageGetBindingValidationCode(const QVariantMap &record)
{
    return imeiRequest(QStringLiteral("G_BINDING_VALIDATION_CODE"), record, "packageGetBindingValidationCode");
}

QVariantMap QZ_SocketWearer::parseGetBindingValidationCode(const QString &payload)
{
    return parseValidationCodeReply(payload, {QStringLiteral("code"), QStringLiteral("createdTime"),
                                              QStringLiteral("survival")},
                                    false);
}

QString QZ_SocketWearer::packageSendWatchCode(const QVariantMap &record)
{
    return imeiRequest(QStringLiteral("G_TRACKER_VALIDATION_CODE"), record, "packageSendWatchCode");
}

QVariantMap QZ_SocketWearer::parseSendWatchCode(const QString &payload)
{
    return parseValidationCodeReply(payload, {}, true);
}

bool QZ_SocketWearer::packageQueryTrackInfo(const QString &imei)
{
    return QZ_SocketPackageSender::send(QStringLiteral("Q_TRACKER_INFO&%1&%2")
                                            .arg(getCurrentDate(), QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}})));
}

bool QZ_SocketWearer::parseQueryTrackInfoData(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 4 || fields.at(1) != QLatin1String("0"))
        return false;
    const QVariantMap reply = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
    const QString imei = Key::keyOf(reply.value(kImei));
    if (imei.isEmpty())
        return false;
    QVariantMap device{{kImei, imei}};
    if (Key::isNonEmptyText(reply.value(QStringLiteral("productId"))))
        device.insert(QStringLiteral("productId"), reply.value(QStringLiteral("productId")));
    for (const char *key : {"bVer", "fVer", "online", "sVer"})
        if (reply.contains(QLatin1String(key)))
            device.insert(QLatin1String(key), reply.value(QLatin1String(key)));
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariantMap fnStatus = reply.value(QStringLiteral("fnStatus")).toMap();
    if (fnStatus.contains(QStringLiteral("fns")))
        data->addOneDeviceFamilyNumWithImei(fnStatus.value(QStringLiteral("fns")).toList(), fnStatus.value(kImei));
    data->updateOneDeviceInfoWithImei(device, imei);
    postDeviceUpdate(QStringLiteral("shortcut"));
    return true;
}

void QZ_SocketWearer::parsePushTrackerChangeSim(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    if (fields.size() < 2 || fields.at(1).isEmpty() || QZ_GlobalData::shareQZData()->getTotalDeviceArray().isEmpty())
        return;
    QZ_SocketPackageSender::send(packageQWearerData());
}

QVariantMap QZ_SocketWearer::parseTrackerChangeMemeberPush(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    if (fields.size() < 2)
        return {};
    const QVariantMap para = QZ_SocketCommandSupport::decodeJson(fields.at(1)).toMap();
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString imei = Key::keyOf(para.value(kImei));
    const int action = int(Key::int64Of(para.value(QStringLiteral("action"))));
    QString wearName;
    bool named = false;
    if (action == 1 && !imei.isEmpty()) {
        const QVariantMap device = data->getOneDeviceInfoByImei(imei);
        if (!Key::keyOf(device.value(kWearID)).isEmpty()) {
            wearName = device.value(QStringLiteral("wearName")).toString();
            named = true;
            data->deleteOneDeviceInfo(device.value(kWearID));
            postDeviceUpdate(QStringLiteral("delete"));
        }
    } else if (action == 2 && !imei.isEmpty()) {
        QVariantList devices = data->getTotalDeviceArray();
        for (QVariant &entry : devices) {
            QVariantMap device = entry.toMap();
            if (Key::keyOf(device.value(kImei)) != imei)
                continue;
            device.insert(QStringLiteral("isAdmin"), true);
            wearName = device.value(QStringLiteral("wearName")).toString();
            named = true;
            entry = device;
            break;
        }
        data->saveNewDeviceArray(devices);
    }
    QString desc = para.value(QStringLiteral("desc")).toString();
    const qsizetype at = desc.indexOf(QLatin1String("null"));
    if (at >= 0 && named)
        desc.replace(at, 4, QLatin1Char('"') + wearName + QLatin1Char('"'));
    if (!desc.isEmpty())
        QZ_Notifier::showPlainAlert(desc);
    return postSocketResult(QStringLiteral("P_WADC"), para);
}
