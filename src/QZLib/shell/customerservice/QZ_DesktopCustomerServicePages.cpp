/*
 * Keeps at most one tracked chat page and takes it off its navigation stack wherever it sits; the
 * guarded pointer turns null if the page is destroyed elsewhere.
 */
#include "QZ_DesktopCustomerServicePages.h"

#include "QZ_NavigationController.h"

#include <utility>

void QZ_DesktopCustomerServicePages::pushPage(QObject *navigation)
{
    auto *flow = qobject_cast<QZ_NavigationController *>(navigation);
    if (!flow)
        return;
    mPage = new QZ_CustomerServiceViewController;
    flow->pushViewController(mPage);
}

void QZ_DesktopCustomerServicePages::removePage()
{
    QZ_CustomerServiceViewController *page = std::exchange(mPage, nullptr);
    if (!page)
        return;
    QZ_NavigationController *flow = page->navigationController();
    if (!flow) {
        // Created without a parent and on no stack, the page has to be deleted here.
        delete page;
        return;
    }
    if (flow->topViewController() == page) {
        flow->popViewController();
        return;
    }
    // Other screens cover the page, so only it is taken out.
    QList<QZ_BaseViewController *> screens = flow->viewControllers();
    screens.removeAll(page);
    flow->setViewControllers(screens);
}
