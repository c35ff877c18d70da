/*
 * Turns a JSON description into guardian accounts and per-watch maps keyed by IMEI, then answers
 * lookups and takes changes on them. fromJson() goes through the watches first and the guardians
 * second, since a guardian may only name a watch already loaded; the first error ends the reading
 * with no world. Lookups hand out copies, so a caller changes a record by editing its copy and
 * passing it back through updateAccount(), setWearer() or setLatestData(). Accounts keep the order
 * they were added in, while the watch maps are sorted by IMEI.
 */
#include "DevServerWorld.h"

#include "DevServerReport.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Wearer keys every record carries; the description gives only what differs between watches.
const QVariantMap kWearerDefaults{{"height", 120},
                                  {"weight", 25},
                                  {"avatarLut", ""},
                                  {"avatarType", "0"},
                                  {"createdTime", "20260901100000"},
                                  {"lastUpdatedTime", "20261201100000"},
                                  {"isAdmin", true}};

QStringList textList(const QVariant &value)
{
    QStringList out;
    for (const QVariant &item : value.toList())
        out.append(item.toString());
    return out;
}
} // namespace

DevServerWorld DevServerWorld::demo()
{
    QFile file(QStringLiteral(":/devserver/demo-world.json"));
    QString error;
    std::optional<DevServerWorld> world;
    // When the file does not open, fromJson() is not called and error stays empty; the message
    // below then falls back to the file's own error text.
    if (file.open(QIODevice::ReadOnly))
        world = fromJson(file.readAll(), &error);
    // The file is built into the library: a world that does not read is a broken build.
    if (!world)
        qFatal("demo world: %s", qPrintable(error.isEmpty() ? file.errorString() : error));
    return *world;
}

std::optional<DevServerWorld> DevServerWorld::fromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!document.isObject())
        return fail(QStringLiteral("world description: ") + parseError.errorString());
    const QVariantMap root = document.object().toVariantMap();

    DevServerWorld world;
    world.mCodes = root.value(QStringLiteral("codes")).toMap();
    // The first guardian's login name is the default "userMobile" of the watches. With no
    // guardians the chained value() calls yield an empty string rather than fail.
    const QString guardian = root.value(QStringLiteral("guardians")).toList().value(0).toMap().value("loginName").toString();
    for (const QVariant &item : root.value(QStringLiteral("watches")).toList()) {
        const QVariantMap watch = item.toMap();
        const QString imei = watch.value(QStringLiteral("imei")).toString();
        if (imei.isEmpty())
            return fail(QStringLiteral("world description: a watch without \"imei\""));
        // Later inserts win: the defaults, then the guardian's number, then the description's own
        // keys. A wearer with "height" 130 replaces the default 120. The IMEI goes in last, so the
        // record cannot disagree with the key it is stored under.
        QVariantMap wearer = kWearerDefaults;
        wearer.insert(QStringLiteral("userMobile"), guardian);
        wearer.insert(watch.value(QStringLiteral("wearer")).toMap());
        wearer.insert(QStringLiteral("imei"), imei);
        world.setWearer(wearer);
        world.setProduct(imei, watch.value(QStringLiteral("product")).toMap());
        const QVariantMap report = watch.value(QStringLiteral("report")).toMap();
        QVariantMap latest = DevServerReport::make(imei, report.value("lat").toDouble(), report.value("lon").toDouble(),
                                                   report.value("address").toString(), report.value("battery").toInt(),
                                                   report.value("steps").toInt(), QDateTime::currentDateTime());
        // A WiFi fix names its type and the networks the watch saw ({m, i, s}).
        QVariantMap fix = latest.value(QStringLiteral("lct")).toMap();
        // Tested with contains() so that a report without a "type" keeps whatever make() put
        // there, instead of being overwritten with 0.
        if (report.contains(QStringLiteral("type")))
            fix.insert(QStringLiteral("t"), report.value(QStringLiteral("type")).toInt());
        if (report.contains(QStringLiteral("wifi")))
            fix.insert(QStringLiteral("wifi"), report.value(QStringLiteral("wifi")).toList());
        latest.insert(QStringLiteral("lct"), fix);
        world.setLatestData(imei, latest);
        world.mDescriptions.insert(imei, watch);
    }
    for (const QVariant &item : root.value(QStringLiteral("guardians")).toList()) {
        const QVariantMap g = item.toMap();
        Account account{g.value("userId").toString(),       g.value("loginName").toString(),
                        g.value("password").toString(),     g.value("token").toString(),
                        textList(g.value("watches")),       textList(g.value("memberOf")),
                        g.value("profile").toMap()};
        // Both keys are needed later: account() searches by login name, updateAccount() and
        // wearersOf() by user id.
        if (account.userId.isEmpty() || account.loginName.isEmpty())
            return fail(QStringLiteral("world description: a guardian without \"userId\" or \"loginName\""));
        // mWearers is already complete here, so a mistyped IMEI is caught while loading and not
        // later as a watch missing from wearersOf().
        for (const QString &imei : std::as_const(account.imeis))
            if (!world.mWearers.contains(imei))
                return fail(QStringLiteral("world description: guardian %1 names the unknown watch %2")
                                .arg(account.loginName, imei));
        world.addAccount(account);
    }
    return world;
}

void DevServerWorld::addAccount(const Account &account)
{
    mAccounts.append(account);
}

void DevServerWorld::updateAccount(const Account &account)
{
    // Matches on the user id, so the login name may change too. An unknown id changes nothing; no
    // account is added.
    for (Account &a : mAccounts)
        if (a.userId == account.userId)
            a = account;
}

std::optional<DevServerWorld::Account> DevServerWorld::account(const QString &loginName) const
{
    for (const Account &a : mAccounts)
        if (a.loginName == loginName)
            return a;
    return std::nullopt;
}

std::optional<DevServerWorld::Account> DevServerWorld::authenticate(const QString &loginName,
                                                                    const QString &password) const
{
    const auto found = account(loginName);
    // An empty password is refused even for an account whose stored password is empty, as when the
    // description leaves it out.
    if (found && !password.isEmpty() && found->password == password)
        return found;
    return std::nullopt;
}

void DevServerWorld::setWearer(const QVariantMap &wearer)
{
    mWearers.insert(wearer.value(QStringLiteral("imei")).toString(), wearer);
}

void DevServerWorld::setLatestData(const QString &imei, const QVariantMap &latest)
{
    mLatest.insert(imei, latest);
}

QVariantList DevServerWorld::wearersOf(const QString &userId) const
{
    QVariantList out;
    for (const Account &a : mAccounts) {
        if (a.userId != userId)
            continue;
        for (const QString &imei : a.imeis) {
            if (!mWearers.contains(imei))
                continue;
            QVariantMap wearer = mWearers.value(imei);
            // Overrides the record's own "isAdmin", because the answer depends on who asks. With
            // imeis {A, B} and memberOf {B}, A comes out true and B false.
            wearer.insert(QStringLiteral("isAdmin"), !a.memberOf.contains(imei));
            out.append(wearer);
        }
    }
    return out;
}

QStringList DevServerWorld::boundImeis() const
{
    QStringList bound;
    // The outer loop runs over the watches, so the result is in IMEI order; the second contains()
    // keeps a watch shared by two guardians from being listed twice.
    for (const QString &imei : imeis())
        for (const Account &account : mAccounts)
            if (account.imeis.contains(imei) && !bound.contains(imei))
                bound << imei;
    return bound;
}
