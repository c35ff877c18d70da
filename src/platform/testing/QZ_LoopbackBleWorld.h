#pragma once

#include "QZ_BleCentral.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>

#include <memory>
#include <vector>

class QZ_LoopbackBleCentral;

// A peripheral's own answer to what a central writes to it (a scripted watch, a boot loader).
class QZ_LoopbackGattResponder {
public:
    virtual ~QZ_LoopbackGattResponder() = default;
    virtual void didReceiveWrite(const QString &service, const QString &characteristic, const QByteArray &value) = 0;
};

// A peripheral as a script gives it.
struct QZ_ScriptedPeripheral {
    struct Signal {
        qint64 atMsecs = 0; // from the world's start
        int rssi = 0;       // 0: out of reach from then on
    };
    QString name;
    QString address;
    // The signal from each instant on; none: in reach at -60 dBm all the time.
    QList<Signal> rssiTimeline;
    qint64 connectDelayMsecs = 500;
    // How late the end of a cancelled link is reported (a radio slow to tear the link down).
    qint64 disconnectReportDelayMsecs = 0;
    bool failsToConnect = false;
    // False: a discovery of its services is never answered (a radio stack stuck after the link).
    bool answersServiceDiscovery = true;
    // How long the peripheral stays out of reach when its link is dropped (dropLinks()); 0: it
    // takes no part in a drop.
    qint64 dropsLinkForMsecs = 0;
    QList<QZ_BleServiceInfo> services;
};

// The loopback twin of the phone's adapter: scripted peripherals that advertise, connect, drop
// their links and answer GATT requests inside the process, all on QZ_Timing's time, for tests and
// the demo. It is a central source: every central it makes hears the same peripherals.
class QZ_LoopbackBleWorld : public QObject, public QZ_BleCentralSource {
    Q_OBJECT
public:
    // Each scanning central hears every peripheral in reach once per tick.
    static constexpr qint64 kTickMsecs = 500;

    explicit QZ_LoopbackBleWorld(QObject *parent = nullptr);
    ~QZ_LoopbackBleWorld() override;

    // {"peripherals": [{"name", "address", "rssi": [{"at", "rssi"}], "connectMsecs", "failsToConnect",
    // "dropsLinkForMsecs"}]}; entries without a name or an address are skipped. A watch entry with
    // "application": {"imei", "version"} is a scripted watch application, and with it "bootLoader":
    // {"address", "expectedImage" (base64), "receiptDelayMsecs"} the boot loader it restarts into.
    static std::unique_ptr<QZ_LoopbackBleWorld> fromJson(const QJsonObject &script);

    void addPeripheral(const QZ_ScriptedPeripheral &peripheral);
    std::unique_ptr<QZ_BleCentral> makeCentral() override;

    QZ_BleAdapterState adapterState() const { return mAdapter; }
    // Switching the adapter off drops every link and request of every central without a report
    // besides the state.
    void setAdapterState(QZ_BleAdapterState state);
    // The peripheral's link drops (reported to its central), and it stays out of reach for its
    // script's time; every peripheral whose script drops when the address is empty.
    void dropLinks(const QString &address = {});
    // Out of reach a peripheral neither advertises nor connects; its link drops.
    void setInReach(const QString &address, bool inReach);
    // A peripheral whose radio hangs still advertises but refuses every connection asked for from
    // now on, until it is set back (switched off and on again).
    void setFailsToConnect(const QString &address, bool fails);
    // Whether some central of the world has a link to the peripheral, or a request outstanding.
    bool isLinked(const QString &address) const;
    bool hasRequest(const QString &address) const;
    void setValue(const QString &address, const QString &service, const QString &characteristic, const QByteArray &value);
    // A notification to every central subscribed to the characteristic.
    void notify(const QString &address, const QString &service, const QString &characteristic, const QByteArray &value);
    // The writes the peripheral received, oldest first.
    QList<QByteArray> writesTo(const QString &address) const { return mWrites.value(address); }
    // Who answers the peripheral's writes (not owned; nullptr: nobody).
    void setResponder(const QString &address, QZ_LoopbackGattResponder *responder);

    // From now on the peripheral's signal is this many dBm (0: out of reach).
    void setSignal(const QString &address, int rssi);
    // The peripheral's signal now; 0 out of reach or unknown.
    int rssiNow(const QString &address) const;
    const QList<QZ_ScriptedPeripheral> &peripherals() const { return mPeripherals; }
    const QZ_ScriptedPeripheral *peripheral(const QString &address) const;
    QByteArray value(const QString &address, const QString &service, const QString &characteristic) const;

signals:
    // A central wrote to one of the peripheral's characteristics, or switched its notifications.
    void written(const QString &address, const QString &characteristic, const QByteArray &value);
    void subscriptionChanged(const QString &address, const QString &characteristic, bool subscribed);

private:
    friend class QZ_LoopbackBleCentral;
    void forget(QZ_LoopbackBleCentral *central) { mCentrals.removeAll(central); }
    // A watch's application on the air as the script has it, and the boot loader it restarts into.
    void addScriptedWatch(const QZ_ScriptedPeripheral &air, const QJsonObject &application, const QJsonObject &bootLoader);
    void recordWrite(const QString &address, const QByteArray &value) { mWrites[address].append(value); }
    void deliverWrite(const QString &address, const QString &service, const QString &characteristic,
                      const QByteArray &value);
    static QString valueKey(const QString &address, const QString &service, const QString &characteristic);

    QList<QZ_ScriptedPeripheral> mPeripherals;
    QList<QZ_LoopbackBleCentral *> mCentrals;
    QHash<QString, qint64> mAbsentUntil; // address -> clock msecs
    QSet<QString> mOutOfReach;
    QHash<QString, QByteArray> mValues;
    QHash<QString, QList<QByteArray>> mWrites;
    QHash<QString, QZ_LoopbackGattResponder *> mResponders;
    QZ_BleAdapterState mAdapter = QZ_BleAdapterState::PoweredOn;
    qint64 mStartMsecs = 0;
    // The scripted watches and boot loaders a script made; last, so they leave before the world's
    // tables they answer through.
    std::vector<std::unique_ptr<QObject>> mScriptedResponders;
};
