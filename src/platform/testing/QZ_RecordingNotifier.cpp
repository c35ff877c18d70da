/*
 * Appends a record to mShown for each request, except an alert the queue merges, and keeps alerts
 * in a queue as well so that a test can press their buttons. A press takes the alert off the queue
 * but leaves its record in mShown. Busy indicators are also tracked by id: mShown tells that one
 * was asked for, mVisibleBusy whether it is still up.
 */
#include "QZ_RecordingNotifier.h"

#include "QZ_Clock.h"
#include "QZ_NotifierLog.h"
#include "QZ_Timing.h"

#include <QDebug>

void QZ_RecordingNotifier::showAlert(const QString &title, const QString &message, const QStringList &buttons,
                                     ButtonHandler onButton)
{
    showOrderedAlert(title, message, buttons, std::move(onButton), {});
}

void QZ_RecordingNotifier::showOrderedAlert(const QString &title, const QString &message, const QStringList &buttons,
                                            ButtonHandler onButton, const AlertOrder &order)
{
    // A replacing alert is recorded: it is what comes up in the place of the one it replaced.
    if (mAlerts.offer({title, message, buttons, std::move(onButton), order}) == QZ_AlertQueue::Outcome::Merged)
        return;
    qCDebug(lcNotifier).noquote() << "alert:" << title << "-" << message;
    mShown.append({QStringLiteral("alert"), title, message, buttons, {}});
}

void QZ_RecordingNotifier::showToast(const QString &text)
{
    qCDebug(lcNotifier).noquote() << "toast:" << text;
    mShown.append({QStringLiteral("toast"), {}, text, {}, {}});
}

int QZ_RecordingNotifier::showBusy(const QString &text, qint64 timeoutMsecs)
{
    const int id = mNextBusyId++;
    mShown.append({QStringLiteral("busy"), {}, text, {}, {}});
    mVisibleBusy.insert(id);
    // A time-out of zero or less leaves the indicator up until it is hidden. Ids are not reused,
    // even after a clear, so a shot that fires late removes nothing and can't take down a newer
    // indicator.
    if (timeoutMsecs > 0)
        QZ_Timing::singleShot(timeoutMsecs, &mBusyTimeouts, [this, id] { mVisibleBusy.remove(id); });
    return id;
}

void QZ_RecordingNotifier::hideBusy(int busyId)
{
    mVisibleBusy.remove(busyId);
}

void QZ_RecordingNotifier::postLocalNotification(const QZ_LocalNotification &notification)
{
    qCDebug(lcNotifier).noquote() << "notification:" << notification.title << "-" << notification.body;
    mShown.append({QStringLiteral("local"), notification.title, notification.body, {}, notification.userInfo,
                   notification.fireDate, notification.badgeNumber});
}

void QZ_RecordingNotifier::playSound(const QString &name)
{
    mShown.append({QStringLiteral("sound"), {}, name, {}, {}});
}

void QZ_RecordingNotifier::vibrate()
{
    mShown.append({QStringLiteral("vibrate"), {}, {}, {}, {}});
}

int QZ_RecordingNotifier::scheduledLocalNotificationCount() const
{
    const QDateTime now = QZ_Clock::now();
    int count = 0;
    // The count is worked out afresh from the records, so a notification drops out once its fire
    // date is reached: at 12:00 one due at 12:00 is not counted, one due at 12:01 is.
    for (const Shown &s : mShown)
        if (s.kind == QLatin1String("local") && s.fireDate.isValid() && s.fireDate > now)
            ++count;
    return count;
}

QList<QZ_RecordingNotifier::Shown> QZ_RecordingNotifier::shownOfKind(const QString &kind) const
{
    QList<Shown> out;
    for (const Shown &s : mShown)
        if (s.kind == kind)
            out.append(s);
    return out;
}

QStringList QZ_RecordingNotifier::textsOfKind(const QString &kind) const
{
    QStringList texts;
    for (const Shown &shown : mShown)
        if (shown.kind == kind)
            texts << shown.text;
    return texts;
}

bool QZ_RecordingNotifier::pressAlertButton(int index)
{
    if (!mAlerts.current())
        return false;
    // The handler is copied out first because advancing gives up the current alert. It runs last,
    // so if it shows or presses another alert it works on a queue that has already moved on.
    const ButtonHandler handler = mAlerts.current()->onButton;
    mAlerts.advance();
    if (handler)
        handler(index);
    return true;
}

void QZ_RecordingNotifier::clear()
{
    mShown.clear();
    mAlerts.clear();
    mVisibleBusy.clear();
}
