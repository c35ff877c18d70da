#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

// One posted notification: a name, an optional sender object and the user info record.
struct QZ_Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// In-process named notifications. Handlers run synchronously on the posting thread (the main loop);
// an observer that is destroyed is forgotten, so screens never receive a notification after they die.
class QZ_NotificationCenter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QZ_Notification &)>;

    static QZ_NotificationCenter *defaultCenter();

    void addObserver(QObject *observer, const QString &name, Handler handler);
    // Removes the observer's handlers for the name, or all of them when the name is empty.
    void removeObserver(QObject *observer, const QString &name = {});
    void postNotification(const QString &name, const QVariantMap &userInfo = {}, const QVariant &object = {});

    int observerCount(const QString &name) const;

private:
    struct Entry {
        QPointer<QObject> observer;
        QString name;
        Handler handler;
        quint64 serial;
    };
    void forget(QObject *observer);

    std::vector<Entry> mEntries;
    quint64 mNextSerial = 1;
};
