/*
 * Drives the contact and plan screens of the administered second-family device, adding one entry
 * to each list and shooting the stages. The contact list is pushed by name with the device's
 * record, while the plan list is opened from the home grid, so the tour returns to the home root
 * between the two. Each list's size is noted before the addition, and the later wait looks for a
 * larger one. Steps find their screen anew from the home tab's navigation, and the waits also
 * check that requests and slides have ended before the next tap or shot.
 */
#include "QZ_SecondFamilyContactsPlansDemo.h"

#include "GVXMedicationRemindActionSheetView.h"
#include "QZ_Demo.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_RX27AddContactViewController.h"
#include "QZ_RX27ContactListViewController.h"
#include "QZ_RX27ContactTableViewCell.h"
#include "QZ_RX27PlanAddViewController.h"
#include "QZ_RX27PlanViewController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamilyDemoHome.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace Home = QZ_SecondFamilyDemoHome;

namespace {
// Tag of the home grid's button that leads to the plan list.
constexpr int kPlansTag = 2207;
// The demo world's second plan by time: 晨读 at 08:00, Monday to Friday.
constexpr int kWeekdayPlanRow = 1;

// List sizes taken before the tour adds anything. The steps share one instance, and the waits
// after saving compare the current size with it.
struct Counts {
    qsizetype contacts = 0;
    qsizetype plans = 0;
};

// Gives null when the top screen is of another type, so a lookup of a list fails while its editor
// covers it. The waits use this to tell that a screen has opened or that an editor has gone.
template<class Screen>
Screen *topContactsPlansScreen(QWidget *window)
{
    return QZ_Demo::topOf<Screen>(Home::navigation(window));
}

// Searches the home tab's entries by IMEI and returns the device record inside the matching one.
// An empty map means no home tab or no such device, which openContacts treats as failure.
QVariantMap administeredDevice(QWidget *window)
{
    QZ_MainViewController *tab = Home::home(window);
    for (const QVariant &entry : tab ? tab->mWearArray() : QVariantList()) {
        if (QZ_HomeDeviceEntries::imei(entry.toMap()) == Home::kAdministered)
            return QZ_HomeDeviceEntries::value(entry.toMap());
    }
    return {};
}

// The contact list is reached by its name only, as the app's routes reach it.
bool openContacts(QWidget *window)
{
    // The record is looked up when the step runs, after the device list has been loaded and the
    // administered device selected.
    const QVariantMap device = administeredDevice(window);
    QZ_BaseViewController *screen = QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("QZ_RX27ContactListViewController"), {{QStringLiteral("device"), device}});
    // The screen is created before the device is checked, so it can exist even when the record is
    // empty. It has not been pushed at that point and has to be deleted here; deleting null is
    // harmless. The false result stops the tour at the requirement that follows.
    if (device.isEmpty() || !screen) {
        delete screen;
        return false;
    }
    Home::navigation(window)->pushViewController(screen);
    return true;
}

// Finds the input by its object name, which must match the text passed in exactly. Gives null
// until the add-contact screen is on top.
QWidget *addContactField(QWidget *window, const char *name)
{
    auto *add = topContactsPlansScreen<QZ_RX27AddContactViewController>(window);
    return add ? add->findChild<QLineEdit *>(QLatin1String(name)) : nullptr;
}

// True when the plan list is on top and holds no request handler, which is taken as loading being
// over. A true result also means that a plan-list lookup made in the same step is not null, and
// the callers rely on that.
bool planListLoaded(QWidget *window)
{
    auto *list = topContactsPlansScreen<QZ_RX27PlanViewController>(window);
    return list && !list->mHttpHandler();
}
} // namespace

QZ_DemoTour QZ_SecondFamilyContactsPlansDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // Held by shared pointers because the steps run after this function has returned. The lambdas
    // copy the pointers, so what one step writes a later one reads.
    const auto counts = std::make_shared<Counts>();
    const auto opened = std::make_shared<bool>(false);
    return QZ_DemoTour(QStringLiteral("second-family contacts and plans"))
        .require(QStringLiteral("a home tab"), [window] { return Home::home(window) && Home::navigation(window); })
        .append(Home::showHomeTabSteps(window))
        .append(Home::backToHomeRoot(window))
        .append(Home::selectDeviceSteps(window, Home::kAdministered, QStringLiteral("the administered device")))
        .act(QStringLiteral("the contact list opened by its name"), [window, opened] { *opened = openContacts(window); })
        .require(QStringLiteral("a contact list for the administered device"), [opened] { return *opened; })
        .waitFor(QStringLiteral("the contact list"),
                 [window] {
                     // Waiting for a filled list keeps the count in the next steps honest. Were it
                     // taken at 0 before the contacts arrived, two existing contacts would later
                     // pass for a new one, as 2 > 0.
                     auto *list = topContactsPlansScreen<QZ_RX27ContactListViewController>(window);
                     return list && !list->mContactArr().isEmpty() && !list->mHttpHandler();
                 })
        .shoot(QStringLiteral("360-rx27-contacts.png"))
        .act(QStringLiteral("the contacts counted"),
             [window, counts] { counts->contacts = topContactsPlansScreen<QZ_RX27ContactListViewController>(window)->mContactArr().size(); })
        .tap(QStringLiteral("the contact list's add button"),
             [window]() -> QWidget * {
                 auto *list = topContactsPlansScreen<QZ_RX27ContactListViewController>(window);
                 return list ? list->mAddBtn() : nullptr;
             })
        .waitFor(QStringLiteral("the add-contact screen"), [window] { return topContactsPlansScreen<QZ_RX27AddContactViewController>(window) != nullptr; })
        .type(QStringLiteral("the contact's name"), [window] { return addContactField(window, "mNameFiled"); }, QStringLiteral("姑姑"))
        .type(QStringLiteral("the contact's number"), [window] { return addContactField(window, "mPhoneFiled"); },
              QStringLiteral("13900001111"))
        .shoot(QStringLiteral("361-rx27-add-contact.png"))
        .tap(QStringLiteral("the add-contact screen's save button"),
             [window]() -> QWidget * {
                 auto *add = topContactsPlansScreen<QZ_RX27AddContactViewController>(window);
                 return add ? add->mSaveBtn() : nullptr;
             })
        .waitFor(QStringLiteral("the new contact listed"),
                 [window, counts] {
                     // With 2 contacts counted before, this holds once 3 are listed. It stays
                     // false while the add screen is still on top, and the handler check holds the
                     // shot back until the request is done.
                     auto *list = topContactsPlansScreen<QZ_RX27ContactListViewController>(window);
                     return list && list->mContactArr().size() > counts->contacts && !list->mHttpHandler();
                 })
        .shoot(QStringLiteral("362-rx27-contact-added.png"))
        .append(Home::backToHomeRoot(window))
        .append(Home::tapAdministeredGrid(window, kPlansTag, QStringLiteral("the plans button")))
        .waitFor(QStringLiteral("the plan list"),
                 [window] {
                     // The pointer may be null here; planListLoaded is tested first and rules that
                     // out before the size is read. More than kWeekdayPlanRow plans means at least
                     // two, so row 1 exists for the tap below.
                     auto *list = topContactsPlansScreen<QZ_RX27PlanViewController>(window);
                     return planListLoaded(window) && list->mPlanArr().size() > kWeekdayPlanRow;
                 })
        .shoot(QStringLiteral("363-rx27-plans.png"))
        .act(QStringLiteral("the plans counted"),
             [window, counts] { counts->plans = topContactsPlansScreen<QZ_RX27PlanViewController>(window)->mPlanArr().size(); })
        .tap(QStringLiteral("the weekday plan's row"),
             [window]() -> QWidget * {
                 auto *list = topContactsPlansScreen<QZ_RX27PlanViewController>(window);
                 return list ? list->cellForRow(kWeekdayPlanRow) : nullptr;
             })
        .waitFor(QStringLiteral("the plan's editor"), [window] { return topContactsPlansScreen<QZ_RX27PlanAddViewController>(window) != nullptr; })
        .tap(QStringLiteral("the editor's repeat button"),
             [window]() -> QWidget * {
                 auto *editor = topContactsPlansScreen<QZ_RX27PlanAddViewController>(window);
                 return editor ? editor->mRepeatBtn() : nullptr;
             })
        .waitFor(QStringLiteral("the weekday sheet"),
                 [window] {
                     // The sheet is at rest when its real geometry equals its frame, and on screen
                     // when the frame's top lies above the editor's bottom edge. In an editor 800
                     // high, a frame top of 500 passes once the geometry has reached it.
                     auto *editor = topContactsPlansScreen<QZ_RX27PlanAddViewController>(window);
                     GVXMedicationRemindActionSheetView *sheet = editor ? editor->mSelectRepeatView() : nullptr;
                     return sheet && sheet->geometry() == sheet->frame() && sheet->frame().top() < editor->height();
                 })
        .shoot(QStringLiteral("364-rx27-plan-weekdays.png"))
        .tap(QStringLiteral("the weekday sheet's cancel button"),
             [window]() -> QWidget * {
                 auto *editor = topContactsPlansScreen<QZ_RX27PlanAddViewController>(window);
                 return editor && editor->mSelectRepeatView() ? editor->mSelectRepeatView()->cancelButton() : nullptr;
             })
        .waitFor(QStringLiteral("the weekday sheet slid out"),
                 [window] {
                     // The reverse of the earlier test: at rest with its top at or below the
                     // editor's bottom edge, for example 800 in an editor 800 high. The back
                     // button is tapped only after that. The plan is left without saving, so the
                     // count taken before still serves for the new plan.
                     auto *editor = topContactsPlansScreen<QZ_RX27PlanAddViewController>(window);
                     GVXMedicationRemindActionSheetView *sheet = editor ? editor->mSelectRepeatView() : nullptr;
                     return sheet && sheet->geometry() == sheet->frame() && sheet->frame().top() >= editor->height();
                 })
        .tap(QStringLiteral("the editor's back button"), [window] { return Home::backButton(window); })
        .waitFor(QStringLiteral("back on the plan list"), [window] { return planListLoaded(window); })
        .tap(QStringLiteral("the plan list's add button"),
             [window]() -> QWidget * {
                 auto *list = topContactsPlansScreen<QZ_RX27PlanViewController>(window);
                 return list ? list->mAddBtn() : nullptr;
             })
        .waitFor(QStringLiteral("a new plan's editor"), [window] { return topContactsPlansScreen<QZ_RX27PlanAddViewController>(window) != nullptr; })
        .type(QStringLiteral("the plan's name"),
              [window]() -> QWidget * {
                  auto *editor = topContactsPlansScreen<QZ_RX27PlanAddViewController>(window);
                  return editor ? editor->mNameField() : nullptr;
              },
              QStringLiteral("练琴"))
        .tap(QStringLiteral("the editor's time button"),
             [window]() -> QWidget * {
                 auto *editor = topContactsPlansScreen<QZ_RX27PlanAddViewController>(window);
                 return editor ? editor->mTimeBtn() : nullptr;
             })
        .waitFor(QStringLiteral("the time panel"),
                 [window] {
                     // Besides being marked up, the panel must sit with its bottom on the editor's
                     // bottom edge. For an editor 800 high and a panel of 260, that is y = 540;
                     // other positions are still part of the slide.
                     auto *editor = topContactsPlansScreen<QZ_RX27PlanAddViewController>(window);
                     QZ_PickerPanel *panel = editor ? editor->mDatePickerBackView() : nullptr;
                     return panel && panel->isUp() && panel->y() == editor->height() - panel->height();
                 })
        .shoot(QStringLiteral("365-rx27-plan-time.png"))
        .tap(QStringLiteral("the editor's save button"),
             [window]() -> QWidget * {
                 auto *editor = topContactsPlansScreen<QZ_RX27PlanAddViewController>(window);
                 return editor ? editor->mSaveBtn() : nullptr;
             })
        .waitFor(QStringLiteral("the new plan listed"),
                 [window, counts] {
                     // As with the contacts, the list must be back on top, done loading and longer
                     // than before: 3 plans counted earlier need at least 4 now. The lookup may
                     // give null, which planListLoaded excludes before the size is read.
                     auto *list = topContactsPlansScreen<QZ_RX27PlanViewController>(window);
                     return planListLoaded(window) && list->mPlanArr().size() > counts->plans;
                 })
        .shoot(QStringLiteral("366-rx27-plan-added.png"))
        .append(Home::backToHomeRoot(window));
}
