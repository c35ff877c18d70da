/*
 * Two doubles that turn what happens into strings, so that a test can compare a whole sequence,
 * order included, in one step. The socket double answers from fields the test sets and only notes
 * logins and connects, without network traffic. The event recorder subscribes to four watch cache
 * events and flattens each one to a line in its list.
 */
#pragma once

#include "QZ_SessionSocket.h"
#include "QZ_WatchCacheEvents.h"

#include <QObject>
#include <QStringList>

// A device-server connection that records what the session asked of it.
class RecordingSessionSocket : public QZ_SessionSocket {
public:
    bool reachable = true;
    bool connected = false;
    QStringList calls; // "login:<name>:<password>" or "connect"

    bool getNetReachability() override { return reachable; }
    bool getSocketConnectable() override { return connected; }
    void socketLoginWithPassword(const QString &name, const QString &password) override
    {
        // The note changes neither flag: after a login, connected stays false until the test sets
        // it.
        calls << QStringLiteral("login:%1:%2").arg(name, password);
    }
    void connectSocket() override { calls << QStringLiteral("connect"); }
};

// Records every event the watch cache itself publishes while it lives, as "name:argument".
class RecordingCacheEvents : public QObject {
public:
    QStringList calls;

    RecordingCacheEvents()
    {
        QZ_AppEvent<QZ_WatchJoined>::subscribe(this, [this](const QZ_WatchJoined &joined) {
            calls << "joined:" + joined.device.value("imei").toString();
        });
        QZ_AppEvent<QZ_WatchStored>::subscribe(this, [this](const QZ_WatchStored &stored) {
            calls << "stored:" + stored.device.value("imei").toString();
        });
        QZ_AppEvent<QZ_WatchRemoved>::subscribe(this, [this](const QZ_WatchRemoved &removed) {
            calls << "removed:" + removed.imei + "/" + removed.wearerKey;
        });
        QZ_AppEvent<QZ_FenceAlarmSwitched>::subscribe(this, [this](const QZ_FenceAlarmSwitched &switched) {
            // One arg() call fills the three places at once, so a "%1" inside an id is not
            // replaced in turn. Switching area 5 on for wearer w1 gives "fenceSwitch:1/5/w1".
            calls << QStringLiteral("fenceSwitch:%1/%2/%3")
                         .arg(switched.enabled ? "1" : "0", switched.areaId.toString(), switched.wearerKey);
        });
    }
};
