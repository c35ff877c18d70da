/*
 * Builds three demo tours of the home tab: logged out, logged in, and coming back after a restart
 * with or without a kept password. Each function returns a chain of steps made of lambdas that
 * look their widgets up in the stage's window when called, since the guide, banner and device tabs
 * come and go while the tour runs. The small lookup helpers answer null when their target is not
 * there, and the waiting steps test that same null. Where the course depends on what is found on
 * the way, a step builds a further tour, which may be empty.
 */
#include "QZ_HomeTabDemo.h"

#include "QZ_AccountDemo.h"
#include "QZ_CustomTabbar.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeAdBanner.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_HomeGuideView.h"
#include "QZ_MainViewController.h"
#include "QZ_PagedScrollArea.h"

#include <QPushButton>
#include <memory>

namespace {
QZ_MainViewController *homeTabScreen(QWidget *window)
{
    return window->findChild<QZ_MainViewController *>();
}

// An item of the root tab bar; -1 is the last (Mine).
QWidget *rootTab(QWidget *window, int index)
{
    // The item is found by object name, its number being the bar's tag base plus the position.
    // With 5 items, -1 becomes item 4; with no bar the count is 0, so -1 stays -1 and the result
    // is null.
    auto *bar = window->findChild<QZ_CustomTabbar *>();
    const int count = bar ? int(bar->mTotalItemCount()) : 0;
    const int item = index < 0 ? count - 1 : index;
    return bar && item >= 0 ? bar->findChild<QPushButton *>(QStringLiteral("tabItem%1").arg(QZ_CustomTabbar::kItemTagBase + item))
                            : nullptr;
}

QZ_DemoTour tapRootTab(QWidget *window, const QString &what, int index)
{
    return QZ_DemoTour(what).tap(what, [window, index] { return rootTab(window, index); });
}

// A tab of the home tab's device strip.
QWidget *stripTab(QWidget *window, int index)
{
    // An index outside the strip gives null, including the -1 that storyToyTab() returns when
    // there is no story toy, so the two can be nested without a check between them.
    QZ_MainViewController *tab = homeTabScreen(window);
    const QList<QPushButton *> buttons = tab && tab->mIconScrollview() ? tab->mIconScrollview()->buttons() : QList<QPushButton *>();
    return index >= 0 && index < buttons.size() ? buttons.at(index) : nullptr;
}

// Position of the first story toy in the tab's device list, or -1. The caller uses it as a button
// index on the strip, so list and strip must keep the same order.
int storyToyTab(QWidget *window)
{
    QZ_MainViewController *tab = homeTabScreen(window);
    const QVariantList devices = tab ? tab->mWearArray() : QVariantList();
    for (int i = 0; i < devices.size(); ++i)
        if (QZ_HomeDeviceEntries::type(devices.at(i).toMap()) == QZ_HomeDeviceEntries::StoryToy)
            return i;
    return -1;
}

QZ_HomeGuideView *homeGuide(QWidget *window)
{
    // Null means either no home tab or no guide on it. The logged-out tour waits for the tab
    // first, so there a null can be read as the guide having closed.
    QZ_MainViewController *tab = homeTabScreen(window);
    return tab ? tab->mGuideView() : nullptr;
}
} // namespace

QZ_DemoTour QZ_HomeTabDemo::loggedOut(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("home tab logged out"))
        .waitFor(QStringLiteral("the home tab"), [window] { return homeTabScreen(window) != nullptr; })
        .then(QStringLiteral("the home guide, on its first showing"),
              [window] {
                  // The tour stays empty when no guide is up, so a run in which it does not appear
                  // goes straight on to the banner. The same guide widget takes both taps, one for
                  // each of its pictures.
                  QZ_DemoTour guide(QStringLiteral("home guide"));
                  if (homeGuide(window))
                      guide.shoot(QStringLiteral("16-home-guide.png"))
                          .tap(QStringLiteral("the guide's tab bar picture"), [window] { return homeGuide(window); })
                          .tap(QStringLiteral("the guide's check picture"), [window] { return homeGuide(window); })
                          .waitFor(QStringLiteral("the guide closed"), [window] { return !homeGuide(window); });
                  return guide;
              })
        // Shot with the banner on its first picture, as it stands when the tab opens: the banner
        // turns on its own, and the ads' shot after this one shows its second picture.
        .settle(0)
        .waitFor(QStringLiteral("the banner on its first picture"),
                 [window] {
                     QZ_MainViewController *tab = homeTabScreen(window);
                     QZ_PagedScrollArea *pager = tab && tab->mTopView() ? tab->mTopView()->mAdScrollView() : nullptr;
                     // Without a pager there is nothing to wait for and the step passes. With one,
                     // the slide must also have ended, or the shot could catch two pictures
                     // halfway.
                     return !pager || (pager->currentPage() == 0 && !pager->isSliding());
                 })
        .shoot(QStringLiteral("17-home-logged-out.png"))
        .settle(QZ_DemoTour::kSettleMsecs)
        // The Mine tab before any login: only the rows a visitor has.
        .append(tapRootTab(window, QStringLiteral("the Mine tab"), -1))
        .shoot(QStringLiteral("17a-mine-logged-out.png"))
        .append(tapRootTab(window, QStringLiteral("the home tab"), 0));
}

QZ_DemoTour QZ_HomeTabDemo::loggedIn(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("home tab logged in"))
        .tap(QStringLiteral("the first watch's tab"), [window] { return stripTab(window, 0); })
        .shoot(QStringLiteral("18-home-watches.png"))
        // The banner dragged by hand to a neighbouring picture, as a finger swipes it: toward the
        // side that has one from where the banner stands now, so the picture always changes.
        .then(QStringLiteral("a swipe over the banner"),
              [window] {
                  QZ_PagedScrollArea *pager = homeTabScreen(window)->mTopView()->mAdScrollView();
                  // Page 0 of 3 has a next one, so the drag goes left; on page 2 the test 2 + 1 <
                  // 3 fails and it goes right. The distance is three fifths of the width, 216
                  // pixels on a pager 360 wide.
                  const bool nextExists = pager->currentPage() + 1 < pager->pageCount();
                  const int distance = pager->width() * 3 / 5;
                  return QZ_DemoTour(QStringLiteral("swipe"))
                      .drag(QStringLiteral("a swipe over the banner"), [pager] { return pager; },
                            QPoint(nextExists ? -distance : distance, 0));
              })
        .shoot(QStringLiteral("18a-home-banner-dragged.png"))
        .tap(QStringLiteral("the story toy's tab"), [window] { return stripTab(window, storyToyTab(window)); })
        .shoot(QStringLiteral("19-home-story-toy.png"))
        .tap(QStringLiteral("the first watch's tab"), [window] { return stripTab(window, 0); })
        // The add button asks which kind of device to add.
        .tap(QStringLiteral("the add button"),
             [window]() -> QWidget * {
                 QZ_MainViewController *tab = homeTabScreen(window);
                 return tab ? tab->findChild<QPushButton *>(QStringLiteral("mAddDeviceBtn")) : nullptr;
             })
        .waitForAlert(QStringLiteral("the question of the device's kind"), "添加类型")
        .shoot(QStringLiteral("19a-home-add-type.png"))
        .answerAlert(QStringLiteral("\"取消\""), "添加类型", 0);
}

QZ_DemoTour QZ_HomeTabDemo::returningUser(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // Without a keyring the password was not kept and the guardian comes back logged out.
    struct Kept {
        // Tells an answer that found no password from an answer still to come; the password flag
        // alone is false in both cases.
        bool read = false;
        bool password = false;
    };
    // Shared between the read's callback and the later steps, which run after this function has
    // returned, so it has to outlive the local variables.
    const auto kept = std::make_shared<Kept>();
    return QZ_DemoTour(QStringLiteral("returning user"))
        .act(QStringLiteral("look for the kept password"),
             [kept] {
                 QZ_GlobalData::shareQZData()->readSavedPassword([kept](const QString &password) {
                     // Stored before the read flag is raised, because the next step waits on that
                     // flag and the one after it then relies on this value.
                     kept->password = !password.isEmpty();
                     kept->read = true;
                 });
             })
        .waitFor(QStringLiteral("the kept password read"), [kept] { return kept->read; })
        .then(QStringLiteral("the automatic login, with a kept password"),
              [kept] {
                  // Left empty without a kept password: no login would follow, and waiting for
                  // located watches would hold up the tour. The home and Mine shots are taken
                  // either way.
                  QZ_DemoTour login(QStringLiteral("automatic login"));
                  if (kept->password)
                      login.waitFor(QStringLiteral("the automatic login's watches located"), QZ_AccountDemo::watchesLocated);
                  return login;
              })
        .waitFor(QStringLiteral("the home tab"), [window] { return homeTabScreen(window) != nullptr; })
        .shoot(QStringLiteral("130-returning-home.png"))
        .append(tapRootTab(window, QStringLiteral("the Mine tab"), -1))
        .shoot(QStringLiteral("131-returning-mine.png"));
}
