#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// What the simulated server knows: guardian accounts and their watches, each watch as its
// wearer record and its latest report, both in wire form (the keys the server sends). The
// scripted words read and change it; demo() is the world the demo run starts with.
class DevServerWorld {
public:
    struct Account {
        QString userId;
        QString loginName;
        QString password;
        QString token;
        QStringList imeis; // watches bound to this guardian
    };

    static DevServerWorld demo();

    void addAccount(const Account &account);
    // Replaces the account with the same user id (bindings, password).
    void updateAccount(const Account &account);
    std::optional<Account> account(const QString &loginName) const;
    // Checks a login name and password; the account on success.
    std::optional<Account> authenticate(const QString &loginName, const QString &password) const;

    void setWearer(const QVariantMap &wearer); // keyed by its "imei"
    void setLatestData(const QString &imei, const QVariantMap &latest);
    QStringList imeis() const { return mWearers.keys(); }
    QVariantMap wearer(const QString &imei) const { return mWearers.value(imei); }
    QVariantMap latestData(const QString &imei) const { return mLatest.value(imei); }
    // Wearer records of the account's watches, in the order they were bound.
    QVariantList wearersOf(const QString &userId) const;

private:
    QList<Account> mAccounts;
    QMap<QString, QVariantMap> mWearers;
    QMap<QString, QVariantMap> mLatest;
};
