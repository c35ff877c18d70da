/*
 * Drives the vq71's place pages with simulated taps: school, home list, delete mode, one home, its
 * WiFi page and the save back to the list. Each method taps a control on the page that the
 * previous wait has proved to be on top, then waits for the page's content before it shoots and
 * calls the next method. Those waits are what make the unchecked uses of top() valid, so a tap
 * must not be moved ahead of its wait. Most shots also wait until no toast covers the window,
 * while the last one waits for a particular toast.
 */
#include "QZ_HomeSchoolPlacesDemo.h"

#include "QZLib.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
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

namespace {
using ListPage = QZ_NewHomeSchoolHomeAddressListPageViewController;
using HomePage = QZ_NewHomeSchoolHomeAddressInfoPageViewController;
using SchoolPage = QZ_NewHomeSchoolSchoolAddressInfoPageViewController;
using WifiPage = QZ_NewHomeSchoolHomeWifiPageViewController;

QZ_NavigationController *flow()
{
    return QZLib::shareQZ()->getLibNavi();
}

// Gives the top page as a Screen, or null when the top page is of another type; the waits rely on
// that null.
template <class Screen>
Screen *top()
{
    return QZ_Demo::topOf<Screen>(flow());
}

// No toast over the screen: the world's own ("a voice message came") would cover the rows.
bool noToast(QWidget *window)
{
    // The search covers all descendants of the window, and prompts that exist but are hidden do
    // not count.
    for (RVZPromptView *shown : window->findChildren<RVZPromptView *>())
        if (shown->isVisible())
            return false;
    return true;
}

// Every row's strip where delete mode puts it, or where it hides.
bool stripsAt(ListPage *list, bool shown)
{
    // A list without rows fails for both states, so a page still being filled is not taken for one
    // whose strips are hidden.
    if (!list || list->rows().isEmpty())
        return false;
    // The strip's left edge must be exactly at 0 when shown, or one strip width to the left when
    // hidden. A strip still sliding between the two matches neither, so the waits last until the
    // movement is over.
    for (QZ_NewHomeSchoolHomeAddressListPageTableViewCell *row : list->rows())
        if (row->deleteView()->x() != (shown ? 0 : -QZ_NewHomeSchoolHomeAddressListPageTableViewCell::kStripWidth))
            return false;
    return true;
}
} // namespace

// The step runner is a child of this object and owns the done callback; closing the flow is left
// to saveHome().
QZ_HomeSchoolPlacesDemo::QZ_HomeSchoolPlacesDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                                 QObject *parent)
    : QObject(parent),
      mWindow(window),
      mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("home-school places"), std::move(done), this))
{
    mSteps->setBeforeEachStep([window] { QZ_Demo::answerWorldAlerts(window); });
}

// Does nothing when there is no navigation controller to dismiss.
void QZ_HomeSchoolPlacesDemo::closeFlow()
{
    if (QZ_NavigationController *navigation = flow())
        navigation->dismissViewController();
}

// Sets the current device before opening the function for it, and ends at once when no vq71 is
// bound.
void QZ_HomeSchoolPlacesDemo::start()
{
    const QVariantMap vq71 = QZ_Demo::watchOf(QStringLiteral("vq71"));
    if (vq71.isEmpty()) {
        mSteps->finish(QStringLiteral("no vq71 is bound"));
        return;
    }
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(vq71);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::HomeSchool, mWindow, vq71);
    mSteps->waitFor(
        QStringLiteral("the main page with the vq71's places"),
        [] {
            auto *page = top<QZ_NewHomeSchoolMainPageViewController>();
            // Row 1 is the one showSchool() taps; its text shows that the places have reached the
            // page, which the page being on top would not prove.
            return page && !page->homeSchoolRow(1)->contentLabel()->text().isEmpty();
        },
        [this] { showSchool(); });
}

void QZ_HomeSchoolPlacesDemo::showSchool()
{
    // A tap goes through the pointer helper rather than an emitted signal, so the row should be
    // uncovered when it comes.
    QZ_DemoPointer::tap(top<QZ_NewHomeSchoolMainPageViewController>()->homeSchoolRow(1));
    mSteps->waitFor(
        QStringLiteral("the school page with the schools around it"),
        [this] {
            auto *page = top<SchoolPage>();
            // The rows of the around table come after the page itself, so the shot waits for at
            // least one.
            return page && !page->aroundTableView()->rows().isEmpty() && noToast(mWindow);
        },
        [this] {
            mScreenshot(QStringLiteral("320-homeschool-school-nearby.png"));
            top<SchoolPage>()->naviBackBtnAction();
            mSteps->waitFor(QStringLiteral("back on the main page"),
                            [] { return top<QZ_NewHomeSchoolMainPageViewController>() != nullptr; }, [this] { showHomes(); });
        });
}

void QZ_HomeSchoolPlacesDemo::showHomes()
{
    // Row 0 leads to the homes, as row 1 led to the school.
    QZ_DemoPointer::tap(top<QZ_NewHomeSchoolMainPageViewController>()->homeSchoolRow(0));
    mSteps->waitFor(
        QStringLiteral("the vq71's two homes"),
        [this] {
            auto *list = top<ListPage>();
            // Exactly two homes are expected, with their strips hidden; another count keeps the
            // wait going until it runs out.
            return list && list->rows().size() == 2 && stripsAt(list, false) && noToast(mWindow);
        },
        [this] {
            mScreenshot(QStringLiteral("321-homeschool-homes.png"));
            showDeleteMode();
        });
}

void QZ_HomeSchoolPlacesDemo::showDeleteMode()
{
    QZ_DemoPointer::tap(top<ListPage>()->deleteButton());
    // The strips slide in, so the shot waits for their final place and not just for the tap.
    mSteps->waitFor(
        QStringLiteral("the delete strips in"), [this] { return stripsAt(top<ListPage>(), true) && noToast(mWindow); },
        [this] {
            mScreenshot(QStringLiteral("322-homeschool-homes-delete.png"));
            // A tap on a row in delete mode only ends it.
            QZ_DemoPointer::tap(top<ListPage>()->rows().first()->addressLabel());
            // The next step taps a row to open it, and in delete mode that tap would be spent on
            // ending the mode.
            mSteps->waitFor(QStringLiteral("the delete strips out"), [] { return stripsAt(top<ListPage>(), false); },
                            [this] { showHome(); });
        });
}

void QZ_HomeSchoolPlacesDemo::showHome()
{
    ListPage *list = top<ListPage>();
    QZ_NewHomeSchoolHomeAddressListPageTableViewCell *grandma = nullptr;
    // Picks the home by its network's name and not by its position. With the two homes awaited
    // earlier this leaves the other one; if several rows differed, the last would be taken.
    for (QZ_NewHomeSchoolHomeAddressListPageTableViewCell *row : list->rows())
        if (row->wifiContentLabel()->text() != QLatin1String("xiaoming-home"))
            grandma = row;
    // The tap lands on the row's address label, or gets null when no row differs in its network.
    QZ_DemoPointer::tap(grandma ? grandma->addressLabel() : nullptr);
    mSteps->waitFor(
        QStringLiteral("grandma's home with the residences around it"),
        [this] {
            auto *page = top<HomePage>();
            return page && !page->aroundTableView()->rows().isEmpty() && noToast(mWindow);
        },
        [this] {
            mScreenshot(QStringLiteral("323-homeschool-home-nearby.png"));
            showWifi();
        });
}

void QZ_HomeSchoolPlacesDemo::showWifi()
{
    // The home page stays under the WiFi page, and the save there brings it back with the network
    // filled in.
    QZ_DemoPointer::tap(top<HomePage>()->wifiRow());
    mSteps->waitFor(
        QStringLiteral("the WiFi page on the demo's network"),
        [this] {
            auto *page = top<WifiPage>();
            return page && !page->rows().isEmpty() && noToast(mWindow);
        },
        [this] {
            mScreenshot(QStringLiteral("324-homeschool-wifi.png"));
            QZ_DemoPointer::tap(top<WifiPage>()->saveButton());
            mSteps->waitFor(
                QStringLiteral("the home with the network"),
                [this] {
                    auto *page = top<HomePage>();
                    // The page on top is not proof enough: the network's name must have reached
                    // the home's own data before it is shot and saved.
                    return page && !page->homePostion().value(QStringLiteral("ssid")).toString().isEmpty() && noToast(mWindow);
                },
                [this] {
                    mScreenshot(QStringLiteral("325-homeschool-home-wifi.png"));
                    saveHome();
                });
        });
}

void QZ_HomeSchoolPlacesDemo::saveHome()
{
    QZ_DemoPointer::tap(top<HomePage>()->saveButton());
    mSteps->waitFor(
        QStringLiteral("\"保存成功\" on the home list"),
        [this] {
            bool saved = false;
            // The toast's text is compared, so one of the world's own messages is not mistaken for
            // the confirmation. The key is localized first, because the prompt holds the text in
            // the app's language.
            for (RVZPromptView *shown : mWindow->findChildren<RVZPromptView *>())
                saved = saved || (shown->isVisible() && shown->info() == QZ_Localizable::text("保存成功"));
            return top<ListPage>() && saved;
        },
        [this] {
            mScreenshot(QStringLiteral("326-homeschool-home-saved.png"));
            closeFlow();
            // The flow is dismissed first and the run is finished in a later step.
            mSteps->later([this] { mSteps->finish(); });
        });
}
