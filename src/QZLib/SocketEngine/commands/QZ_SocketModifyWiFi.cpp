#include "QZ_SocketModifyWiFi.h"

#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketRequestImeis.h"
#include "QZ_WearerKey.h"

using namespace QZ_SocketKeys;

QZ_SocketRequestImeis &QZ_SocketModifyWiFi::pendingRequests()
{
    static QZ_SocketRequestImeis pending;
    return pending;
}

void QZ_SocketModifyWiFi::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerSelfSendingPacker(kGetWifiId, &packageGetTrackerWifi);
    table.registerPacker(kModifyId, &packetModifyWifiLocation);
    table.registerParser(QStringLiteral("R_G_TRACKER_WIFI"), &parseGetTrackerWifi);
    table.registerParser(QStringLiteral("R_U_WIFI_LOCATION"), &parseModifyWifiLocation);
}

void QZ_SocketModifyWiFi::packageGetTrackerWifi(const QVariantMap &record)
{
    const QVariant imei = record.value(QStringLiteral("para")).toMap().value(QStringLiteral("imei"));
    const QString stamp = getCurrentDate();
    const QVariantMap body{{QStringLiteral("imei"), imei}, {QStringLiteral("mt"), QStringLiteral("4")}};
    if (QZ_SocketPackageSender::send(QStringLiteral("G_TRACKER_WIFI&") + stamp + QLatin1Char('&')
                                     + QZ_SocketCommandSupport::encodeJson(body)))
        pendingRequests().remember(stamp, QZ_WearerKey::keyOf(imei));
}

QString QZ_SocketModifyWiFi::packetModifyWifiLocation(const QVariantMap &record)
{
    QVariantMap body = record.value(QStringLiteral("para")).toMap();
    body.insert(QStringLiteral("mapType"), QStringLiteral("4"));
    return QStringLiteral("U_WIFI_LOCATION&") + getCurrentDate() + QLatin1Char('&')
           + QZ_SocketCommandSupport::encodeJson(body);
}

void QZ_SocketModifyWiFi::parseGetTrackerWifi(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return;
    // The watch that was asked, by the echoed stamp: never whichever watch is selected now.
    const QString imei = fields.size() >= 3 ? pendingRequests().take(fields.at(2)) : QString();
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.at(1) == QLatin1String("0") && fields.size() >= 4) {
        QVariantList wifis;
        for (const QVariant &item : QZ_SocketCommandSupport::decodeJson(fields.at(3)).toList()) {
            const QVariantMap network = item.toMap();
            QVariantMap wifi;
            if (network.contains(QStringLiteral("m")))
                wifi.insert(QStringLiteral("mac"), network.value(QStringLiteral("m")));
            if (network.contains(QStringLiteral("i")))
                wifi.insert(QStringLiteral("ssid"), network.value(QStringLiteral("i")));
            if (network.contains(QStringLiteral("s")))
                wifi.insert(QStringLiteral("s"), network.value(QStringLiteral("s")));
            wifis.append(wifi);
        }
        para.insert(QStringLiteral("imei"), imei);
        para.insert(QStringLiteral("wifis"), wifis);
    } else if (fields.size() >= 4) {
        QZ_SocketCommandSupport::showReplyMessage(para, fields.at(3));
    }
    postSocketResult(fields.at(0), kGetWifiId, para);
}

void QZ_SocketModifyWiFi::parseModifyWifiLocation(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return;
    const QVariantMap para = QZ_SocketCommandSupport::statusPara(fields);
    postSocketResult(fields.at(0), kModifyId, para);
}
