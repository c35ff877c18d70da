#include "DevServerWorld.h"

namespace {
// Status text of a report: battery at 12-14, locating switch 15, interval 16-17, collision
// switch 18 and level 19, belt switch 21, taken-off flag 22, Bluetooth 23.
QString statusText(int battery)
{
    return QStringLiteral("000000000000") + QStringLiteral("%1").arg(battery, 3, 10, QLatin1Char('0'))
           + QStringLiteral("1100101000");
}

QVariantMap report(const QString &imei, double lat, double lon, const QString &address, int battery, int steps)
{
    const QVariantMap fix{{"wt", 1},
                          {"i", "20261213083000"},
                          {"id", 1},
                          {"t", 0},
                          {"o", lon},
                          {"u", lat},
                          {"radius", 30},
                          {"address", address},
                          {"wifi", QVariantList{}},
                          {"signal", 4}};
    return {{"imei", imei},
            {"st", statusText(battery)},
            {"lct", fix},
            {"act", QVariantMap{{"ss", steps}}},
            {"hit", ""},
            {"hourTime24", 1}};
}

QVariantMap wearerRecord(const QString &id, const QString &imei, const QString &name, int gender,
                         const QString &dob, const QString &mobile)
{
    return {{"id", id},
            {"imei", imei},
            {"name", name},
            {"gender", gender},
            {"height", 120},
            {"weight", 25},
            {"dob", dob},
            {"avatarLut", ""},
            {"avatarType", "0"},
            {"createdTime", "20260901100000"},
            {"lastUpdatedTime", "20261201100000"},
            {"relationship", 1},
            {"relationshipPic", 1},
            {"mobile", mobile},
            {"userMobile", "13800000000"},
            {"isAdmin", true}};
}
} // namespace

DevServerWorld DevServerWorld::demo()
{
    DevServerWorld world;
    const QString first = QStringLiteral("860000000000011");
    const QString second = QStringLiteral("860000000000029");
    world.setWearer(wearerRecord("5001", first, QStringLiteral("小明"), 1, "20180506", "13900000001"));
    world.setWearer(wearerRecord("5002", second, QStringLiteral("小红"), 2, "20200312", "13900000002"));
    world.setLatestData(first, report(first, 22.543096, 114.057865, QStringLiteral("深圳市福田区福中三路"), 85, 3120));
    world.setLatestData(second, report(second, 22.533001, 114.055110, QStringLiteral("深圳市福田区福华路"), 18, 860));
    world.addAccount({"10001", "13800000000", "demo1234", "demo-token-10001", {first, second}});
    return world;
}

void DevServerWorld::addAccount(const Account &account)
{
    mAccounts.append(account);
}

void DevServerWorld::updateAccount(const Account &account)
{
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
        for (const QString &imei : a.imeis)
            if (mWearers.contains(imei))
                out.append(mWearers.value(imei));
    }
    return out;
}
