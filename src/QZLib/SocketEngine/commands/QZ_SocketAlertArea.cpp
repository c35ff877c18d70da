#include "QZ_SocketAlertArea.h"

#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Notifier.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_WearerKey.h"

#include <QDateTime>
#include <QDebug>

using namespace QZ_SocketKeys;

namespace {
bool isMissing(const QVariant &value)
{
    return !value.isValid() || value.isNull() || QZ_WearerKey::keyOf(value).isEmpty();
}
} // namespace

void QZ_SocketAlertArea::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kQueryId, &packageQueryAlertArea);
    table.registerPacker(kCreateId, &packageCreateAlertArea);
    table.registerPacker(kUpdateId, &packageUpdateAlertArea);
    table.registerParser(QStringLiteral("R_G_ALERT_AREA"), &parseQueryAlertArea);
    table.registerParser(QStringLiteral("R_C_ALERT_AREA"), &parseCreateAlertArea);
    table.registerParser(QStringLiteral("R_U_ALERT_AREA"), &parseUpdateAlertArea);
    table.registerParser(QStringLiteral("R_ENABLE_ALERT_AREA"), &paraseEnableAlertArea);
    table.registerParser(QStringLiteral("P_ALERT"), &parseNewEffenceInfo);
    table.registerParser(QStringLiteral("P_ALERT_MSG"), &parseOutEffenceAlert);
}

void QZ_SocketAlertArea::socketCall_getAreaAlertWithWearID(const QVariant &areaId, const QVariant &wearId)
{
    QZ_GlobalData::shareQZData()->saveWithWearIDWithAreaID(wearId, areaId);
    const QVariantMap record{{QStringLiteral("id"), kQueryId},
                             {QStringLiteral("cmd"), QStringLiteral("G_ALERT_AREA")},
                             {QStringLiteral("para"), QVariantMap{{QStringLiteral("areaID"), areaId}}}};
    QZ_SocketPackageSender::sendThroughGate(packageQueryAlertArea(record));
}

QString QZ_SocketAlertArea::packageQueryAlertArea(const QVariantMap &record)
{
    const QString areaId = QZ_WearerKey::keyOf(record.value(QStringLiteral("para")).toMap().value(QStringLiteral("areaID")));
    if (areaId.isEmpty() || areaId.contains(QLatin1Char('&')))
        return {};
    return QStringLiteral("G_ALERT_AREA&") + getCurrentDate() + QLatin1Char('&') + areaId;
}

QString QZ_SocketAlertArea::fenceDefinition(const QVariantMap &para, bool withId)
{
    QVariantMap geometry{{QStringLiteral("shape"), QStringLiteral("PG")}};
    if (para.contains(QStringLiteral("cors")))
        geometry.insert(QStringLiteral("coordinates"), para.value(QStringLiteral("cors")));
    QVariantMap fence{{QStringLiteral("type"), QStringLiteral("0")},
                      {QStringLiteral("geometries"), QVariantList{geometry}}};
    if (para.contains(QStringLiteral("name")))
        fence.insert(QStringLiteral("name"), para.value(QStringLiteral("name")));
    if (para.contains(QStringLiteral("wearID")))
        fence.insert(QStringLiteral("wearerId"), para.value(QStringLiteral("wearID")));
    if (withId && para.contains(QStringLiteral("areaID")))
        fence.insert(QStringLiteral("id"), para.value(QStringLiteral("areaID")));
    return QZ_SocketCommandSupport::encodeJson(fence);
}

QString QZ_SocketAlertArea::packageCreateAlertArea(const QVariantMap &record)
{
    return QStringLiteral("C_ALERT_AREA&") + getCurrentDate() + QLatin1Char('&')
           + fenceDefinition(record.value(QStringLiteral("para")).toMap(), false);
}

QString QZ_SocketAlertArea::packageUpdateAlertArea(const QVariantMap &record)
{
    return QStringLiteral("U_ALERT_AREA&") + getCurrentDate() + QLatin1Char('&')
           + fenceDefinition(record.value(QStringLiteral("para")).toMap(), true);
}

bool QZ_SocketAlertArea::packageEnableAlertAreaWithAreaIdWithWearId(bool enable, const QVariant &areaId,
                                                                    const QVariant &wearId)
{
    if (isMissing(areaId) || isMissing(wearId))
        return false;
    const QVariantMap body{{QStringLiteral("wearerId"), QString::number(QZ_WearerKey::int64Of(wearId))},
                           {QStringLiteral("id"), QString::number(QZ_WearerKey::int64Of(areaId))},
                           {QStringLiteral("enable"), enable}};
    return QZ_SocketPackageSender::send(QStringLiteral("ENABLE_ALERT_AREA&") + getCurrentDate() + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(body));
}

QVariant QZ_SocketAlertArea::wearerOfArea(const QVariant &areaId)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariant remembered = data->getWearIDFromAreaID(areaId);
    if (!QZ_WearerKey::keyOf(remembered).isEmpty())
        return remembered;
    // An area the application never asked for: its watch is the one whose record lists it.
    const qint64 wanted = QZ_WearerKey::int64Of(areaId);
    for (const QVariant &device : data->getTotalDeviceArray()) {
        const QVariantMap record = device.toMap();
        for (const QVariant &area : record.value(QStringLiteral("areas")).toList()) {
            const QVariant id = area.toMap().value(QStringLiteral("id"));
            if (!QZ_WearerKey::keyOf(id).isEmpty() && QZ_WearerKey::int64Of(id) == wanted
                && !QZ_WearerKey::keyOf(record.value(QStringLiteral("wearID"))).isEmpty()) {
                data->saveWithWearIDWithAreaID(record.value(QStringLiteral("wearID")), areaId);
                return record.value(QStringLiteral("wearID"));
            }
        }
    }
    return {};
}

QZ_SocketAlertArea::FenceList QZ_SocketAlertArea::readFenceObject(const QString &json)
{
    FenceList result;
    const QVariantMap fence = QZ_SocketCommandSupport::decodeJson(json).toMap();
    const QVariantList geometries = fence.value(QStringLiteral("geometries")).toList();
    if (geometries.isEmpty())
        return result;
    const QVariantMap first = geometries.first().toMap();
    if (!first.contains(QStringLiteral("coordinates")))
        return result;

    QVariantMap record{{QStringLiteral("cors"), first.value(QStringLiteral("coordinates"))}};
    if (fence.contains(QStringLiteral("name")))
        record.insert(QStringLiteral("name"), fence.value(QStringLiteral("name")));
    if (fence.contains(QStringLiteral("enabled")))
        record.insert(QStringLiteral("enabled"), fence.value(QStringLiteral("enabled")));
    if (fence.contains(QStringLiteral("id"))) {
        const QVariant areaId = fence.value(QStringLiteral("id"));
        record.insert(QStringLiteral("areaID"), areaId);
        result.wearId = wearerOfArea(areaId);
        if (result.wearId.isValid())
            record.insert(QStringLiteral("wearID"), result.wearId);
    }
    for (qsizetype i = 0; i < geometries.size(); ++i)
        result.records.append(record);
    return result;
}

void QZ_SocketAlertArea::parseQueryAlertArea(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return;
    QVariantMap para{{kStatus, fields.at(1)}};
    FenceList fences;
    if (fields.at(1) == QLatin1String("0") && fields.size() >= 4) {
        fences = readFenceObject(fields.at(3));
        if (!fences.records.isEmpty())
            para.insert(QStringLiteral("alertAreas"), fences.records);
    } else if (fields.size() >= 4) {
        QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3));
    }
    // Never filed under an empty key: a fence whose watch is unknown stays out of the cache.
    if (!fences.records.isEmpty() && fences.wearId.isValid())
        QZ_GlobalData::shareQZData()->updateOneDeviceAlertDataWithAlertArr(fences.wearId, fences.records);
    postSocketResult(QStringLiteral("R_G_ALERT_AREA"), kQueryId, para);
}

void QZ_SocketAlertArea::parseAreaChange(const QString &payload, int id)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return;
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.at(1) == QLatin1String("0") && fields.size() >= 4) {
        const QVariantMap answer = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
        if (answer.contains(QStringLiteral("id")))
            para.insert(QStringLiteral("areaID"), answer.value(QStringLiteral("id")));
    } else if (fields.size() >= 4) {
        QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3));
    }
    postSocketResult(fields.at(0), id, para);
}

void QZ_SocketAlertArea::parseCreateAlertArea(const QString &payload)
{
    parseAreaChange(payload, kCreateId);
}

void QZ_SocketAlertArea::parseUpdateAlertArea(const QString &payload)
{
    parseAreaChange(payload, kUpdateId);
}

QVariantMap QZ_SocketAlertArea::paraseEnableAlertArea(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return {};
    const QVariantMap para = QZ_SocketCommandSupport::statusPara(fields);
    return socketResult(QStringLiteral("R_ENABLE_ALERT_AREA"), kEnableId, para);
}

void QZ_SocketAlertArea::parseNewEffenceInfo(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 3);
    if (fields.size() < 3)
        return;
    QVariantMap para{{kStatus, QStringLiteral("0")}};
    const FenceList fences = readFenceObject(fields.at(2));
    QString imei;
    if (!fences.records.isEmpty()) {
        para.insert(QStringLiteral("alertAreas"), fences.records);
        if (fences.wearId.isValid()) {
            imei = QZ_GlobalData::shareQZData()->wearIdToImei(fences.wearId);
            QZ_GlobalData::shareQZData()->updateOneDeviceAlertDataWithAlertArr(fences.wearId, fences.records);
        }
    }
    postSocketResult(QStringLiteral("P_ALERT"), kQueryId, para);
    QZ_NotificationCenter::defaultCenter()->postNotification(
        QStringLiteral("deviceUpdate"), {{QStringLiteral("key"), QStringLiteral("beltSet")}, {QStringLiteral("imei"), imei}});
}

QVariantMap QZ_SocketAlertArea::parseOutEffenceAlert(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 3);
    if (fields.size() < 3)
        return {};
    const QVariant decoded = QZ_SocketCommandSupport::decodeJson(fields.at(2));
    if (decoded.typeId() != QMetaType::QVariantMap || decoded.toMap().isEmpty())
        return {};
    const QVariantMap alarm = decoded.toMap();
    const QString wearName = QZ_GlobalData::shareQZData()
                                 ->getOneDeviceInfoByImei(alarm.value(QStringLiteral("imei")).toString())
                                 .value(QStringLiteral("wearName"))
                                 .toString();
    const QString rawTime = alarm.value(QStringLiteral("occurrenceTime")).toString();
    const QDateTime time = QDateTime::fromString(rawTime, QStringLiteral("yyyyMMddHHmmss"));
    // A time that does not parse is shown as sent; a watch no longer bound is shown without a name.
    const QString shownTime = time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : rawTime;
    const QString shownName = wearName.isEmpty() ? QString() : QLatin1Char('"') + wearName + QLatin1Char('"');
    QZ_Notifier::showPlainAlert(shownTime + QStringLiteral("\r\n") + shownName
                                + alarm.value(QStringLiteral("content")).toString());
    return alarm;
}
