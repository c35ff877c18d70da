/*
 * Keeps the guardians' relations to a watch in step with the traffic between app and server, and
 * answers which of them are taken. It changes no bind itself: observe reads the logged frames,
 * holds the request's form per connection, and applies it to the member list once the matching
 * reply reports success. The member list lives in DevServerPeoplePlaces, so takenMask reads what
 * setMemberRelation and removeMember wrote there.
 */
#include "DevServerRelations.h"

#include "DevServer.h"
#include "DevServerAccountWords.h"
#include "DevServerFrame.h"
#include "DevServerPeoplePlaces.h"
#include "DevServerWire.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The order matters: a name's place plus one is its relation number, so "妈妈" is 2.
const QStringList kFixedNames{"爸爸", "妈妈", "爷爷", "奶奶", "外公", "外婆"};

QVariantMap relationsJsonObject(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object().toVariantMap();
}

// The JSON after the third "&" of a reply ("<word>&<status>&<echo>&<json>").
QVariantMap replyJson(const QByteArray &payload)
{
    // Steps from one "&" to the next and stops early when one is lacking, which gives an empty
    // map. An "&" inside the JSON does no harm, as the search ends at the third.
    qsizetype at = -1;
    for (int i = 0; i < 3 && (at = payload.indexOf('&', at + 1)) >= 0; ++i) {
    }
    return at < 0 ? QVariantMap() : relationsJsonObject(payload.mid(at + 1));
}

QString memberId(const QVariantMap &member)
{
    return member.value("member").toMap().value("id").toString();
}
} // namespace

DevServerRelations::DevServerRelations(DevServer &server, DevServerAccountWords &accounts, DevServerPeoplePlaces &people)
    : QObject(&server)
    , mServer(server)
    , mAccounts(accounts)
    , mPeople(people)
{
    server.on("G_TRACKER_INFO", [this](const DevServerFrame &request) {
        return QByteArrayList{trackerInfo(request.connectionId, request.field(1), request.field(2))};
    });
    connect(&server, &DevServer::frameLogged, this, &DevServerRelations::observe);
    // A connection that closes before its reply came would otherwise leave its form behind.
    connect(&server, &DevServer::connectionClosed, this, [this](int connectionId) {
        mPendingBinds.remove(connectionId);
        mPendingUnbinds.remove(connectionId);
    });
}

int DevServerRelations::relationOf(const QVariantMap &member)
{
    // The wire number counts from 0 and the result from 1: relationship 1 gives 2. Without a
    // number the name decides, and an unknown name gives -1 + 1 = 0, which stands for no fixed
    // relation.
    bool isNumber = false;
    const int index = member.value("relationship").toInt(&isNumber);
    if (isNumber)
        return index + 1;
    return kFixedNames.indexOf(member.value("relationshipName").toString()) + 1;
}

QString DevServerRelations::takenMask(const QString &imei, const QString &userId) const
{
    QString mask(kFixedRelations, QLatin1Char('0'));
    for (const QVariant &item : mPeople.members(imei)) {
        const QVariantMap member = item.toMap();
        const int relation = relationOf(member);
        // The asking guardian's own relation stays "0", so it can be kept in an update. Relations
        // beyond the sixth have no place in the mask.
        if (memberId(member) != userId && relation >= 1 && relation <= kFixedRelations)
            mask[relation - 1] = QLatin1Char('1');
    }
    return mask;
}

std::optional<QString> DevServerRelations::userIdOf(int connectionId) const
{
    // Searches the accounts for one that holds this connection; nullopt means nobody is logged in
    // on it.
    for (const DevServerWorld::Account &account : mServer.world().accounts())
        if (mAccounts.connectionsOf(account.loginName).contains(connectionId))
            return account.userId;
    return std::nullopt;
}

QByteArray DevServerRelations::trackerInfo(int connectionId, const QString &echo, const QString &imei) const
{
    const auto userId = userIdOf(connectionId);
    if (!userId)
        return DevServerWire::reply("R_G_TRACKER_INFO", "E001", echo, QByteArrayLiteral("未登录"));
    if (imei.isEmpty())
        return DevServerWire::reply("R_G_TRACKER_INFO", "E302", echo, QStringLiteral("手表编号无效").toUtf8());
    const QVariantMap product = mAccounts.product(imei);
    const QVariantMap info{{"productId", product.value("productId")},
                           {"sVer", product.value("sVer")},
                           {"relationship", takenMask(imei, *userId)},
                           {"imei", imei}};
    return DevServerWire::reply("R_G_TRACKER_INFO", "0", echo, DevServerWire::json(info));
}

void DevServerRelations::observe(int connectionId, bool incoming, const QByteArray &payload)
{
    const DevServerFrame frame{payload, connectionId};
    const QString word = frame.word();
    // Requests are merely noted here, as the server may still refuse them. A second request on the
    // same connection replaces the first one's form.
    if (incoming) {
        if (word == QLatin1String("C_WEARER") || word == QLatin1String("U_WEARER"))
            mPendingBinds.insert(connectionId, relationsJsonObject(frame.field(2, true).toUtf8()));
        else if (word == QLatin1String("D_WEARER"))
            mPendingUnbinds.insert(connectionId, frame.field(2));
        return;
    }
    const bool success = frame.field(1) == QLatin1String("0");
    const auto userId = userIdOf(connectionId);
    if (word == QLatin1String("R_C_WEARER") || word == QLatin1String("R_U_WEARER")) {
        // Taken out before the status is checked, so a refused form cannot be applied by a later
        // reply.
        const QVariantMap sent = mPendingBinds.take(connectionId);
        if (!success || !userId)
            return;
        // The imei and the wearer's id come from the reply, the relation from the request.
        const QVariantMap wearer = replyJson(payload);
        setMemberRelation(wearer.value("imei").toString(), *userId,
                          {{"id", wearer.value("id")}, {"relationship", sent.value("relationship")},
                           {"relationshipName", sent.value("relationshipName")}});
    } else if (word == QLatin1String("R_D_WEARER")) {
        const QString wearerId = mPendingUnbinds.take(connectionId);
        if (!success || !userId)
            return;
        // The unbind names a wearer, but members are kept by imei, so the watches are searched for
        // that wearer.
        for (const QString &imei : mServer.world().imeis())
            if (mServer.world().wearer(imei).value("id").toString() == wearerId)
                removeMember(imei, *userId);
    }
}

void DevServerRelations::setMemberRelation(const QString &imei, const QString &userId, const QVariantMap &wire)
{
    if (imei.isEmpty())
        return;
    QVariantList members = mPeople.members(imei);
    // The record for a new member; the first one of a watch becomes its admin.
    QVariantMap member{{"wearerId", wire.value("id")}, {"member", QVariantMap{{"id", userId}}}, {"isAdmin", members.isEmpty()}};
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (memberId(members.at(i).toMap()) == userId) {
            // A known member keeps the rest of its record, such as isAdmin; taking it out here
            // avoids a duplicate when it is appended below.
            member = members.takeAt(i).toMap();
            break;
        }
    }
    // A QR bind (8021) sends no relation: the guardian takes the first free one.
    if (wire.value("relationship").isValid()) {
        member.insert("relationship", wire.value("relationship"));
        member.insert("relationshipName", wire.value("relationshipName"));
    } else if (!member.contains("relationship")) {
        // A mask of "010000" gives index 0, the first relation. With none free, 6 is stored, which
        // relationOf reads as 7, outside the mask.
        const qsizetype free = takenMask(imei, userId).indexOf(QLatin1Char('0'));
        member.insert("relationship", free < 0 ? kFixedRelations : free);
    }
    members.append(member);
    mPeople.setMembers(imei, members);
}

void DevServerRelations::removeMember(const QString &imei, const QString &userId)
{
    QVariantList members = mPeople.members(imei);
    // Removing a user who is no member leaves the list as it was.
    members.removeIf([&](const QVariant &m) { return memberId(m.toMap()) == userId; });
    mPeople.setMembers(imei, members);
}
