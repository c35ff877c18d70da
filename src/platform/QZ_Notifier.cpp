/*
 * Holds the process-wide notifier that callers reach through instance(), with a fallback that
 * writes to the log. The static alert helpers look the notifier up at each call, so they follow
 * whichever one is installed at that moment.
 */
#include "QZ_Notifier.h"

#include "QZ_Localizable.h"
#include "QZ_NotifierLog.h"

#include <QDebug>

namespace {
// What a process without screens tells the user: nothing, except in its log; no alert button is
// ever pressed.
class LogNotifier : public QZ_Notifier {
public:
    void showAlert(const QString &title, const QString &message, const QStringList &, ButtonHandler) override
    {
        qCDebug(lcNotifier).noquote() << "alert:" << title << "-" << message;
    }
    void showToast(const QString &text) override { qCDebug(lcNotifier).noquote() << "toast:" << text; }
    // Ids count up from 1, so callers still get a different id for each indicator.
    int showBusy(const QString &, qint64) override { return ++mLastBusyId; }
    void hideBusy(int) override {}
    void postLocalNotification(const QZ_LocalNotification &notification) override
    {
        qCDebug(lcNotifier).noquote() << "notification:" << notification.title << "-" << notification.body;
    }
    void playSound(const QString &) override {}
    void vibrate() override {}

private:
    int mLastBusyId = 0;
};

QZ_Notifier *gInstalledNotifier = nullptr;
} // namespace

QZ_Notifier &QZ_Notifier::instance()
{
    static LogNotifier fallback;
    return gInstalledNotifier ? *gInstalledNotifier : fallback;
}

void QZ_Notifier::setInstance(QZ_Notifier *notifier)
{
    // Only the pointer is kept: the owner must reset it before destroying the notifier, or
    // instance() would return a dangling reference.
    gInstalledNotifier = notifier;
}

void QZ_Notifier::showPlainAlert(const QString &message, const AlertOrder &order)
{
    // The empty handler is what makes this a plain alert, which a queue may merge or drop.
    instance().showOrderedAlert(QZ_Localizable::text("温馨提示"), message, {QZ_Localizable::text("确定")}, {}, order);
}

void QZ_Notifier::showPageAlert(const QString &host, const QString &message)
{
    if (!message.isEmpty())
        instance().showAlert(host, message, {QZ_Localizable::text("确定")});
}
