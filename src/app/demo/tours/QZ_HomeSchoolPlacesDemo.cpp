/*
 * Opens the vq71's home-school flow, looks in on the school page, then goes through the home list
 * to one home and its WiFi page and saves that home with the network. The page helpers ask for the
 * flow's top page at each call, so the same kind of wait serves for going in and coming back. The
 * waits before the pictures also want no toast in sight, except the last, whose picture is of the
 * toast. The order matters: delete mode is ended before a home is opened, and the WiFi page is
 * saved before the home.
 */
#include "QZ_HomeSchoolPlacesDemo.h"

#include "QZLib.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolAroundTableView.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell.h"
#include "QZ_NewHomeSchoolHomeAddressInfoPageViewController.h"
#include "QZ_NewHomeSchoolHomeAddressListPageTableViewCell.h"
#include "QZ_NewHomeSchoolHomeAddressListPageViewController.h"
#include "QZ_NewHomeSchoolHomeWifiPageViewController.h"
#include "QZ_NewHomeSchoolMainPageTableViewCell.h"
#include "QZ_NewHomeSchoolMainPageViewController.h"
#include "QZ_NewHomeSchoolSchoolAddressInfoPageViewController.h"
#include "RVZPromptView.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {
using MainPage = QZ_NewHomeSchoolMainPageViewController;
using ListPage = QZ_NewHomeSchoolHomeAddressListPageViewController;
using HomePage = QZ_NewHomeSchoolHomeAddressInfoPageViewController;
using SchoolPage = QZ_NewHomeSchoolSchoolAddressInfoPageViewController;
using WifiPage = QZ_NewHomeSchoolHomeWifiPageViewController;

using QZ_Demo::flow;

template<class Screen>
Screen *topPlacePage()
{
    return QZ_Demo::topOf<Screen>(flow());
}

// No toast over the screen: the world's own ("a voice message came") would cover the rows.
bool noToast(QWidget *window)
{
    // Any visible prompt under the window counts, whatever its text. This only looks and dismisses
    // nothing, so a wait using it lasts until the toast has gone by itself.
    for (RVZPromptView *shown : window->findChildren<RVZPromptView *>())
        if (shown->isVisible())
            return false;
    return true;
}

// Every row's strip where delete mode puts it, or where it hides.
bool stripsAt(ListPage *list, bool shown)
{
    // An empty list fails for both values of shown; otherwise the loop below would pass with no
    // row checked, before the homes are in.
    if (!list || list->rows().isEmpty())
        return false;
    // The strip must be exactly at its end position, 0 when shown or one strip width to the left
    // when hidden. A strip still moving matches neither, so the picture waits for every row to
    // come to rest.
    for (QZ_NewHomeSchoolHomeAddressListPageTableViewCell *row : list->rows())
        if (row->deleteView()->x() != (shown ? 0 : -QZ_NewHomeSchoolHomeAddressListPageTableViewCell::kStripWidth))
            return false;
    return true;
}

// Row 0 is the home and row 1 the school.
QWidget *placeRow(int row)
{
    MainPage *page = topPlacePage<MainPage>();
    return page ? page->homeSchoolRow(row) : nullptr;
}

// The home that is not on the demo's network.
QWidget *grandmasHome()
{
    ListPage *list = topPlacePage<ListPage>();
    if (!list)
        return nullptr;
    // Picks by elimination: the first row whose WiFi text differs from the demo's network, also
    // when that text is empty. It gives the row's address label, the same spot that is tapped to
    // end delete mode.
    for (QZ_NewHomeSchoolHomeAddressListPageTableViewCell *row : list->rows())
        if (row->wifiContentLabel()->text() != QLatin1String("xiaoming-home"))
            return row->addressLabel();
    return nullptr;
}

bool listSavedToastShown(QWidget *window)
{
    // Unlike noToast, this compares the text in the app's current language, so a toast about
    // something else does not end the wait for the save.
    const QList<RVZPromptView *> toasts = window->findChildren<RVZPromptView *>();
    return std::any_of(toasts.cbegin(), toasts.cend(), [](const RVZPromptView *toast) {
        return toast->isVisible() && toast->info() == QZ_Localizable::text("保存成功");
    });
}
} // namespace

QZ_DemoTour QZ_HomeSchoolPlacesDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("home-school places"))
        .require(QStringLiteral("a vq71 bound"), [] { return !QZ_Demo::watchOf(QStringLiteral("vq71")).isEmpty(); })
        .act(QStringLiteral("open the vq71's home-school reminder"),
             [window] {
                 const QVariantMap vq71 = QZ_Demo::watchOf(QStringLiteral("vq71"));
                 QZ_GlobalData::shareQZData()->setMCurDeviceInfo(vq71);
                 QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::HomeSchool, window, vq71);
             })
        .waitFor(QStringLiteral("the main page with the vq71's places"),
                 [] {
                     // The page opens before its places are known; a school row with text shows
                     // that they have arrived and that the row is worth tapping.
                     MainPage *page = topPlacePage<MainPage>();
                     return page && !page->homeSchoolRow(1)->contentLabel()->text().isEmpty();
                 })
        .tap(QStringLiteral("the school row"), [] { return placeRow(1); })
        .waitFor(QStringLiteral("the school page with the schools around it"),
                 [window] {
                     // The surrounding places are listed later than the page opens, so the picture
                     // waits for at least one row.
                     SchoolPage *page = topPlacePage<SchoolPage>();
                     return page && !page->aroundTableView()->rows().isEmpty() && noToast(window);
                 })
        .shoot(QStringLiteral("320-homeschool-school-nearby.png"))
        .tap(QStringLiteral("the school page's back button"),
             []() -> QWidget * {
                 SchoolPage *page = topPlacePage<SchoolPage>();
                 return page ? page->leftBarItems().value(0) : nullptr;
             })
        .waitFor(QStringLiteral("back on the main page"), [] { return topPlacePage<MainPage>() != nullptr; })
        .tap(QStringLiteral("the home row"), [] { return placeRow(0); })
        .waitFor(QStringLiteral("the vq71's two homes"),
                 [window] {
                     // Exactly two homes are expected, as grandmasHome takes the one that is not
                     // on the demo's network. The strips have to be hidden too, so that the
                     // picture shows the list outside delete mode.
                     ListPage *list = topPlacePage<ListPage>();
                     return list && list->rows().size() == 2 && stripsAt(list, false) && noToast(window);
                 })
        .shoot(QStringLiteral("321-homeschool-homes.png"))
        .tap(QStringLiteral("the list's delete button"),
             []() -> QWidget * {
                 ListPage *list = topPlacePage<ListPage>();
                 return list ? list->deleteButton() : nullptr;
             })
        .waitFor(QStringLiteral("the delete strips in"), [window] { return stripsAt(topPlacePage<ListPage>(), true) && noToast(window); })
        .shoot(QStringLiteral("322-homeschool-homes-delete.png"))
        // A tap on a row in delete mode only ends it.
        .tap(QStringLiteral("the first home's address"),
             []() -> QWidget * {
                 // constFirst needs a list with at least one row, so the empty case is turned into
                 // a missing target first.
                 ListPage *list = topPlacePage<ListPage>();
                 return list && !list->rows().isEmpty() ? list->rows().constFirst()->addressLabel() : nullptr;
             })
        .waitFor(QStringLiteral("the delete strips out"), [] { return stripsAt(topPlacePage<ListPage>(), false); })
        .tap(QStringLiteral("grandma's home"), grandmasHome)
        .waitFor(QStringLiteral("grandma's home with the residences around it"),
                 [window] {
                     // Reached by the second tap on the list; the first one was used up by ending
                     // delete mode, which is why the strips are waited out in between.
                     HomePage *page = topPlacePage<HomePage>();
                     return page && !page->aroundTableView()->rows().isEmpty() && noToast(window);
                 })
        .shoot(QStringLiteral("323-homeschool-home-nearby.png"))
        .tap(QStringLiteral("the home's WiFi row"),
             []() -> QWidget * {
                 HomePage *page = topPlacePage<HomePage>();
                 return page ? page->wifiRow() : nullptr;
             })
        .waitFor(QStringLiteral("the WiFi page on the demo's network"),
                 [window] {
                     // An empty network list would leave nothing to show, so being on the page is
                     // not enough.
                     WifiPage *page = topPlacePage<WifiPage>();
                     return page && !page->rows().isEmpty() && noToast(window);
                 })
        .shoot(QStringLiteral("324-homeschool-wifi.png"))
        .tap(QStringLiteral("the WiFi page's save"),
             []() -> QWidget * {
                 WifiPage *page = topPlacePage<WifiPage>();
                 return page ? page->saveButton() : nullptr;
             })
        .waitFor(QStringLiteral("the home with the network"),
                 [window] {
                     // The save on the WiFi page has two effects to wait for: the home page is on
                     // top again, and its position carries a network name under "ssid". Either
                     // alone could be true too early for the picture.
                     HomePage *page = topPlacePage<HomePage>();
                     return page && !page->homePostion().value(QStringLiteral("ssid")).toString().isEmpty() && noToast(window);
                 })
        .shoot(QStringLiteral("325-homeschool-home-wifi.png"))
        // The toast of the save is the next picture's point: a short settle.
        .settle(QZ_DemoTour::kPollMsecs)
        .tap(QStringLiteral("the home's save"),
             []() -> QWidget * {
                 HomePage *page = topPlacePage<HomePage>();
                 return page ? page->saveButton() : nullptr;
             })
        .waitFor(QStringLiteral("\"保存成功\" on the home list"), [window] { return topPlacePage<ListPage>() && listSavedToastShown(window); })
        .shootWithToast(QStringLiteral("326-homeschool-home-saved.png"))
        .act(QStringLiteral("close the flow"), [] {
            // Dismisses the navigation controller itself, which takes the whole flow down from the
            // list instead of going back page by page.
            if (QZ_NavigationController *navigation = flow())
                navigation->dismissViewController();
        });
}
