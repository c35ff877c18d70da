/*
 * Drives the watch profile and add-watch screens through a chain of steps, each waiting for a
 * visible or stored result before the next begins. The chain runs from start() through viewing,
 * editing, the pickers, the photo and saving, then back home and on through add mode to bind().
 * Screens are looked up in the window whenever they are needed, because they come and go during
 * the tour. Two values are noted early and compared later: the number of home tabs, and the cache
 * key of the head photo. QZ_DemoSteps does the waiting and holds the done callback.
 */
#include "QZ_WatchProfileDemo.h"

#include "QZ_AddDeviceViewController.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_GlobalData.h"
#include "QZ_GuardianInfoViewController.h"
#include "QZ_GuardianRelationSection.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SelectRelationViewController.h"

#include <QPushButton>
#include <utility>

namespace {
// The demo world's spare watch and the code a watch shows (demo-world.json).
const QString kSpareImei = QStringLiteral("860000000000052");
const QString kWatchCode = QStringLiteral("246810");
} // namespace

QZ_WatchProfileDemo::QZ_WatchProfileDemo(QWidget *window, QZ_CustomTabbarViewController *tabs, Screenshot screenshot,
                                         std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mTabs(tabs), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("watch profile"), std::move(done), this))
{
    // The living world's own alerts (a low battery) would cover the screens shown.
    mSteps->setBeforeEachStep([this] { QZ_Demo::dismissAlerts(mWindow); });
}

// Looked up on each call and never kept: the profile viewed first is gone before add mode opens
// another of the same class. Null means that none is open, which later steps wait for.
QZ_AddDeviceViewController *QZ_WatchProfileDemo::profile() const
{
    return mWindow ? mWindow->findChild<QZ_AddDeviceViewController *>() : nullptr;
}

// Gives -1 when there is no home screen, so a wait for more than 0 tabs simply goes on.
int QZ_WatchProfileDemo::homeTabCount() const
{
    auto *home = mWindow ? mWindow->findChild<QZ_MainViewController *>() : nullptr;
    return home ? int(home->mWearArray().size()) : -1;
}

void QZ_WatchProfileDemo::start()
{
    // finish() is called with a reason here, unlike the plain finish() at the end of bind().
    if (!mTabs || !mWindow) {
        mSteps->finish(QStringLiteral("no tab bar"));
        return;
    }
    mTabs->mTabBarView()->setMSelectIndex(0);
    mTabs->setTabBarSelectIndex(0);
    mSteps->waitFor(
        QStringLiteral("the home tab"), [this] { return homeTabCount() > 0; }, [this] { openProfile(); });
}

void QZ_WatchProfileDemo::openProfile()
{
    // bind() compares with this count: with 2 tabs now, it waits for at least 3.
    mTabsBefore = homeTabCount();
    // The portrait's tap.
    mWindow->findChild<QZ_MainViewController *>()->checkOneWatchInfoAction();
    mSteps->waitFor(
        QStringLiteral("the watch profile"), [this] { return profile() && profile()->isVisible(); },
        [this] {
            mScreenshot(QStringLiteral("24-watch-profile.png"));
            edit();
        });
}

// Nothing further is opened until the guardian section has its bound relations, because
// pickRelation() works on that section.
void QZ_WatchProfileDemo::edit()
{
    profile()->naviRightEditAction();
    mSteps->waitFor(
        QStringLiteral("the relations bound"), [this] { return !profile()->guardianSection()->mTrackerBindedRS().isEmpty(); },
        [this] {
            mScreenshot(QStringLiteral("25-watch-profile-edit.png"));
            // The pickers run strictly in turn, each started by the one before it: gender,
            // birthday, then relation.
            showPicker(&QZ_AddDeviceViewController::selectGenderAction, "mGenderPickerview", "25a-gender-picker.png",
                       [this] {
                           showPicker(&QZ_AddDeviceViewController::selectBirthdayAction, "mBirthdayPickerview",
                                      "25b-birthday-picker.png", [this] { pickRelation(); });
                       });
        });
}

// Calls the given method of the profile, then finds the panel by its object name, so panelName
// must match that name exactly. The same name also labels the wait.
void QZ_WatchProfileDemo::showPicker(void (QZ_AddDeviceViewController::*open)(), const char *panelName,
                                     const char *screenshot, std::function<void()> then)
{
    (profile()->*open)();
    // The lambdas keep the bare pointers panelName and screenshot and use them after this method
    // has returned. Callers must therefore pass string literals or other text that lives long
    // enough.
    const auto panel = [this, panelName] { return profile()->findChild<QZ_PickerPanel *>(QString::fromLatin1(panelName)); };
    mSteps->waitFor(QString::fromLatin1(panelName), [panel] { return panel() && panel()->isUp(); },
                    [this, panel, screenshot, then = std::move(then)] {
                        // The picture has to come before slideDown(), and the next step is put off
                        // with later() so that it does not start inside this callback.
                        mScreenshot(QString::fromLatin1(screenshot));
                        panel()->slideDown();
                        mSteps->later(then);
                    });
}

void QZ_WatchProfileDemo::pickRelation()
{
    profile()->guardianSection()->selectRelationAction();
    // A lookup instead of a pointer, since the last wait below must also work once the picker has
    // been destroyed.
    const auto picker = [this] { return mWindow->findChild<QZ_SelectRelationViewController *>(); };
    mSteps->waitFor(
        QStringLiteral("the relation picker"), [picker] { return picker() && picker()->isVisible(); },
        [this, picker] {
            // The demo guardian is the child's father: "爸爸", the relation the watch's other
            // members (a mother among them) leave to him.
            picker()->selectRelationAction(1);
            mScreenshot(QStringLiteral("26-relation-picker.png"));
            picker()->saveAction();
            // The profile takes taps again once the picker has gone.
            mSteps->waitFor(QStringLiteral("the relation picker gone"), [picker] { return !picker() || !picker()->isVisible(); },
                            [this] { pickPhoto(); });
        });
}

QImage QZ_WatchProfileDemo::storedHead() const
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    return data->getOneDeviceHeadImg(QZ_Demo::watchOf(QStringLiteral("vq71")).value(QStringLiteral("wearID")));
}

// Picks a generated picture through the album button and moves on to save() when the form reports
// a changed head image.
void QZ_WatchProfileDemo::pickPhoto()
{
    // Noted before anything is picked, so save() can tell the newly stored photo from the old one.
    // Without a stored photo the key is that of a null image, 0.
    mHeadBefore = storedHead().cacheKey();
    const QString path = mPictures.filePath(QStringLiteral("head.png"));
    // The file must exist before the picker is given its path. It lies in the temporary directory
    // mPictures, which is removed along with this object.
    QZ_Demo::portraitPicture().save(path);
    mSteps->pickAlbumPicture(
        profile()->findChild<QPushButton *>(QStringLiteral("mOpenCamera")), path,
        [this] {
            mSteps->waitFor(QStringLiteral("the new head photo"), [this] { return profile()->headImageChanged(); },
                            [this] { save(); });
        },
        [this] { mScreenshot(QStringLiteral("26a-photo-sheet.png")); });
}

void QZ_WatchProfileDemo::save()
{
    QZ_Demo::type(profile(), "mHeightField", QStringLiteral("126"));
    profile()->naviRightSaveAction();
    // The profile shows the photo as soon as the server has stored it.
    mSteps->waitFor(
        QStringLiteral("the saved profile with its photo"),
        [this] {
            // All three must hold: the form is back in view mode, a photo is stored, and it is not
            // the earlier one. The null test is needed because a photo that had been dropped would
            // also differ in key.
            const QImage head = storedHead();
            return profile()->mShowType() == QZ_AddDeviceViewController::View && !head.isNull()
                && head.cacheKey() != mHeadBefore;
        },
        [this] {
            mScreenshot(QStringLiteral("27-watch-profile-saved.png"));
            // The stack is asked for through the profile that is still open; dismissing it lets
            // the next step wait for the profile to be gone.
            if (QZ_NavigationController *flow = profile()->navigationController())
                flow->dismissViewController();
            mSteps->later([this] { showHomeWithPhoto(); });
        });
}

void QZ_WatchProfileDemo::showHomeWithPhoto()
{
    // Waiting for profile() to be null matters beyond the picture: openAddMode() creates another
    // screen of this class, and a leftover one could be found in its place.
    mSteps->waitFor(QStringLiteral("the home tab"), [this] { return !profile() && homeTabCount() > 0; }, [this] {
        mScreenshot(QStringLiteral("27a-home-new-photo.png"));
        openAddMode();
    });
}

void QZ_WatchProfileDemo::openAddMode()
{
    // As the QR scanner's manual entry opens it.
    QZ_BaseViewController *screen = QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("QZ_AddDeviceViewController"), {{QStringLiteral("mShowType"), 0}});
    (new QZ_NavigationController(screen))->presentIn(mWindow);
    // From here on profile() means the add-mode form.
    mSteps->waitFor(
        QStringLiteral("add mode"), [this] { return profile() && profile()->isVisible(); }, [this] { pickGuardian(); });
}

void QZ_WatchProfileDemo::pickGuardian()
{
    // Before the watch is named its guardians are unknown: the relation opens the older-style picker.
    QZ_Demo::dismissAlerts(mWindow); // one popping up now would take the tap
    QZ_DemoPointer::tap(profile()->findChild<QPushButton *>(QStringLiteral("mRelationSelectBtn")));
    // A different class from the picker in pickRelation(), so it needs its own lookup.
    const auto picker = [this] { return mWindow->findChild<QZ_GuardianInfoViewController *>(); };
    mSteps->waitFor(
        QStringLiteral("the guardian picker"), [picker] { return picker() && picker()->isVisible(); },
        [this, picker] {
            QZ_Demo::dismissAlerts(mWindow); // a world alert shown while the picker opened would take the taps
            QZ_DemoPointer::tap(picker()->mRelationBtnArr().value(1));
            QZ_DemoPointer::tap(picker()->mPicBtnArray().value(1));
            // The picture and the save wait for a later turn, after the two taps have been
            // delivered.
            mSteps->later([this, picker] {
                mScreenshot(QStringLiteral("28a-guardian-picker.png"));
                picker()->saveAction();
                mSteps->waitFor(QStringLiteral("the guardian picker gone"),
                                [picker] { return !picker() || !picker()->isVisible(); }, [this] { askForCode(); });
            });
        });
}

// The IMEI goes in first because the code is requested for it. The alert with the watch-code tag
// is then answered with button 0, and the name and code are typed only after the request button
// has been disabled.
void QZ_WatchProfileDemo::askForCode()
{
    QZ_Demo::type(profile(), "mImeiField", kSpareImei);
    profile()->getBindCodeByImei();
    QZ_Demo::answerAlert(QZ_AddDeviceViewController::kWatchCodeTag, 0);
    mSteps->waitFor(
        QStringLiteral("the code on the watch"),
        [this] {
            // A missing button counts as not ready, so the wait goes on.
            auto *button = profile()->findChild<QPushButton *>(QStringLiteral("mGetVerifyBtn"));
            return button && !button->isEnabled();
        },
        [this] {
            QZ_Demo::type(profile(), "mNicknameField", QStringLiteral("小亮"));
            QZ_Demo::type(profile(), "mVerifyCodeField", kWatchCode);
            mScreenshot(QStringLiteral("28-add-watch.png"));
            bind();
        });
}

void QZ_WatchProfileDemo::bind()
{
    profile()->manualAddAction();
    // Both parts are needed: the form must have closed and the home tab must have grown past the
    // count noted in openProfile().
    mSteps->waitFor(
        QStringLiteral("the new watch's tab"), [this] { return !profile() && homeTabCount() > mTabsBefore; },
        [this] {
            mScreenshot(QStringLiteral("29-home-new-watch.png"));
            mSteps->finish();
        });
}
