/*
 * Puts each kind of message on the window that QZ_KeyWindow gives at the time of the call. Alerts
 * pass through mAlerts: presentCurrentAlert() draws its current entry, and alertClosed() advances
 * the queue and draws the next. Busy indicators are found again by the id that showBusy()
 * returned. A notification with a fire date ahead waits in mScheduled with a timer of its own,
 * then goes through deliver() like an immediate one.
 */
#include "QZ_WidgetNotifier.h"

#include "QZ_BaseViewController.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_Clock.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DesktopNotifications.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_NotifierLog.h"
#include "QZ_Timer.h"
#include "RVZPromptView.h"

#include <QApplication>
#include <QDebug>

// A desktop made here is a child of the notifier and is deleted with it; one passed in stays the
// caller's.
QZ_WidgetNotifier::QZ_WidgetNotifier(QZ_DesktopNotifications *desktop, QObject *parent)
    : QObject(parent), mDesktop(desktop ? desktop : new QZ_DesktopNotifications(this))
{
}

QZ_WidgetNotifier::~QZ_WidgetNotifier()
{
    // Notifications still waiting end with the notifier and are not delivered.
    cancelAllLocalNotifications();
}

void QZ_WidgetNotifier::showAlert(const QString &title, const QString &message, const QStringList &buttons,
                                  ButtonHandler onButton)
{
    showOrderedAlert(title, message, buttons, std::move(onButton), {});
}

void QZ_WidgetNotifier::showOrderedAlert(const QString &title, const QString &message, const QStringList &buttons,
                                         ButtonHandler onButton, const AlertOrder &order)
{
    // Any outcome but Shown draws nothing here; an alert left waiting comes up later through
    // alertClosed().
    if (mAlerts.offer({title, message, buttons, std::move(onButton), order}) == QZ_AlertQueue::Outcome::Shown)
        presentCurrentAlert();
}

void QZ_WidgetNotifier::presentCurrentAlert()
{
    // The queue must have a current alert: callers come here only after offer() reported Shown or
    // advance() returned true.
    const QZ_AlertQueue::Alert &current = *mAlerts.current();
    // The first title becomes the card's cancel button and the rest its other buttons: {"No",
    // "Yes", "Later"} gives "No" plus "Yes" and "Later". An empty list gives one default button.
    const QString cancel = current.buttons.isEmpty() ? QZ_Localizable::text("确定") : current.buttons.first();
    auto *alert = new QZ_CustomTitleAlertView(current.title, current.message, cancel, current.buttons.mid(1),
                                              QZ_KeyWindow::window());
    // Each card carries its own number, so a late signal from an old card can be told from one of
    // the card now showing.
    const quint64 serial = ++mAlertSerial;
    connect(alert, &QZ_CustomTitleAlertView::QZ_CustomTitleAlertView_SelectButton, this,
            [this, serial, onButton = current.onButton](int index, QZ_CustomTitleAlertView *) {
                // The queue moves on before the handler runs, so an alert raised by the handler
                // meets a queue that this one has already left. The handler is captured by value
                // because current refers into that queue.
                alertClosed(serial);
                if (onButton)
                    onButton(index);
            });
    // A card removed without an answer (its window closed) must not hold up the ones waiting.
    connect(alert, &QObject::destroyed, this, [this, serial] { alertClosed(serial); });
    alert->show();
}

void QZ_WidgetNotifier::alertClosed(quint64 serial)
{
    // An answered card reports twice, by its button and when destroyed. If card 1 is answered and
    // card 2 comes up, mAlertSerial is 2 and the second report of 1 is dropped; with nothing
    // waiting, the missing current alert stops it.
    if (serial != mAlertSerial || !mAlerts.current())
        return;
    if (mAlerts.advance())
        presentCurrentAlert();
}

namespace {
// The screen on show in the window: the top of the last navigation shown, as a flow presented
// over the tabs is created after them.
QWidget *screenOnShow(QWidget *window)
{
    QWidget *shown = nullptr;
    for (QZ_NavigationController *navigation : window->findChildren<QZ_NavigationController *>()) {
        QZ_BaseViewController *top = navigation->topViewController();
        if (navigation->isVisible() && top && top->isVisible())
            shown = top;
    }
    // Null when no navigation shows a visible screen; the toast is then tied to none and just
    // fades.
    return shown;
}
} // namespace

void QZ_WidgetNotifier::showToast(const QString &text)
{
    QWidget *window = QZ_KeyWindow::window();
    RVZPromptView *toast = RVZPromptView::showInfo(text, Qt::black, window, true, 1.0f);
    if (!toast) {
        qCDebug(lcNotifier).noquote() << "toast without a window:" << text;
        return;
    }
    // The window is not null here, since showInfo() returns null without a view.
    toast->belongTo(screenOnShow(window));
}

int QZ_WidgetNotifier::showBusy(const QString &text, qint64 timeoutMsecs)
{
    // An id is used up even when there is no window; hideBusy() then finds nothing under it.
    const int id = mNextBusyId++;
    QWidget *window = QZ_KeyWindow::window();
    if (!window)
        return id;
    auto *busy = new QZ_BusyIndicatorView(window);
    busy->setLabelText(text);
    busy->setRemoveFromSuperViewOnHide(true);
    // However the indicator comes to be hidden, by hideBusy() or by its timeout, its entry goes
    // too.
    connect(busy, &QZ_BusyIndicatorView::wasHidden, this, [this, id] { mBusy.remove(id); });
    busy->showAnimated(true);
    // With zero or a negative timeout it stays until hideBusy() is called.
    if (timeoutMsecs > 0)
        busy->hideAnimatedAfterDelay(true, timeoutMsecs);
    mBusy.insert(id, busy);
    return id;
}

void QZ_WidgetNotifier::hideBusy(int busyId)
{
    // take() removes the entry at once, so a repeated or unknown id yields a null pointer and does
    // nothing.
    if (QPointer<QZ_BusyIndicatorView> busy = mBusy.take(busyId))
        busy->hideAnimated(true);
}

void QZ_WidgetNotifier::postLocalNotification(const QZ_LocalNotification &notification)
{
    // No valid fire date counts as no wait, and a past one gives a negative wait; both are
    // delivered at once. A date 5 seconds ahead gives 5000.
    const qint64 wait = notification.fireDate.isValid()
                            ? notification.fireDate.toMSecsSinceEpoch() - QZ_Clock::currentMSecsSinceEpoch()
                            : 0;
    if (wait <= 0) {
        deliver(notification);
        return;
    }
    auto *timer = new QZ_Timer(this);
    timer->setSingleShot(true);
    connect(timer, &QZ_Timer::timeout, this, [this, timer] {
        // The entry is looked up by its timer, as positions shift when other entries are taken
        // out.
        for (int i = 0; i < mScheduled.size(); ++i) {
            if (mScheduled.at(i).timer == timer) {
                // Copied out of the list first, so it no longer counts as scheduled while it is
                // being delivered.
                const QZ_LocalNotification due = mScheduled.takeAt(i).notification;
                deliver(due);
                break;
            }
        }
        // The timer is still emitting timeout here, so its deletion waits for the event loop.
        timer->deleteLater();
    });
    mScheduled.append({notification, timer});
    timer->start(wait);
}

void QZ_WidgetNotifier::deliver(const QZ_LocalNotification &notification)
{
    // A badge number of 0 leaves the present badge as it is rather than clearing it.
    if (notification.badgeNumber > 0)
        setApplicationIconBadgeNumber(notification.badgeNumber);
    mDesktop->deliver(notification);
}

QList<QZ_LocalNotification> QZ_WidgetNotifier::scheduledLocalNotifications() const
{
    // Copies in the order of posting, not of fire date.
    QList<QZ_LocalNotification> out;
    for (const Scheduled &s : mScheduled)
        out.append(s.notification);
    return out;
}

void QZ_WidgetNotifier::cancelAllLocalNotifications()
{
    // Deleting a timer also stops it and drops its connection, so none of these can fire
    // afterwards.
    for (const Scheduled &s : mScheduled)
        delete s.timer;
    mScheduled.clear();
}

void QZ_WidgetNotifier::playSound(const QString &name)
{
    // The name is only logged; whatever it is, the same beep sounds.
    qCDebug(lcNotifier).noquote() << "sound:" << name;
    QApplication::beep();
}

void QZ_WidgetNotifier::vibrate()
{
    // A desktop has nothing to vibrate; a short beep stands in for it.
    QApplication::beep();
}
