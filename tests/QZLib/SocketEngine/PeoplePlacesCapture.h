#pragma once

#include "DeviceChangeCapture.h"
#include "QZTestWorld.h"
#include "QZ_Clock.h"
#include "QZ_GlobalData.h"
#include "QZ_NotificationCenter.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

// What the people and places commands did: the payloads they sent, the socket results and the
// device changes they published, and the alerts they showed. Each test starts in a fresh test
// world whose clock stands at a fixed instant, so every stamp is "20160229083000000".
class PeoplePlacesCapture : public QObject {
public:
    static constexpr char kStamp[] = "20160229083000000";

    QStringList sent;
    QList<QVariantMap> posted;
    QList<QZ_DeviceChanged> deviceUpdates;

    void start()
    {
        QZTestWorld::reset();
        sent.clear();
        posted.clear();
        deviceUpdates.clear();
        QZ_Clock::setFixedNow(QDateTime(QDate(2016, 2, 29), QTime(8, 30)));
        QZ_SocketPackageSender::setSink([this](const QString &payload) {
            sent << payload;
            return true;
        });
        QZ_NotificationCenter *center = QZ_NotificationCenter::defaultCenter();
        center->addObserver(this, QString::fromLatin1(QZ_SocketObject::kSocketReadData),
                            [this](const QZ_Notification &n) { posted << n.userInfo; });
        QZ_AppEvent<QZ_DeviceChanged>::subscribe(this, [this](const QZ_DeviceChanged &change) { deviceUpdates << change; });
    }

    void stop()
    {
        QZ_NotificationCenter::defaultCenter()->removeObserver(this);
        QZ_AppEvent<QZ_DeviceChanged>::unsubscribe(this);
        QZ_SocketPackageSender::setSink({});
    }

    QStringList alerts() const
    {
        return QZTestWorld::notifier().textsOfKind(QStringLiteral("alert"));
    }

    // One watch bound: wearer 7, imei 863000000000007, named Tom.
    static void bindTom(const QVariantMap &extra = {})
    {
        QVariantMap tom{{"wearID", 7}, {"imei", "863000000000007"}, {"wearName", "Tom"}};
        tom.insert(extra);
        QZ_GlobalData::shareQZData()->saveNewDeviceArray({tom});
    }
};
