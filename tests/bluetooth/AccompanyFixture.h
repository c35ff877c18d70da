/*
 * Gives a test the shared Bluetooth engine on a scripted world, and a count of the accompany
 * changes published meanwhile. setUp installs the world as the central source, then fetches the
 * engine and registers two watches by IMEI; tearDown takes this apart again. Engine, source and
 * subscription are reached through static calls, so a test that skips tearDown leaves them to the
 * next one.
 */
#pragma once

#include "QZTestWorld.h"
#include "QZ_BlueToothEngine.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_Timing.h"
#include "QZ_AppEvent.h"

#include <QObject>
#include <memory>

// The accompany engine on a loopback world with the demo's vq71 ("A5856D", 小明) in reach at
// -60 dBm (or its own signal), connecting 500 ms after a request, and the vq18w ("FF27A1", 小刚) registered but
// silent. Counts the accompany changes it hears.
struct AccompanyFixture {
    static inline const QString vq71Imei = QStringLiteral("860000000000011");
    static inline const QString vq71Address = QStringLiteral("AC:00:00:00:00:11");
    static inline const QString vq18wImei = QStringLiteral("860000000000045");

    std::unique_ptr<QZ_LoopbackBleWorld> world;
    // Borrowed from the shared instance, so it is valid only between setUp and tearDown.
    QZ_BlueToothEngine *engine = nullptr;
    QObject observer;
    int notifications = 0;

    // The default link drop lasts 3600 * 1000 ms, one hour of virtual time.
    void setUp(qint64 connectDelayMsecs = 500, qint64 dropsLinkForMsecs = 3600 * 1000,
               const QList<QZ_ScriptedPeripheral::Signal> &vq71Signal = {})
    {
        QZTestWorld::reset();
        QZ_BlueToothEngine::destroyShareQZBlueTooth();
        world = std::make_unique<QZ_LoopbackBleWorld>();
        QZ_ScriptedPeripheral vq71;
        vq71.name = QStringLiteral("A5856D");
        vq71.address = vq71Address;
        vq71.connectDelayMsecs = connectDelayMsecs;
        vq71.dropsLinkForMsecs = dropsLinkForMsecs;
        vq71.rssiTimeline = vq71Signal;
        world->addPeripheral(vq71);
        QZ_BleCentralSource::install(world.get());
        engine = QZ_BlueToothEngine::shareQZBlueTooth();
        engine->updateDeviceWithInfo(device(vq71Imei, QStringLiteral("小明")));
        engine->updateDeviceWithInfo(device(vq18wImei, QStringLiteral("小刚")));
        // Zeroed after the registrations, just before subscribing, so a test counts from 0.
        notifications = 0;
        QZ_AppEvent<QZ_AccompanyChanged>::subscribe(&observer, [this](const QZ_AccompanyChanged &) { ++notifications; });
    }

    void tearDown()
    {
        // The handler captures this fixture, so it must go before the fixture does.
        QZ_AppEvent<QZ_AccompanyChanged>::unsubscribe(&observer);
        QZ_BlueToothEngine::destroyShareQZBlueTooth();
        // The source holds a plain pointer to the world, so it is cleared before the world is
        // freed.
        QZ_BleCentralSource::install(nullptr);
        world.reset();
    }

    static QVariantMap device(const QString &imei, const QString &wearName = {})
    {
        return {{QStringLiteral("imei"), imei}, {QStringLiteral("wearName"), wearName}};
    }
    int vq71State() const { return engine->getConnectStatusByImei(vq71Imei); }
    static QStringList toasts() { return QZTestWorld::notifier().textsOfKind(QStringLiteral("toast")); }
    static QStringList alerts() { return QZTestWorld::notifier().textsOfKind(QStringLiteral("alert")); }
};
