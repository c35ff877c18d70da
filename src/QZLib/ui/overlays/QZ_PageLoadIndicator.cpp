/*
 * Covers a screen with a busy indicator that expires by itself, replacing the previous one, and
 * holds it through a guarded pointer that turns null if the view is destroyed first.
 */
#include "QZ_PageLoadIndicator.h"

#include "QZ_BusyIndicatorView.h"

void QZ_PageLoadIndicator::show(QWidget *screen)
{
    drop();
    auto *hud = new QZ_BusyIndicatorView(screen);
    hud->setObjectName(QStringLiteral("mNetHud"));
    hud->setRemoveFromSuperViewOnHide(true);
    hud->showAnimated(true);
    hud->hideAnimatedAfterDelay(true, kTimeoutMsecs);
    mView = hud;
}

void QZ_PageLoadIndicator::drop()
{
    // The cast gives null for a view already destroyed, so dropping twice does no harm.
    if (auto *hud = qobject_cast<QZ_BusyIndicatorView *>(mView.data())) {
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hideAnimated(true);
    }
    mView = nullptr;
}
