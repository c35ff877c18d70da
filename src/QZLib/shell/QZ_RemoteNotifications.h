#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

class QWidget;

// The remote notifications: the device token, kept for the login and handed to the push and
// customer-service services, and what a payload asks for: its alert is shown, and its action
// ("key1", "key2") opens a web address, a web page over the screen in front, or tells the second
// family of an approval, a removal or a video call. Anything else in a payload is ignored.
class QZ_RemoteNotifications {
public:
    static void handlePayload(const QVariantMap &payload, QWidget *presentOver);
    // The device token as text: lower-case hex digits without separators.
    static QString deviceTokenText(const QByteArray &token);
    static void onDeviceTokenReceived(const QByteArray &token);
    static void transDeviceToken(const QString &token);
};
