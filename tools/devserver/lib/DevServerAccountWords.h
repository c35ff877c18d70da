#pragma once

#include "DevServerWorld.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

class DevServer;
struct DevServerFrame;

// Teaches a DevServer the account and binding words, answered from its world: the login line
// REQ (ARE with the account's watches), Q_WEARER, C_WEARER (by the code the watch shows, 8020, or
// by a family binding code, 8021), U_WEARER, D_WEARER, G_BINDING_VALIDATION_CODE,
// G_TRACKER_VALIDATION_CODE, Q_TRACKER_INFO, U_PASSWORD and C_TELLER_MEMBER. Each connection
// is logged in on its own; requests of a connection that is not logged in are refused ("E001").
// A good login of an account that another connection is logged in as sends that connection KOT
// (the account was logged in elsewhere) and ends its session there.
//
//   DevServer server; DevServerAccountWords words(server);   // then the client logs in as
//   "13800000000" / "demo1234" (DevServerWorld::demo()) and sees its three watches.
class DevServerAccountWords : public QObject {
    Q_OBJECT
public:
    explicit DevServerAccountWords(DevServer &server);

    // Product data the login reply and Q_TRACKER_INFO report for a watch (productId, sVer, bVer,
    // fVer, online), kept in the world; a watch without its own has a vq71 of software version 73.
    void setProduct(const QString &imei, const QVariantMap &product);
    QVariantMap product(const QString &imei) const;
    // The code a watch shows after G_TRACKER_VALIDATION_CODE (what the guardian types in): the
    // world's "watchCode" when it fixes one, else six random digits.
    QString watchCode(const QString &imei) const { return mWatchCodes.value(imei); }
    // Off: a second login of an account leaves the first connection logged in, and unknowing.
    void setKickOut(bool on) { mKickOut = on; }
    // The status C_TELLER_MEMBER answers with: "0" (the toy is registered, the default), "1" (the
    // toy is locked to another account; the reply carries the reason) or "2".
    void setToyStatus(const QString &status) { mToyStatus = status; }
    // The connections logged in as this login name.
    QList<int> connectionsOf(const QString &loginName) const { return mSessions.keys(loginName); }
    // The watches of the account the connection logged in as; none before a login.
    QStringList watchesOf(int connectionId) const;
    // The map provider the account's latest good login line named ("amap", "google"); empty
    // before one.
    QString mapProviderOf(const QString &loginName) const { return mMapProviders.value(loginName); }

private:
    // The account the frame's connection logged in as.
    std::optional<DevServerWorld::Account> session(const DevServerFrame &frame) const;
    QByteArray login(const DevServerFrame &frame);
    QByteArray wearerList(const DevServerFrame &frame);
    QByteArray bind(const DevServerFrame &frame);
    QByteArray updateWearer(const DevServerFrame &frame);
    QByteArray unbind(const DevServerFrame &frame);
    QByteArray bindingCode(const DevServerFrame &frame);
    QByteArray showWatchCode(const DevServerFrame &frame);
    QByteArray trackerInfo(const DevServerFrame &frame);
    QByteArray changePassword(const DevServerFrame &frame);
    QByteArray registerToy(const DevServerFrame &frame);
    // Binds the watch to the connection's account, creating its wearer record when new.
    // The world's fixed code of that name, else six random digits.
    QString newCode(const QString &name) const;
    QVariantMap bindWatch(DevServerWorld::Account account, const QString &imei, const QVariantMap &wire);

    DevServer &mServer;
    QHash<int, QString> mSessions;          // connection id -> login name
    QHash<QString, QString> mMapProviders;  // login name -> map provider of its latest login line
    QHash<QString, QString> mWatchCodes;    // imei -> code shown on the watch
    QHash<QString, QString> mBindingCodes;  // family binding code -> imei
    int mNextWearerId = 7001;
    bool mKickOut = true;
    QString mToyStatus = QStringLiteral("0");
};
