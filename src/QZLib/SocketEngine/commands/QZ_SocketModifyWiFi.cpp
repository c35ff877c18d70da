/*
 * Asks for a watch's WiFi list and sends a corrected location, each with its own reply word. The
 * list request files the watch's key under its stamp in pendingRequests(); the decoder keeps the
 * echoed stamp, and the applier trades it for that key. The location request needs no such memory,
 * so its reply is decoded and posted directly.
 */
#include "QZ_SocketModifyWiFi.h"

#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_SocketRequestImeis.h"
#include "QZ_WearerKey.h"

using namespace QZ_SocketKeys;

QZ_SocketRequestImeis &QZ_SocketModifyWiFi::pendingRequests()
{
    // One table for the whole process, built at the first call, so the sending and the applying
    // side see the same entries.
    static QZ_SocketRequestImeis pending;
    return pending;
}

void QZ_SocketModifyWiFi::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerSelfSendingPacker(kGetWifiId, &packageGetTrackerWifi);
    table.registerPacker(kModifyId, &packetModifyWifiLocation);
    table.registerCommand(kGetWifiWord, &decodeGetTrackerWifi, &applyGetTrackerWifi);
    table.registerCommand(kModifyWord, &decodeModifyWifiLocation, &QZ_SocketReply::post);
}

void QZ_SocketModifyWiFi::packageGetTrackerWifi(const QVariantMap &record)
{
    const QVariant imei = record.value(kPara).toMap().value(kImei);
    // Taken once and reused: the stamp in the line must equal the one remembered below, or the
    // echo would find no watch.
    const QString stamp = getCurrentDate();
    const QVariantMap body{{kImei, imei}, {QStringLiteral("mt"), QStringLiteral("4")}};
    // Only a request that left is remembered; a failed send gets no reply that could take the
    // entry out again.
    if (QZ_SocketPackageSender::send(QStringLiteral("G_TRACKER_WIFI&") + stamp + QLatin1Char('&')
                                     + QZ_SocketCommandSupport::encodeJson(body)))
        pendingRequests().remember(stamp, QZ_WearerKey::keyOf(imei));
}

QString QZ_SocketModifyWiFi::packetModifyWifiLocation(const QVariantMap &record)
{
    // The caller's para travels whole; insert replaces a "mapType" it may already hold.
    QVariantMap body = record.value(kPara).toMap();
    body.insert(QStringLiteral("mapType"), QStringLiteral("4"));
    return QStringLiteral("U_WIFI_LOCATION&") + getCurrentDate() + QLatin1Char('&')
           + QZ_SocketCommandSupport::encodeJson(body);
}

QZ_SocketDecoded QZ_SocketModifyWiFi::decodeGetTrackerWifi(const QString &payload)
{
    // The reader runs for status "0" only, while withEcho wraps the result for other statuses too,
    // so a refused request can also be matched to its stamp.
    return QZ_SocketReply::withEcho(QZ_SocketReply::decodeStatusReply(payload, kGetWifiId, 4, [](QVariantMap &para, const QStringList &fields) {
        // Without a body "wifis" stays absent, which the applier tells apart from an empty list.
        if (fields.size() < 4)
            return;
        QVariantList wifis;
        for (const QVariant &item : QZ_SocketCommandSupport::decodeJson(fields.at(3)).toList()) {
            const QVariantMap network = item.toMap();
            QVariantMap wifi;
            // A key is copied only when present: {"m": "aa", "s": -60} becomes {"mac": "aa", "s":
            // -60}, with no empty "ssid".
            if (network.contains(QStringLiteral("m")))
                wifi.insert(QStringLiteral("mac"), network.value(QStringLiteral("m")));
            if (network.contains(QStringLiteral("i")))
                wifi.insert(QStringLiteral("ssid"), network.value(QStringLiteral("i")));
            if (network.contains(QStringLiteral("s")))
                wifi.insert(QStringLiteral("s"), network.value(QStringLiteral("s")));
            wifis.append(wifi);
        }
        para.insert(QStringLiteral("wifis"), wifis);
    }), payload);
}

void QZ_SocketModifyWiFi::applyGetTrackerWifi(const QVariantMap &record)
{
    // The watch that was asked, by the echoed stamp: never whichever watch is selected now.
    const QString imei = record.contains(kEcho) ? pendingRequests().take(record.value(kEcho).toString()) : QString();
    QVariantMap reply = record;
    QVariantMap para = record.value(kPara).toMap();
    // A refused reply has no "wifis" and goes out without a watch, though its stamp was looked up
    // above all the same. With no echo in the reply, the imei added here is empty.
    if (para.contains(QStringLiteral("wifis"))) {
        para.insert(kImei, imei);
        reply.insert(kPara, para);
    }
    QZ_SocketReply::post(reply);
}

QZ_SocketDecoded QZ_SocketModifyWiFi::decodeModifyWifiLocation(const QString &payload)
{
    return QZ_SocketReply::decodeStatusReply(payload, kModifyId, 4, nullptr);
}

void QZ_SocketModifyWiFi::parseGetTrackerWifi(const QString &payload)
{
    decodeThenApply(payload, &decodeGetTrackerWifi, &applyGetTrackerWifi);
}

void QZ_SocketModifyWiFi::parseModifyWifiLocation(const QString &payload)
{
    decodeThenApply(payload, &decodeModifyWifiLocation, &QZ_SocketReply::post);
}
