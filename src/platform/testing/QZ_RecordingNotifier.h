#pragma once

#include "QZ_AlertQueue.h"
#include "QZ_Notifier.h"

#include <QList>
#include <QObject>
#include <QSet>

// A notifier that shows nothing and remembers everything, for tests and fuzz targets to read back
// (alerts, toasts and notices also go to the log). Alerts queue as on the screen: an alert is
// recorded when it is put up (shown, or waiting its turn), a merged repeat is not, and a button
// press answers the one on show. A busy indicator with a time-out ends on the app's timing.
class QZ_RecordingNotifier : public QZ_Notifier {
public:
    struct Shown {
        QString kind; // "alert", "toast", "busy", "local", "sound", "vibrate"
        QString title;
        QString text;
        QStringList buttons;
        QVariantMap userInfo;
        QDateTime fireDate = {}; // local notifications
        int badgeNumber = 0; // local notifications
    };

    void showAlert(const QString &title, const QString &message, const QStringList &buttons,
                   ButtonHandler onButton = {}) override;
    void showOrderedAlert(const QString &title, const QString &message, const QStringList &buttons,
                          ButtonHandler onButton, const AlertOrder &order) override;
    void showToast(const QString &text) override;
    int showBusy(const QString &text, qint64 timeoutMsecs) override;
    void hideBusy(int busyId) override;
    void postLocalNotification(const QZ_LocalNotification &notification) override;
    void playSound(const QString &name) override;
    void vibrate() override;
    int scheduledLocalNotificationCount() const override; // fire dates after QZ_Clock's now

    const QList<Shown> &shown() const { return mShown; }
    QList<Shown> shownOfKind(const QString &kind) const;
    // The texts of what was shown of that kind, in order.
    QStringList textsOfKind(const QString &kind) const;
    int visibleBusyCount() const { return int(mVisibleBusy.size()); }
    // Presses a button of the alert on show, and the next waiting one comes up; false when none is.
    bool pressAlertButton(int index);
    const QZ_AlertQueue &alerts() const { return mAlerts; }
    void clear();

private:
    QList<Shown> mShown;
    QZ_AlertQueue mAlerts;
    QSet<int> mVisibleBusy;
    int mNextBusyId = 1;
    QObject mBusyTimeouts; // their shots end with the notifier
};
