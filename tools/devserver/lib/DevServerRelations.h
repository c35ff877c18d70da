#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

class DevServer;
class DevServerAccountWords;
class DevServerPeoplePlaces;

// The relations the guardians bound to a watch have taken, as G_TRACKER_INFO answers them: the
// watch's "productId" and "sVer", its "imei" and "relationship", one character per fixed relation
// ("1" taken by another guardian, "0" free). It follows the watch's members: a bind (C_WEARER)
// that succeeds makes the guardian a member with the relation it sent, an update (U_WEARER) moves
// it, an unbind (D_WEARER) frees it.
//
//   DevServer server; DevServerSimulation simulation(server);   // installs one
//   simulation.relations().takenMask("860000000000029", "10001")   // "010000": 妈妈 is taken
class DevServerRelations : public QObject {
    Q_OBJECT
public:
    static constexpr int kFixedRelations = 6;

    DevServerRelations(DevServer &server, DevServerAccountWords &accounts, DevServerPeoplePlaces &people);

    // The mask the guardian with this user id is shown: the relations of the other members.
    QString takenMask(const QString &imei, const QString &userId) const;

private:
    QByteArray trackerInfo(int connectionId, const QString &echo, const QString &imei) const;
    void observe(int connectionId, bool incoming, const QByteArray &payload);
    std::optional<QString> userIdOf(int connectionId) const;
    void setMemberRelation(const QString &imei, const QString &userId, const QVariantMap &wire);
    void removeMember(const QString &imei, const QString &userId);
    // The fixed relation (1-6) of a member: its "relationship" number, else its name's place.
    static int relationOf(const QVariantMap &member);

    DevServer &mServer;
    DevServerAccountWords &mAccounts;
    DevServerPeoplePlaces &mPeople;
    QHash<int, QVariantMap> mPendingBinds;  // connection -> the wearer form of its C_WEARER or U_WEARER
    QHash<int, QString> mPendingUnbinds;    // connection -> wearer id of its D_WEARER
};
