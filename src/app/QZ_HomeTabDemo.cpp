/*
 * Shoots the home tab in two separate runs, one before login and one after, each started by its
 * public method and ended by its done callback. Steps are chained by a fixed pause instead of by
 * waiting for a condition, so every shot shows whatever has been painted by then. The page is
 * looked up again at each use, and the helpers do nothing when it or the tab bar is absent, so the
 * chain still reaches done().
 */
#include "QZ_HomeTabDemo.h"

#include "QZ_CustomTabbar.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_HomeAdBanner.h"
#include "QZ_HomeGuideView.h"
#include "QZ_MainViewController.h"
#include "QZ_PagedScrollArea.h"

#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kPaintMsecs = 600;
} // namespace

QZ_HomeTabDemo::QZ_HomeTabDemo(QWidget *window, Screenshot screenshot, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot))
{
}

QZ_MainViewController *QZ_HomeTabDemo::home() const
{
    return mWindow ? mWindow->findChild<QZ_MainViewController *>() : nullptr;
}

void QZ_HomeTabDemo::later(std::function<void()> step)
{
    // With this object as the timer's context, a pending step is dropped if the demo is destroyed
    // first.
    QTimer::singleShot(kPaintMsecs, this, std::move(step));
}

void QZ_HomeTabDemo::selectTab(int index)
{
    QZ_MainViewController *tab = home();
    // An index outside the strip is ignored, which also covers the -1 that showStoryToyTab()
    // passes when it finds no toy.
    if (!tab || !tab->mIconScrollview() || index < 0 || index >= tab->mIconScrollview()->buttons().size())
        return;
    tab->mIconScrollview()->buttons().at(index)->click();
}

void QZ_HomeTabDemo::showLoggedOut(std::function<void()> done)
{
    QZ_MainViewController *tab = home();
    if (QZ_HomeGuideView *guide = tab ? tab->mGuideView() : nullptr) {
        mScreenshot(QStringLiteral("16-home-guide.png"));
        guide->guideAction();
        guide->guideAction();
    }
    // The lambda is mutable so that done can be moved on into the next step; a const capture would
    // be copied.
    later([this, done = std::move(done)]() mutable {
        mScreenshot(QStringLiteral("17-home-logged-out.png"));
        // The Mine tab before any login: only the rows a visitor has.
        tapRootTab(-1);
        later([this, done = std::move(done)] {
            mScreenshot(QStringLiteral("17a-mine-logged-out.png"));
            tapRootTab(0);
            later(done);
        });
    });
}

// A negative index means the last item, so callers need not know how many tabs there are.
void QZ_HomeTabDemo::tapRootTab(int index)
{
    QZ_CustomTabbar *bar = mWindow ? mWindow->findChild<QZ_CustomTabbar *>() : nullptr;
    const int count = bar ? int(bar->mTotalItemCount()) : 0;
    if (count == 0)
        return;
    const int item = index < 0 ? count - 1 : index;
    // The middle of the item, for items of equal width: in a bar 400 wide with 4 items, item 3 is
    // at 400 * 7 / 8 = 350, halfway between 300 and 400.
    const QPoint middle(bar->width() * (2 * item + 1) / (2 * count), bar->height() / 2);
    // The click is sent to the top-level window, so the point is mapped from the bar's coordinates
    // to the window's.
    QZ_DemoPointer::click(bar->window(), bar->mapTo(bar->window(), middle));
}

void QZ_HomeTabDemo::showLoggedIn(std::function<void()> done)
{
    selectTab(0);
    later([this, done = std::move(done)]() mutable {
        mScreenshot(QStringLiteral("18-home-watches.png"));
        // The banner dragged by hand to its next picture, as a finger swipes it.
        if (QZ_MainViewController *tab = home())
            QZ_DemoPointer::drag(tab->mTopView()->mAdScrollView(), QPoint(-tab->mTopView()->mAdScrollView()->width() * 3 / 5, 0));
        // The pause lets the banner settle before showStoryToyTab() begins with its screenshot.
        later([this, done = std::move(done)]() mutable { showStoryToyTab(std::move(done)); });
    });
}

void QZ_HomeTabDemo::showStoryToyTab(std::function<void()> done)
{
    mScreenshot(QStringLiteral("18a-home-banner-dragged.png"));
    QZ_MainViewController *tab = home();
    // Stays -1 without a page or a story toy; with several toys the last one is chosen. The index
    // in the device array serves as the index of the tab button too.
    int toy = -1;
    for (int i = 0; tab && i < tab->mWearArray().size(); ++i)
        if (QZ_HomeDeviceEntries::type(tab->mWearArray().at(i).toMap()) == QZ_HomeDeviceEntries::StoryToy)
            toy = i;
    selectTab(toy);
    later([this, done = std::move(done)]() mutable {
        mScreenshot(QStringLiteral("19-home-story-toy.png"));
        // Goes back to the first tab before the add button is tapped, so the type question is shot
        // over that tab.
        selectTab(0);
        // The add button asks which kind of device to add.
        if (QZ_MainViewController *tab = home())
            QZ_DemoPointer::tap(tab->findChild<QPushButton *>(QStringLiteral("mAddDeviceBtn")));
        later([this, done = std::move(done)] {
            mScreenshot(QStringLiteral("19a-home-add-type.png"));
            // The question must be closed before done() runs, or it would still lie over what the
            // next demo shows.
            QZ_Demo::dismissAlerts(mWindow); // "取消"
            done();
        });
    });
}
