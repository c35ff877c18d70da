/*
 * Finds the home tab's controllers under a window and drives them with clicks and taps for the
 * demo tours. The finders start from the window and pass null along, so a missing window or tab
 * ends in null or false rather than a crash. The actions build on them: a device is selected by
 * IMEI in the strip, then a button of its page's grid is tapped. The polling function joins the
 * two and retries until the tap lands.
 */
#include "QZ_SecondFamilyDemoHome.h"

#include "QZ_CustomTabbarViewController.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_RX27ShortcutView.h"
#include "QZ_ShortcutButton.h"

#include <QList>
#include <QPushButton>
#include <QVariantList>

namespace QZ_SecondFamilyDemoHome {

QZ_MainViewController *home(QWidget *window)
{
    return window ? window->findChild<QZ_MainViewController *>() : nullptr;
}

QZ_NavigationController *navigation(QWidget *window)
{
    QZ_MainViewController *tab = home(window);
    return tab ? tab->navigationController() : nullptr;
}

void showHomeTab(QWidget *window)
{
    auto *tabs = window ? window->findChild<QZ_CustomTabbarViewController *>() : nullptr;
    if (tabs && tabs->selectedIndex() != QZ_CustomTabbarViewController::HomeTab)
        tabs->setTabBarSelectIndex(QZ_CustomTabbarViewController::HomeTab);
}

bool selectAdministeredDevice(QWidget *window)
{
    return selectDevice(window, kAdministered);
}

// True means the strip's button was clicked, not that the page has finished moving into place;
// tapGrid checks that separately.
bool selectDevice(QWidget *window, const QString &imei)
{
    QZ_MainViewController *tab = home(window);
    if (!tab || !tab->mIconScrollview())
        return false;
    const QVariantList entries = tab->mWearArray();
    // Entries and buttons are paired by index, so the loop ends at the shorter list while the
    // strip is still being filled.
    for (int i = 0; i < entries.size() && i < tab->mIconScrollview()->buttons().size(); ++i) {
        if (QZ_HomeDeviceEntries::imei(entries.at(i).toMap()) == imei) {
            tab->mIconScrollview()->buttons().at(i)->click();
            return true;
        }
    }
    return false;
}

bool tapGrid(QWidget *window, int tag)
{
    QZ_MainViewController *tab = home(window);
    if (!tab)
        return false;
    // Every device's page has its grid; only the page on show has its button under the finger.
    for (QZ_RX27ShortcutView *grid : tab->findChildren<QZ_RX27ShortcutView *>()) {
        QWidget *button = grid->isVisible() ? grid->buttonForTag(tag) : nullptr;
        if (!button)
            continue;
        // The button's centre is hit-tested in window coordinates. While the page slides in, the
        // centre may lie outside the window or under another widget, and the grid is skipped.
        const QPoint centre = button->mapTo(window, button->rect().center());
        QWidget *under = window->childAt(centre);
        // childAt returns the deepest widget, which may be a child of the button, so descendants
        // count as a hit too.
        if (under && (under == button || button->isAncestorOf(under))) {
            QZ_DemoPointer::tap(button);
            return true;
        }
    }
    return false;
}

void tapGridWhenInSight(QZ_DemoSteps *steps, QWidget *window, int tag, std::function<void()> then)
{
    steps->waitFor(
        QStringLiteral("the grid's button %1 in sight").arg(tag),
        [window, tag, polls = 0]() mutable {
            // The condition performs the tap itself, so the poll that succeeds is the only one
            // that taps.
            if (tapGrid(window, tag))
                return true;
            // The home tab may have laid out its pages again since the device was chosen (a
            // reloaded device list starts on the first page): chosen again now and then.
            if (++polls % kPollsBeforeChoosingAgain == 0)
                selectAdministeredDevice(window);
            return false;
        },
        std::move(then));
}

} // namespace QZ_SecondFamilyDemoHome
