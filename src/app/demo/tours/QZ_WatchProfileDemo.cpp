/*
 * Builds one long tour that edits an existing watch's profile, with a new relation, photo and
 * height, and then adds the spare watch through the same kind of screen in add mode. A shared
 * Profile finds the live widgets for the steps and keeps what was measured earlier: the number of
 * home tabs and the key of the stored head photo. Later waits compare against these to tell that
 * the server's answer has reached the phone. The order matters: the first profile has to be gone
 * before add mode opens, because both are found by the same lookup.
 */
#include "QZ_WatchProfileDemo.h"

#include "QZ_AddDeviceViewController.h"
#include "QZ_Clock.h"
#include "QZ_CustomTabbar.h"
#include "QZ_CustomTabbarViewController.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_GuardianInfoViewController.h"
#include "QZ_GuardianRelationSection.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_PickerWheel.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SelectRelationViewController.h"
#include "QZ_SocketKeys.h"

#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {
// The demo world's spare watch and the code a watch shows (demo-world.json).
const QString kProfileSpareImei = QStringLiteral("860000000000052");
const QString kWatchCode = QStringLiteral("246810");
// The added child's birthday: some years back on the year wheel, on a day of the year other than
// today's (a child born on the very day of the demo looks made up).
constexpr int kYearsBack = 6;
constexpr int kBirthMonth = 5;
constexpr int kBirthDay = 16;
// Given both to the wait for the alert and to the step that answers it, so the two steps mean the
// same alert.
const char *const kWatchCodeHint = "发送验证码之前,请先确保您的手表退回到主界面,才能正常收到验证码!";

// State shared by the steps through a shared pointer. The window is a guarded pointer that turns
// null if the window is destroyed, and the lookups below then give null or -1. The temporary
// folder is removed with its photo when the last step holding this object is gone, so the photo
// lasts as long as a step may need it.
struct Profile {
    QPointer<QWidget> window;
    QTemporaryDir pictures;
    // Number of watches on the home tab before the profile opens. The tour's last wait needs a
    // higher count: with 2 here, it passes at 3.
    int tabsBefore = 0;
    // Cache key of the head photo stored before the new one is saved; a null image has key 0.
    qint64 headBefore = 0;

    // Searched for at each call rather than stored, since the tour meets two screens of this type,
    // first the profile and later add mode. Null between them, which the steps use as the sign
    // that the first one has gone.
    QZ_AddDeviceViewController *screen() const { return window ? window->findChild<QZ_AddDeviceViewController *>() : nullptr; }
    bool shown() const { return screen() && screen()->isVisible(); }
    // Finds push buttons only, although it returns a plain widget. The form's text fields are
    // therefore looked up directly on the screen.
    QWidget *child(const char *name) const
    {
        return screen() ? screen()->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
    }
    // The first item of the bar, whatever it does at the time: the steps tap it as the edit
    // button, then as save, and in add mode as add. An empty bar gives null.
    QWidget *rightButton() const { return screen() ? screen()->rightBarItems().value(0) : nullptr; }
    QZ_MainViewController *home() const { return window ? window->findChild<QZ_MainViewController *>() : nullptr; }
    // Gives -1 without a home screen, so a wait for more than 0 does not take a missing screen for
    // one with watches.
    int homeTabCount() const { return home() ? int(home()->mWearArray().size()) : -1; }
    // Null when the screen is gone or has no panel of that name yet, so the waits test the pointer
    // before they ask isUp().
    QZ_PickerPanel *panel(const char *name) const
    {
        return screen() ? screen()->findChild<QZ_PickerPanel *>(QString::fromLatin1(name)) : nullptr;
    }
    // The same path is used to write the picture and to choose it in the file step.
    QString headPath() const { return pictures.filePath(QStringLiteral("head.png")); }
    // The vq71's stored head photo (null when none).
    static QImage storedHead()
    {
        return QZ_GlobalData::shareQZData()->getOneDeviceHeadImg(QZ_Demo::watchOf(QStringLiteral("vq71")).value(QZ_SocketKeys::kWearID));
    }
};

// One of the form's picker panels opened by its button, shot, and closed by a tap on its backdrop.
QZ_DemoTour pickerShown(const std::shared_ptr<Profile> &profile, const char *button, const char *panelName, const QString &shot)
{
    // The panel itself is the target of the closing tap, because the backdrop belongs to it. The
    // step then waits until the panel is down, so that it no longer covers the form when the next
    // button is tapped. Both names are kept as bare pointers in the lambdas, so callers must pass
    // strings that outlive the tour, as literals do.
    return QZ_DemoTour(shot)
        .tap(QString::fromLatin1(button), [profile, button] { return profile->child(button); })
        .waitFor(QString::fromLatin1(panelName), [profile, panelName] { return profile->panel(panelName) && profile->panel(panelName)->isUp(); })
        .shoot(shot)
        .tap(QStringLiteral("the backdrop above the picker"), [profile, panelName] { return profile->panel(panelName); })
        .waitFor(QStringLiteral("the picker down"), [profile, panelName] { return !profile->panel(panelName)->isUp(); });
}

// A wheel of the birthday picker turned back by some rows (on when negative); nothing when none.
QZ_DemoTour birthdayWheelTurned(const std::shared_ptr<Profile> &profile, int wheel, int rowsBack, const QString &what)
{
    QZ_DemoTour turn(what);
    // With 0 rows the returned tour has no steps, so appending it changes nothing. Otherwise the
    // drag is one row height per row: 4 rows back pull the wheel down by 4 heights, and -2 pushes
    // it up by 2.
    if (rowsBack != 0)
        turn.drag(what,
                  [profile, wheel]() -> QWidget * {
                      // The panel is looked up when the drag runs, as it need not exist while the
                      // tour is built. A wheel number out of range gives null.
                      QZ_PickerPanel *panel = profile->panel("mBirthdayPickerview");
                      return panel ? panel->wheels().value(wheel) : nullptr;
                  },
                  QPoint(0, rowsBack * QZ_PickerWheel::kRowHeight));
    return turn;
}

// Gives the picker only while it is visible, so one function serves both waits: not null means it
// has come up, null means it was hidden or deleted.
template<class Picker>
Picker *shownProfilePicker(QWidget *window)
{
    auto *picker = window ? window->findChild<Picker *>() : nullptr;
    return picker && picker->isVisible() ? picker : nullptr;
}

} // namespace

QZ_DemoTour QZ_WatchProfileDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    QZ_CustomTabbarViewController *tabs = stage.tabs;
    // Held by the lambdas that capture it, so it stays alive after this function has returned its
    // steps.
    const auto profile = std::make_shared<Profile>();
    profile->window = window;
    // Taken once while the tour is built, so the wheel turns and the expected birthday start from
    // the same day. In month 3 on day 20 the wheels turn 6 years back, 3 - 5 = -2 months, that is
    // 2 on, and 20 - 16 = 4 days back.
    const QDate today = QZ_Clock::now().date();
    const auto relationPicker = [window] { return shownProfilePicker<QZ_SelectRelationViewController>(window); };
    const auto guardianPicker = [window] { return shownProfilePicker<QZ_GuardianInfoViewController>(window); };
    // Found by object name, since other alerts may share its type. The wait asks for more than two
    // buttons because the tap after it takes the one at index 2.
    const auto photoSheet = [window] { return window->findChild<QZ_CustomTitleAlertView *>(QStringLiteral("mPhotoSheet")); };
    return QZ_DemoTour(QStringLiteral("watch profile"))
        .require(QStringLiteral("a tab bar and a folder for the photo"), [tabs, profile] { return tabs && profile->pictures.isValid(); })
        .tap(QStringLiteral("the home tab's item"),
             [tabs] { return tabs->mTabBarView()->findChild<QPushButton *>(QStringLiteral("tabItem%1").arg(QZ_CustomTabbar::kItemTagBase)); })
        .waitFor(QStringLiteral("the home tab"), [profile] { return profile->homeTabCount() > 0; })
        .act(QStringLiteral("the home tab's watches counted"), [profile] { profile->tabsBefore = profile->homeTabCount(); })
        .tap(QStringLiteral("the watch's portrait"), [profile] { return profile->home()->mChildrenImgview(); })
        .waitFor(QStringLiteral("the watch profile"), [profile] { return profile->shown(); })
        .shoot(QStringLiteral("24-watch-profile.png"))
        .tap(QStringLiteral("the edit button"), [profile] { return profile->rightButton(); })
        .waitFor(QStringLiteral("the relations bound"),
                 [profile] { return !profile->screen()->guardianSection()->mTrackerBindedRS().isEmpty(); })
        .shoot(QStringLiteral("25-watch-profile-edit.png"))
        .append(pickerShown(profile, "mGenderSelectBtn", "mGenderPickerview", QStringLiteral("25a-gender-picker.png")))
        .append(pickerShown(profile, "mBirthdaySelectBtn", "mBirthdayPickerview", QStringLiteral("25b-birthday-picker.png")))
        .tap(QStringLiteral("the relation"), [profile] { return profile->screen()->guardianSection()->relationButton(); })
        .waitFor(QStringLiteral("the relation picker"), [relationPicker] { return relationPicker() != nullptr; })
        // The demo guardian is the child's father: "爸爸", the relation the watch's other members
        // (a mother among them) leave to him.
        .tap(QStringLiteral("\"爸爸\""), [relationPicker] { return relationPicker()->relationButton(1); })
        .shoot(QStringLiteral("26-relation-picker.png"))
        .tap(QStringLiteral("the relation's \"保存\""), [relationPicker] { return relationPicker()->rightBarItems().value(0); })
        // The profile takes taps again once the picker has gone.
        .waitFor(QStringLiteral("the relation picker gone"), [relationPicker] { return relationPicker() == nullptr; })
        .act(QStringLiteral("the photo taken"),
             [profile] {
                 // The old key has to be read before the new photo is chosen and saved, or the
                 // later comparison would have nothing to differ from. The picture is written in
                 // this step too, so that the file is there when the file step chooses it.
                 profile->headBefore = Profile::storedHead().cacheKey();
                 QZ_Demo::portraitPicture().save(profile->headPath());
             })
        .tap(QStringLiteral("\"拍照\""), [profile] { return profile->child("mOpenCamera"); })
        .waitFor(QStringLiteral("the photo sheet"), [photoSheet] { return photoSheet() && photoSheet()->buttons().size() > 2; })
        .shoot(QStringLiteral("26a-photo-sheet.png"))
        .tap(QStringLiteral("\"从相册中选择\""), [photoSheet] { return photoSheet()->buttons().at(2); })
        .then(QStringLiteral("the photo chosen"), [profile] { return QZ_Demo::fileChosen(profile->headPath()); })
        .waitFor(QStringLiteral("the new head photo"), [profile] { return profile->screen()->headImageChanged(); })
        .type(QStringLiteral("the height"), [profile] { return profile->screen()->findChild<QWidget *>(QStringLiteral("mHeightField")); },
              QStringLiteral("126"))
        .tap(QStringLiteral("\"保存\""), [profile] { return profile->rightButton(); })
        // The profile shows the photo as soon as the server has stored it.
        .waitFor(QStringLiteral("the saved profile with its photo"),
                 [profile] {
                     // Three things must hold together: the screen is back in view mode, a photo
                     // is stored, and its key differs from the one noted before. The key alone
                     // would not do, since a photo that was removed also changes it, to 0.
                     const QImage head = Profile::storedHead();
                     return profile->screen()->mShowType() == QZ_AddDeviceViewController::View && !head.isNull()
                         && head.cacheKey() != profile->headBefore;
                 })
        .shoot(QStringLiteral("27-watch-profile-saved.png"))
        .act(QStringLiteral("close the profile's flow"),
             [profile] {
                 // Dismisses the whole flow rather than the one screen. The next step waits until
                 // the screen can no longer be found, so the lookups that follow cannot pick up
                 // the old profile.
                 if (QZ_NavigationController *flow = profile->screen()->navigationController())
                     flow->dismissViewController();
             })
        .waitFor(QStringLiteral("the home tab"), [profile] { return !profile->screen() && profile->homeTabCount() > 0; })
        .shoot(QStringLiteral("27a-home-new-photo.png"))
        .act(QStringLiteral("open add mode as the QR scanner's manual entry does"),
             [window] {
                 // The value 0 for mShowType asks for add mode. The screen is made by name and
                 // then put in a navigation controller of its own, so it opens as a new flow over
                 // the window.
                 QZ_BaseViewController *screen = QZ_ScreenFactoryTable::shared().createNamedScreen(
                     QStringLiteral("QZ_AddDeviceViewController"), {{QStringLiteral("mShowType"), 0}});
                 (new QZ_NavigationController(screen))->presentIn(window);
             })
        .waitFor(QStringLiteral("add mode"), [profile] { return profile->shown(); })
        // Before the watch is named its guardians are unknown: the relation opens the older-style picker.
        .tap(QStringLiteral("the relation"), [profile] { return profile->child("mRelationSelectBtn"); })
        .waitFor(QStringLiteral("the guardian picker"), [guardianPicker] { return guardianPicker() != nullptr; })
        .tap(QStringLiteral("the second relation"), [guardianPicker] { return guardianPicker()->mRelationBtnArr().value(1); })
        .tap(QStringLiteral("the second picture"), [guardianPicker] { return guardianPicker()->mPicBtnArray().value(1); })
        .shoot(QStringLiteral("28a-guardian-picker.png"))
        .tap(QStringLiteral("the guardian's \"保存\""), [guardianPicker] { return guardianPicker()->rightBarItems().value(0); })
        .waitFor(QStringLiteral("the guardian picker gone"), [guardianPicker] { return guardianPicker() == nullptr; })
        .type(QStringLiteral("the spare watch's IMEI"), [profile] { return profile->screen()->findChild<QWidget *>(QStringLiteral("mImeiField")); },
              kProfileSpareImei)
        .tap(QStringLiteral("\"获取验证码\""), [profile] { return profile->child("mGetVerifyBtn"); })
        .waitForAlert(QStringLiteral("the hint to bring the watch home"), kWatchCodeHint)
        .answerAlert(QStringLiteral("\"确定\""), kWatchCodeHint, 0)
        .waitFor(QStringLiteral("the code on the watch"),
                 [profile] {
                     // A disabled button is taken as the sign that the request for a code was
                     // accepted; while it is missing or still enabled the wait goes on. The
                     // nickname and the code are typed only after that.
                     QWidget *button = profile->child("mGetVerifyBtn");
                     return button && !button->isEnabled();
                 })
        .type(QStringLiteral("the nickname"), [profile] { return profile->screen()->findChild<QWidget *>(QStringLiteral("mNicknameField")); },
              QStringLiteral("小亮"))
        .type(QStringLiteral("the watch's code"),
              [profile] { return profile->screen()->findChild<QWidget *>(QStringLiteral("mVerifyCodeField")); }, kWatchCode)
        // A child some years old, with a child's height and weight, rather than the form's
        // birthday of today and empty measures.
        .tap(QStringLiteral("the birthday"), [profile] { return profile->child("mBirthdaySelectBtn"); })
        .waitFor(QStringLiteral("the birthday picker"),
                 [profile] { return profile->panel("mBirthdayPickerview") && profile->panel("mBirthdayPickerview")->isUp(); })
        // The year first: a later month of this year would be a day to come, which the picker refuses.
        .append(birthdayWheelTurned(profile, 0, kYearsBack, QStringLiteral("the year wheel back some years")))
        .append(birthdayWheelTurned(profile, 1, today.month() - kBirthMonth, QStringLiteral("the month wheel to the birthday's")))
        .append(birthdayWheelTurned(profile, 2, today.day() - kBirthDay, QStringLiteral("the day wheel to the birthday's")))
        .waitFor(QStringLiteral("the birthday years ago"),
                 [profile, birthday = QDate(today.year() - kYearsBack, kBirthMonth, kBirthDay)] {
                     // Checks the result of all three wheel turns at once by the text on the
                     // form's button. If one wheel stopped a row off, the text would differ and
                     // the wait would not pass, so the picker is closed only on the intended
                     // birthday.
                     auto *button = qobject_cast<QPushButton *>(profile->child("mBirthdaySelectBtn"));
                     return button && button->text() == birthday.toString(QStringLiteral("yyyy-MM-dd"));
                 })
        .tap(QStringLiteral("the backdrop above the picker"), [profile] { return profile->panel("mBirthdayPickerview"); })
        .waitFor(QStringLiteral("the picker down"), [profile] { return !profile->panel("mBirthdayPickerview")->isUp(); })
        .type(QStringLiteral("the height"), [profile] { return profile->screen()->findChild<QWidget *>(QStringLiteral("mHeightField")); },
              QStringLiteral("115"))
        .type(QStringLiteral("the weight"), [profile] { return profile->screen()->findChild<QWidget *>(QStringLiteral("mWeightField")); },
              QStringLiteral("20"))
        .shoot(QStringLiteral("28-add-watch.png"))
        .tap(QStringLiteral("\"添加\""), [profile] { return profile->rightButton(); })
        .waitFor(QStringLiteral("the new watch's tab"),
                 [profile] { return !profile->screen() && profile->homeTabCount() > profile->tabsBefore; })
        .shoot(QStringLiteral("29-home-new-watch.png"));
}
