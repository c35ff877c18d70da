#pragma once

#include <QByteArrayList>
#include <QString>
#include <QVariantMap>
#include <optional>

class DevServer;
class DevServerAccountWords;
class DevServerPeoplePlaces;
class DevServerWorldEvents;
struct DevServerFrame;

// The administrator's member changes: WEARER_CHANGE_ADMIN {imei, wearerId} hands the role to the
// member of that binding, WEARER_ADMIN_DELETE {imei, wearerId, memberId} removes that member.
// Only the guardian who administers the watch may ask; anyone else gets status "1" with a
// message. On success the member concerned hears P_WADC (DevServerWorldEvents).
//
//   DevServer server; DevServerSimulation simulation(server);   // installs one
class DevServerMemberWords {
public:
    DevServerMemberWords(DevServer &server, DevServerAccountWords &accounts, DevServerPeoplePlaces &people,
                         DevServerWorldEvents &events);

private:
    QByteArrayList changeAdmin(const DevServerFrame &request);
    QByteArrayList removeMember(const DevServerFrame &request);
    std::optional<QString> userIdOf(int connectionId) const;
    std::optional<QString> loginNameOf(const QString &userId) const;
    bool administers(const QString &userId, const QString &imei) const;
    // The member of the binding, other than the asker (bindings may share an id).
    qsizetype indexOfMember(const QVariantList &members, const QVariant &wearerId, const QString &askerId) const;

    DevServer &mServer;
    DevServerAccountWords &mAccounts;
    DevServerPeoplePlaces &mPeople;
    DevServerWorldEvents &mEvents;
};
