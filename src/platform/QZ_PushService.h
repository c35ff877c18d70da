#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The remote-push service. Linux has no such vendor library, so this layer records what the
// application gives it and lets the embedding program (or a test) feed in what the service would
// deliver: the device token once registration succeeds, a payload, a registration failure.
class QZ_PushService : public QObject {
    Q_OBJECT
public:
    struct Action {
        QString identifier;
        QString title;
        bool foreground = false;
        bool authenticationRequired = false;
        bool destructive = false;
    };

    static QZ_PushService *shared();

    void startWithAppKey(const QString &appKey, const QVariantMap &launchOptions);
    // types: badge 1 | sound 2 | alert 4; the actions belong to one category.
    void registerForRemoteNotifications(int types, const QString &category, const QList<Action> &actions);
    void setLogEnabled(bool enabled);
    void registerDeviceToken(const QByteArray &token);

    // What the service would deliver.
    void feedDeviceToken(const QByteArray &token) { emit deviceTokenReceived(token); }
    void feedRegistrationError(const QString &error) { emit registrationFailed(error); }
    void feedRemoteNotification(const QVariantMap &payload) { emit remoteNotificationReceived(payload); }

    QString appKey() const { return mAppKey; }
    int registeredTypes() const { return mTypes; }
    QString registeredCategory() const { return mCategory; }
    QList<Action> registeredActions() const { return mActions; }
    bool isLogEnabled() const { return mLogEnabled; }
    QByteArray registeredToken() const { return mToken; }
    void reset();

signals:
    void deviceTokenReceived(const QByteArray &token);
    void registrationFailed(const QString &error);
    void remoteNotificationReceived(const QVariantMap &payload);

private:
    QZ_PushService() = default;

    QString mAppKey;
    int mTypes = 0;
    QString mCategory;
    QList<Action> mActions;
    bool mLogEnabled = false;
    QByteArray mToken;
};
