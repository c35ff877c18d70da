#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

struct QZ_LocalNotification {
    QString title;
    QString body;
    QString soundName;       // empty: the default sound
    QVariantMap userInfo;
    QDateTime fireDate;      // invalid: at once
    int badgeNumber = 0;     // the application badge it sets; 0 leaves the badge alone
};

// Where an alert waits among the others: one with a replaceKey takes the place of a waiting alert
// of the same key (an alarm of the same kind about the same watch and fence), and an urgent one
// waits ahead of every ordinary one, so no flood stands before it.
struct QZ_AlertOrder {
    QString replaceKey;
    bool urgent = false;
};

// Everything that tells the user something without blocking: alerts, toasts, busy indicators,
// local notifications, sounds and vibration. Parsers and engines only ever talk to this interface,
// so handling a frame never re-enters the event loop. The widgets implement it in the application;
// tests install a recording double and read back what was shown.
class QZ_Notifier {
public:
    using ButtonHandler = std::function<void(int buttonIndex)>;

    virtual ~QZ_Notifier() = default;

    // Non-modal: returns at once; the handler (if any) runs later with the pressed button's index.
    // One alert is shown at a time and the others wait their turn (QZ_AlertQueue): plain alerts,
    // those without a handler, are bounded and merged; an alert with a handler is never lost.
    virtual void showAlert(const QString &title, const QString &message, const QStringList &buttons,
                           ButtonHandler onButton = {}) = 0;
    using AlertOrder = QZ_AlertOrder;
    // A notifier without a queue shows it as any other alert.
    virtual void showOrderedAlert(const QString &title, const QString &message, const QStringList &buttons,
                                  ButtonHandler onButton, const AlertOrder &order)
    {
        Q_UNUSED(order)
        showAlert(title, message, buttons, std::move(onButton));
    }
    virtual void showToast(const QString &text) = 0;
    // Shows a busy indicator that hides itself after the time-out (0: never); returns its id.
    virtual int showBusy(const QString &text, qint64 timeoutMsecs) = 0;
    virtual void hideBusy(int busyId) = 0;
    virtual void postLocalNotification(const QZ_LocalNotification &notification) = 0;
    virtual void playSound(const QString &name) = 0;
    virtual void vibrate() = 0;
    // Local notifications posted with a fire date still to come.
    virtual int scheduledLocalNotificationCount() const { return 0; }

    // The process-wide notifier. Until one is installed, the notices only go to the log.
    static QZ_Notifier &instance();
    // Installs a notifier (not owned); nullptr returns to the default.
    static void setInstance(QZ_Notifier *notifier);

    // The common "温馨提示" alert with the single button "确定", both looked up in the strings table.
    static void showPlainAlert(const QString &message, const AlertOrder &order = {});
    // A web page's script alert: titled with the page's host, so that a page cannot pass its words
    // off as the application's, with "确定" alone; an empty message shows nothing. A plain alert, so
    // a page that alerts in a loop waits within the queue's bound like any other flood.
    static void showPageAlert(const QString &host, const QString &message);
};
