/*
 * Routes a new screen either to the selected navigation or to the key window, the choice hanging
 * on whether setSelectedNav was given a navigation that still exists. One shared instance holds
 * that navigation for its callers.
 */
#include "BTHelper.h"

#include "BTWindowHelper.h"
#include "QZ_BaseViewController.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"

BTHelper *BTHelper::getInstance()
{
    static BTHelper shared; // function-local statics are made once, under the language's own lock
    return &shared;
}

QWidget *BTHelper::window()
{
    return QZ_KeyWindow::window();
}

bool BTHelper::showController(QZ_BaseViewController *screen)
{
    // The QPointer turns null once the navigation is destroyed, so the screen then takes the
    // overlay way.
    if (mSelectedNav) {
        mSelectedNav->pushViewController(screen);
        return true;
    }
    BTWindowHelper::addSubview(screen);
    return false;
}

void BTHelper::addSubviewToWindowFront(QWidget *view)
{
    BTWindowHelper::addSubview(view);
}
