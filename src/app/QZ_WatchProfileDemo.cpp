#include "QZ_WatchProfileDemo.h"

#include "QZ_AddDeviceViewController.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_KeyWindow.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SelectRelationViewController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <utility>

namespace {
constexpr int kPollMsecs = 250;
constexpr int kStepMsecs = 800;
// The demo world's spare watch and the code a watch shows (demo-world.json).
const QString kSpareImei = QStringLiteral("860000000000052");
const QString kWatchCode = QStringLiteral("246810");

void type(QWidget *screen, const char *field, const QString &text)
{
    if (auto *edit = screen ? screen->findChild<QLineEdit *>(QString::fromLatin1(field)) : nullptr)
        edit->setText(text);
}

// Presses a button of the newest custom alert with this tag.
bool answerAlert(int tag, int index)
{
    const auto alerts = QZ_KeyWindow::window()->findChildren<QZ_CustomTitleAlertView *>();
    for (auto it = alerts.crbegin(); it != alerts.crend(); ++it)
        if ((*it)->tag() == tag && index < (*it)->buttons().size()) {
            (*it)->buttons().at(index)->click();
            return true;
        }
    return false;
}
} // namespace

QZ_WatchProfileDemo::QZ_WatchProfileDemo(QWidget *window, QZ_CustomTabbarViewController *tabs, Screenshot screenshot,
                                         std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mTabs(tabs), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

void QZ_WatchProfileDemo::finish(const QString &why)
{
    if (!why.isEmpty())
        QTextStream(stderr) << "demo: watch profile tour stopped: " << why << "\n";
    if (mDone)
        std::exchange(mDone, nullptr)();
}

void QZ_WatchProfileDemo::waitFor(const QString &what, std::function<bool()> ready, std::function<void()> then,
                                  int attempts)
{
    if (ready()) {
        QTimer::singleShot(kStepMsecs, this, std::move(then));
        return;
    }
    if (attempts <= 0) {
        finish(what);
        return;
    }
    QTimer::singleShot(kPollMsecs, this, [this, what, ready = std::move(ready), then = std::move(then), attempts] {
        waitFor(what, ready, then, attempts - 1);
    });
}

QZ_AddDeviceViewController *QZ_WatchProfileDemo::profile() const
{
    return mWindow ? mWindow->findChild<QZ_AddDeviceViewController *>() : nullptr;
}

int QZ_WatchProfileDemo::homeTabCount() const
{
    auto *home = mWindow ? mWindow->findChild<QZ_MainViewController *>() : nullptr;
    return home ? int(home->mWearArray().size()) : -1;
}

void QZ_WatchProfileDemo::start()
{
    if (!mTabs || !mWindow) {
        finish(QStringLiteral("no tab bar"));
        return;
    }
    mTabs->mTabBarView()->setMSelectIndex(0);
    mTabs->setTabBarSelectIndex(0);
    waitFor(QStringLiteral("the home tab"), [this] { return homeTabCount() > 0; }, [this] { openProfile(); });
}

void QZ_WatchProfileDemo::openProfile()
{
    mTabsBefore = homeTabCount();
    // The portrait's tap.
    mWindow->findChild<QZ_MainViewController *>()->checkOneWatchInfoAction();
    waitFor(QStringLiteral("the watch profile"), [this] { return profile() && profile()->isVisible(); }, [this] {
        mScreenshot(QStringLiteral("24-watch-profile.png"));
        edit();
    });
}

void QZ_WatchProfileDemo::edit()
{
    profile()->naviRightEditAction();
    waitFor(QStringLiteral("the relations bound"), [this] { return !profile()->mTrackerBindedRS().isEmpty(); }, [this] {
        mScreenshot(QStringLiteral("25-watch-profile-edit.png"));
        pickRelation();
    });
}

void QZ_WatchProfileDemo::pickRelation()
{
    profile()->selectRelationAction();
    const auto picker = [this] { return mWindow->findChild<QZ_SelectRelationViewController *>(); };
    waitFor(QStringLiteral("the relation picker"), [picker] { return picker() && picker()->isVisible(); }, [this, picker] {
        picker()->selectRelationAction(2);
        mScreenshot(QStringLiteral("26-relation-picker.png"));
        picker()->saveAction();
        QTimer::singleShot(kStepMsecs, this, [this] { save(); });
    });
}

void QZ_WatchProfileDemo::save()
{
    type(profile(), "mHeightField", QStringLiteral("126"));
    profile()->naviRightSaveAction();
    waitFor(QStringLiteral("the saved profile"),
            [this] { return profile()->mShowType() == QZ_AddDeviceViewController::View; }, [this] {
                mScreenshot(QStringLiteral("27-watch-profile-saved.png"));
                if (QZ_NavigationController *flow = profile()->navigationController())
                    flow->dismissViewController();
                QTimer::singleShot(kStepMsecs, this, [this] { openAddMode(); });
            });
}

void QZ_WatchProfileDemo::openAddMode()
{
    // As the QR scanner's manual entry opens it.
    QZ_BaseViewController *screen = QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("QZ_AddDeviceViewController"), {{QStringLiteral("mShowType"), 0}});
    (new QZ_NavigationController(screen))->presentIn(mWindow);
    waitFor(QStringLiteral("add mode"), [this] { return profile() && profile()->isVisible(); }, [this] { askForCode(); });
}

void QZ_WatchProfileDemo::askForCode()
{
    type(profile(), "mImeiField", kSpareImei);
    profile()->getBindCodeByImei();
    answerAlert(QZ_AddDeviceViewController::kWatchCodeTag, 0);
    waitFor(QStringLiteral("the code on the watch"), [this] {
        auto *button = profile()->findChild<QPushButton *>(QStringLiteral("mGetVerifyBtn"));
        return button && !button->isEnabled();
    }, [this] {
        type(profile(), "mNicknameField", QStringLiteral("小亮"));
        type(profile(), "mVerifyCodeField", kWatchCode);
        mScreenshot(QStringLiteral("28-add-watch.png"));
        bind();
    });
}

void QZ_WatchProfileDemo::bind()
{
    profile()->manualAddAction();
    waitFor(QStringLiteral("the new watch's tab"), [this] { return !profile() && homeTabCount() > mTabsBefore; },
            [this] {
                mScreenshot(QStringLiteral("29-home-new-watch.png"));
                finish();
            });
}
