#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// What the simulated server knows: guardian accounts and their watches, each watch as its
// wearer record, its product data and its latest report, all in wire form (the keys the server
// sends), plus the rest of the watch's description (route, fence, places, track, numbers,
// settings) for the word sets and the world's events to read. The scripted words read and change
// it. demo() is the world of world/demo-world.json, which the demo run and the tests share.
class DevServerWorld {
public:
    struct Account {
        QString userId;
        QString loginName;
        QString password;
        QString token;
        QStringList imeis{};    // watches bound to this guardian
        QStringList memberOf{}; // of those, the ones this guardian is a member of, not the administrator
        QVariantMap profile{};  // the account service's: "name", "email", "qq", "phone"
    };

    static DevServerWorld demo();
    // A world from its JSON description; nothing (and the reason in error) when it does not read.
    static std::optional<DevServerWorld> fromJson(const QByteArray &json, QString *error = nullptr);

    void addAccount(const Account &account);
    // Replaces the account with the same user id (bindings, password).
    void updateAccount(const Account &account);
    std::optional<Account> account(const QString &loginName) const;
    QList<Account> accounts() const { return mAccounts; }
    // Checks a login name and password; the account on success.
    std::optional<Account> authenticate(const QString &loginName, const QString &password) const;

    void setWearer(const QVariantMap &wearer); // keyed by its "imei"
    void setLatestData(const QString &imei, const QVariantMap &latest);
    QStringList imeis() const { return mWearers.keys(); }
    // The watches some guardian has bound: the answers about every watch leave out a spare one.
    QStringList boundImeis() const;
    QVariantMap wearer(const QString &imei) const { return mWearers.value(imei); }
    QVariantMap latestData(const QString &imei) const { return mLatest.value(imei); }
    // Wearer records of the account's watches, in the order they were bound, each with the
    // account's own "isAdmin".
    QVariantList wearersOf(const QString &userId) const;

    // productId, sVer, bVer, fVer, online; empty for a watch the description gave none.
    QVariantMap product(const QString &imei) const { return mProducts.value(imei); }
    void setProduct(const QString &imei, const QVariantMap &product) { mProducts.insert(imei, product); }
    // The watch's entry of the description (route, fence, places, track, familyNumbers, ...).
    QVariantMap description(const QString &imei) const { return mDescriptions.value(imei); }
    // Codes the real service would send by SMS or show on a watch, fixed so a person can type them
    // ("watchCode", "bindingCode"); empty when the world fixes none.
    QString code(const QString &name) const { return mCodes.value(name).toString(); }

private:
    QList<Account> mAccounts;
    QMap<QString, QVariantMap> mWearers;
    QMap<QString, QVariantMap> mLatest;
    QMap<QString, QVariantMap> mProducts;
    QMap<QString, QVariantMap> mDescriptions;
    QVariantMap mCodes;
};
