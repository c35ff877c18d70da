/*
 * Lets a watch's administrator hand over the role or remove a member. Both handlers take the same
 * path: parse the JSON body, trace the connection to a user id, check that user's flag in the
 * watch's member list, find the target, store the changed list and then raise the event for the
 * target's account. The member lists come from DevServerPeoplePlaces and the accounts from the
 * server's world, so changeAdmin writes to both.
 */
#include "DevServerMemberWords.h"

#include "DevServer.h"
#include "DevServerAccountWords.h"
#include "DevServerFrame.h"
#include "DevServerPeoplePlaces.h"
#include "DevServerWire.h"
#include "DevServerWorldEvents.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
QVariantMap memberBody(const DevServerFrame &request)
{
    // Text that is not a JSON object gives an empty map, so the handlers then see empty values
    // instead of an error.
    return QJsonDocument::fromJson(request.field(2, true).toUtf8()).object().toVariantMap();
}

QString memberKeyOf(const QVariant &value)
{
    // Ids may be text or numbers: 12 and "12" both become "12" and compare equal. A missing value
    // becomes "0".
    return value.typeId() == QMetaType::QString ? value.toString() : QString::number(value.toLongLong());
}

QString memberIdOf(const QVariantMap &member)
{
    return memberKeyOf(member.value("member").toMap().value("id"));
}

QByteArrayList answer(const DevServerFrame &request, const QString &status, const QString &message)
{
    // The request's field 1 goes back in the reply, whose word is the request's own with R_ in
    // front, such as R_WEARER_CHANGE_ADMIN.
    return {DevServerWire::reply(QStringLiteral("R_") + request.word(), status, request.field(1), message.toUtf8())};
}
} // namespace

DevServerMemberWords::DevServerMemberWords(DevServer &server, DevServerAccountWords &accounts, DevServerPeoplePlaces &people,
                                           DevServerWorldEvents &events)
    : mServer(server)
    , mAccounts(accounts)
    , mPeople(people)
    , mEvents(events)
{
    // The handlers capture this, so the object must live as long as the server can dispatch these
    // words.
    server.on("WEARER_CHANGE_ADMIN", [this](const DevServerFrame &request) { return changeAdmin(request); });
    server.on("WEARER_ADMIN_DELETE", [this](const DevServerFrame &request) { return removeMember(request); });
}

std::optional<QString> DevServerMemberWords::userIdOf(int connectionId) const
{
    for (const DevServerWorld::Account &account : mServer.world().accounts())
        if (mAccounts.connectionsOf(account.loginName).contains(connectionId))
            return account.userId;
    return std::nullopt;
}

std::optional<QString> DevServerMemberWords::loginNameOf(const QString &userId) const
{
    for (const DevServerWorld::Account &account : mServer.world().accounts())
        if (account.userId == userId)
            return account.loginName;
    return std::nullopt;
}

bool DevServerMemberWords::administers(const QString &userId, const QString &imei) const
{
    for (const QVariant &item : mPeople.members(imei)) {
        const QVariantMap member = item.toMap();
        // The first entry with the user's id decides; a user who is not in the list administers
        // nothing.
        if (memberIdOf(member) == userId)
            return member.value("isAdmin").toBool();
    }
    return false;
}

qsizetype DevServerMemberWords::indexOfMember(const QVariantList &members, const QVariant &wearerId, const QString &askerId) const
{
    for (qsizetype i = 0; i < members.size(); ++i) {
        const QVariantMap member = members.at(i).toMap();
        // If asker 7 and member 9 share binding 3, a request for 3 finds 9, so the asker is never
        // the target.
        if (memberKeyOf(member.value("wearerId")) == memberKeyOf(wearerId) && memberIdOf(member) != askerId)
            return i;
    }
    return -1;
}

QByteArrayList DevServerMemberWords::changeAdmin(const DevServerFrame &request)
{
    const QVariantMap change = memberBody(request);
    const QString imei = change.value("imei").toString();
    const auto asker = userIdOf(request.connectionId);
    if (!asker || !administers(*asker, imei))
        return answer(request, QStringLiteral("1"), QStringLiteral("您不是该手表的管理员"));
    QVariantList members = mPeople.members(imei);
    const qsizetype index = indexOfMember(members, change.value("wearerId"), *asker);
    if (index < 0)
        return answer(request, QStringLiteral("1"), QStringLiteral("该成员不存在"));
    for (qsizetype i = 0; i < members.size(); ++i) {
        QVariantMap member = members.at(i).toMap();
        // Each entry is rewritten, so exactly one administrator is left whatever the flags were
        // before.
        member.insert("isAdmin", i == index);
        members[i] = member;
    }
    mPeople.setMembers(imei, members);
    // The asker is now an ordinary member of the watch.
    if (const auto login = loginNameOf(*asker)) {
        auto account = mServer.world().account(*login);
        // The check keeps the watch from being listed twice when the asker already had it as a
        // member.
        if (account && !account->memberOf.contains(imei)) {
            account->memberOf.append(imei);
            mServer.world().updateAccount(*account);
        }
    }
    // A target without an account in the world still gets the role in the list, but no event is
    // raised.
    if (const auto login = loginNameOf(memberIdOf(members.at(index).toMap())))
        mEvents.makeAdministrator(*login, imei);
    return answer(request, QStringLiteral("0"), QStringLiteral("转让成功"));
}

QByteArrayList DevServerMemberWords::removeMember(const DevServerFrame &request)
{
    const QVariantMap removal = memberBody(request);
    const QString imei = removal.value("imei").toString();
    const auto asker = userIdOf(request.connectionId);
    if (!asker || !administers(*asker, imei))
        return answer(request, QStringLiteral("1"), QStringLiteral("您不是该手表的管理员"));
    QVariantList members = mPeople.members(imei);
    const qsizetype index = indexOfMember(members, removal.value("wearerId"), *asker);
    // Binding and member id must both fit the entry found, or nothing is removed.
    if (index < 0 || memberIdOf(members.at(index).toMap()) != memberKeyOf(removal.value("memberId")))
        return answer(request, QStringLiteral("1"), QStringLiteral("该成员不存在"));
    // The id is read from the entry as it is taken out, since the index no longer points to it
    // afterwards.
    const QString removedId = memberIdOf(members.takeAt(index).toMap());
    mPeople.setMembers(imei, members);
    if (const auto login = loginNameOf(removedId))
        mEvents.removeMember(*login, imei);
    return answer(request, QStringLiteral("0"), QStringLiteral("解绑成功"));
}
