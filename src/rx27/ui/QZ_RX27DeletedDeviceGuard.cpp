/*
 * Listens for second-family pushes on behalf of one screen and, when a delete push names the
 * device that screen shows, replaces the navigation stack with its first page alone.
 */
#include "QZ_RX27DeletedDeviceGuard.h"

#include "QZ_BaseViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_SecondFamily.h"
#include "QZ_AppEvent.h"

void QZ_RX27DeletedDeviceGuard::install(QZ_BaseViewController *screen, std::function<QString()> shownImei)
{
    new QZ_RX27DeletedDeviceGuard(screen, std::move(shownImei));
}

QZ_RX27DeletedDeviceGuard::QZ_RX27DeletedDeviceGuard(QZ_BaseViewController *screen,
                                                     std::function<QString()> shownImei)
    : QObject(screen), mScreen_(screen), mShownImei_(std::move(shownImei))
{
    // The guard, not the screen, subscribes: a screen that hears the other pushes itself keeps
    // its own subscription.
    QZ_AppEvent<QZ_SecondFamilyPush>::subscribe(this, [this](const QZ_SecondFamilyPush &push) { hear(push); });
}

void QZ_RX27DeletedDeviceGuard::hear(const QZ_SecondFamilyPush &push)
{
    // The push's IMEI is tested for emptiness before the comparison, because a screen that has no
    // device yet may give an empty text, and two empty texts would match.
    if (push.kind != QZ_SecondFamilyPush::Kind::Delete || push.imei.isEmpty() || push.imei != mShownImei_())
        return;
    QZ_NavigationController *navigation = mScreen_->navigationController();
    if (navigation && !navigation->viewControllers().isEmpty())
        navigation->setViewControllers({navigation->viewControllers().first()});
}
