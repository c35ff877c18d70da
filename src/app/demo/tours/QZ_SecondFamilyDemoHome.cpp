/*
 * Finds the widgets of the running app's home tab and builds the navigation steps that the
 * second-family tours share. The finders search from the window again on each call and give null
 * while their target is absent, so the same finder serves as the condition a step waits for and
 * then as the widget it taps. The step builders return a QZ_DemoTour for the caller to append.
 * Where the steps depend on what the screen shows, a then() makes them once it is reached, which
 * also lets two builders repeat themselves until their goal is met.
 */
#include "QZ_SecondFamilyDemoHome.h"

#include "QZ_BaseViewController.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_RX27ShortcutView.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ShortcutButton.h"

#include <QList>
#include <QPushButton>
#include <QScrollBar>
#include <QVariantList>
#include <algorithm>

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

QWidget *deviceTabWhere(QWidget *window, const std::function<bool(const QVariantMap &entry)> &matches)
{
    // Entries and buttons are paired by index alone, so the strip must hold its buttons in the
    // order of mWearArray(). The loop stops at the shorter of the two lists, which covers a strip
    // that has fewer buttons than the array has entries, and the reverse.
    QZ_MainViewController *tab = home(window);
    if (!tab || !tab->mIconScrollview())
        return nullptr;
    const QVariantList entries = tab->mWearArray();
    const QList<QPushButton *> buttons = tab->mIconScrollview()->buttons();
    for (int i = 0; i < entries.size() && i < buttons.size(); ++i)
        if (matches(entries.at(i).toMap()))
            return buttons.at(i);
    return nullptr;
}

QWidget *deviceTab(QWidget *window, const QString &imei)
{
    return deviceTabWhere(window, [&imei](const QVariantMap &entry) { return QZ_HomeDeviceEntries::imei(entry) == imei; });
}

QWidget *gridButton(QWidget *window, int tag)
{
    QZ_MainViewController *tab = home(window);
    if (!tab)
        return nullptr;
    // Every device's page has its grid; only the page on show has its button under the finger.
    for (QZ_RX27ShortcutView *grid : tab->findChildren<QZ_RX27ShortcutView *>()) {
        QWidget *button = grid->isVisible() ? grid->buttonForTag(tag) : nullptr;
        if (!button)
            continue;
        // A hit test at the button's centre, in window coordinates: the button counts only if the
        // topmost child there is the button itself or something inside it. Visibility alone is not
        // enough, because a page that is covered or still off to the side can report a visible
        // grid.
        QWidget *under = window->childAt(button->mapTo(window, button->rect().center()));
        if (under && (under == button || button->isAncestorOf(under)))
            return button;
    }
    return nullptr;
}

QZ_DemoTour showHomeTabSteps(QWidget *window)
{
    // The selected tab is read when this step is reached, not when the tour is built. With the
    // home tab already in front the steps stay empty, so its item is not tapped a second time.
    return QZ_DemoTour(QStringLiteral("the home tab")).then(QStringLiteral("the home tab in front"), [window] {
        auto *tabs = window ? window->findChild<QZ_CustomTabbarViewController *>() : nullptr;
        QZ_DemoTour steps(QStringLiteral("the home tab"));
        if (tabs && tabs->selectedIndex() != QZ_CustomTabbarViewController::HomeTab)
            steps.tap(QStringLiteral("the tab bar's home item"), [tabs]() -> QWidget * {
                return tabs->mTabBarView() ? tabs->mTabBarView()->findChild<QPushButton *>(
                                                 QStringLiteral("tabItem%1").arg(QZ_CustomTabbar::kItemTagBase))
                                           : nullptr;
            });
        return steps;
    });
}

QZ_DemoTour selectDeviceSteps(QWidget *window, const QString &imei, const QString &what)
{
    return QZ_DemoTour(what)
        .waitFor(what + QStringLiteral(" in the home strip"), [window, imei] { return deviceTab(window, imei) != nullptr; })
        .tap(what + QStringLiteral("'s tab"), [window, imei] { return deviceTab(window, imei); });
}

QZ_DemoTour tapGridSteps(QWidget *window, int tag, const QString &what)
{
    return QZ_DemoTour(what)
        .waitFor(what + QStringLiteral(" in sight"), [window, tag] { return gridButton(window, tag) != nullptr; })
        .tap(what, [window, tag] { return gridButton(window, tag); });
}

QZ_DemoTour tapAdministeredGrid(QWidget *window, int tag, const QString &what)
{
    // Selecting comes first because gridButton() looks at the page on show, whichever device it
    // belongs to. The wait inside tapGridSteps() then covers the time the page needs to slide in.
    return QZ_DemoTour(what)
        .append(selectDeviceSteps(window, kAdministered, QStringLiteral("the administered device")))
        .append(tapGridSteps(window, tag, what));
}

namespace {
// The finger stays still at a stroke's end before it lifts, so the list shows the whole stroke
// and does not glide; a stroke's overshoot settles within kStrokeRestMsecs.
constexpr int kHoldMsecs = 300;
constexpr int kStrokeRestMsecs = 900;
// The limit makes the recursion in strokesToRow() end: a row still out of sight after twelve
// strokes fails the require there.
constexpr int kMaxStrokes = 12;

// Each round measures the row, makes at most one stroke and appends a further round with one
// stroke fewer. The next round sits in its own then(), so it measures the list as the last stroke
// left it. The list and row come as functions because either may have changed by then.
QZ_DemoTour strokesToRow(std::function<QZ_RecycledRowList *()> list, std::function<int()> row, const QString &what,
                         int strokesLeft)
{
    return QZ_DemoTour(what).then(what + QStringLiteral(" in sight"), [list, row, what, strokesLeft] {
        QZ_DemoTour steps(what);
        QZ_RecycledRowList *rows = list();
        if (!rows)
            return steps.require(QStringLiteral("the list shown"), [] { return false; });
        const int wanted = row();
        // The row's edges relative to the viewport: negative top means above it. The last row has
        // no successor to give its lower edge, so the content height stands in.
        const int top = rows->rowTop(wanted) - rows->verticalScrollBar()->value();
        const int bottom = top + (wanted + 1 < rows->rowCount() ? rows->rowTop(wanted + 1) : rows->contentHeight())
            - rows->rowTop(wanted);
        if (rows->cellForRow(wanted) && top >= 0 && bottom <= rows->viewport()->height())
            return steps;
        const int away = top < 0 ? -top : bottom - rows->viewport()->height();
        // The stroke overshoots by a tenth of the viewport but covers no more than a third. With a
        // viewport of 600 and a row at 1000 to 1100, unscrolled, away is 500 and the stroke
        // min(560, 200) = 200. If the list follows the finger exactly, the strokes are 200, 200
        // and 160, and the row then lies at 440 to 540.
        const int stroke = std::min(away + rows->viewport()->height() / 10, rows->viewport()->height() / 3);
        return steps.require(QStringLiteral("a stroke left to bring it"), [strokesLeft] { return strokesLeft > 0; })
            .dragAndHold(QStringLiteral("a stroke on the list"), [list]() -> QWidget * { return list() ? list()->viewport() : nullptr; },
                         QPoint(0, top < 0 ? stroke : -stroke), kHoldMsecs)
            .pause(kStrokeRestMsecs)
            .append(strokesToRow(list, row, what, strokesLeft - 1));
    });
}
} // namespace

QWidget *backButton(QWidget *window)
{
    QZ_NavigationController *stack = navigation(window);
    // The root screen has nothing to go back to, so a stack of one yields no top and the loop
    // below runs over an empty list.
    QZ_BaseViewController *top = stack && stack->viewControllers().size() > 1 ? stack->topViewController() : nullptr;
    for (QWidget *item : top ? top->leftBarItems() : QList<QWidget *>())
        if (auto *button = item->findChild<QPushButton *>(QStringLiteral("naviBackBtn")))
            return button;
    return nullptr;
}

QZ_DemoTour backToHomeRoot(QWidget *window)
{
    return QZ_DemoTour(QStringLiteral("back to the home tab")).then(QStringLiteral("the screens over the home tab"), [window] {
        QZ_DemoTour steps(QStringLiteral("back to the home tab"));
        QZ_NavigationController *stack = navigation(window);
        // The depth is kept so that the wait below can tell when this tap has taken effect;
        // without it the next round could tap the same screen's button again. From depth 3 the
        // rounds wait for 2, then 1, and the last adds no steps. A missing stack counts as depth
        // 1.
        const qsizetype depth = stack ? stack->viewControllers().size() : 1;
        if (depth <= 1)
            return steps;
        return steps.tap(QStringLiteral("the back button"), [window] { return backButton(window); })
            .waitFor(QStringLiteral("the screen below"),
                     [window, depth] { return navigation(window) && navigation(window)->viewControllers().size() < depth; })
            .append(backToHomeRoot(window));
    });
}

QZ_DemoTour rowIntoSight(std::function<QZ_RecycledRowList *()> list, std::function<int()> row, const QString &what)
{
    return strokesToRow(std::move(list), std::move(row), what, kMaxStrokes);
}

} // namespace QZ_SecondFamilyDemoHome
