/*
 * Plays a tour of the administered device's relations: a waiting guardian is approved in edit
 * mode, then the edit screen's pickers are shown and the relation name is changed. Each step finds
 * the screen on top afresh through relations() or editScreen(), which give null while another
 * screen is there. Steps that start a request are followed by a wait on the resulting data, not
 * just on the alert, so the next tap meets a refreshed screen. The new name is checked at the end
 * in the header of the relations screen.
 */
#include "QZ_SecondFamilyRelationsDemo.h"

#include "QZ_Demo.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_RX27EditViewController.h"
#include "QZ_RX27RelationTableViewCell.h"
#include "QZ_RX27RelationViewController.h"
#include "QZ_RecycledRowList.h"
#include "QZ_SecondFamilyDemoHome.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Home = QZ_SecondFamilyDemoHome;

namespace {
// Passed on to the grid's buttonForTag(), so it must equal the tag of the relations button on the
// device's page.
constexpr int kRelationsTag = 2202;
// The demo world's guardian waiting for the administrator's approval.
const QString kWaiting = QStringLiteral("奶奶");
// The tour types this text and at the end waits for the header label to equal it exactly. It has
// to differ from the name the header shows at the start, or that wait would prove nothing.
const QString kNewRelationName = QStringLiteral("老爸");

QZ_RX27RelationViewController *relations(QWidget *window)
{
    return QZ_Demo::topOf<QZ_RX27RelationViewController>(Home::navigation(window));
}

QZ_RX27EditViewController *editScreen(QWidget *window)
{
    return QZ_Demo::topOf<QZ_RX27EditViewController>(Home::navigation(window));
}

// The index found is also used as the table's row, both for scrolling and for fetching the cell,
// so the table must list the entries in the array's order. Of two guardians with the same name the
// first is taken; -1 means that the name is not listed, or not yet.
int rowOf(QZ_RX27RelationViewController *screen, const QString &name)
{
    const QList<QZ_RX27RelationEntry> &entries = screen->mRelationArray();
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).relationshipName == name)
            return i;
    return -1;
}

using PanelOf = QZ_PickerPanel *(QZ_RX27EditViewController::*)() const;

// The getter comes as a pointer to member, so one function serves both the sex and the birthday
// panel while the edit screen is still looked up on each call. Null means that the edit screen is
// not on top or has no such panel.
QZ_PickerPanel *panel(QWidget *window, PanelOf which)
{
    QZ_RX27EditViewController *screen = editScreen(window);
    return screen ? (screen->*which)() : nullptr;
}

// A picker of the edit screen opened with its button, pictured, and closed with a tap on the
// backdrop above it (the panel's middle lies there, over its picker).
QZ_DemoTour showPicker(QWidget *window, QPushButton *(QZ_RX27EditViewController::*button)() const, PanelOf which,
                       const QString &what, const QString &shot)
{
    // Both waits need the panel at rest: the first so that the shot does not catch it sliding, the
    // second so that the following step does not start while the panel still covers part of the
    // screen.
    return QZ_DemoTour(what)
        .tap(what + QStringLiteral("'s button"),
             [window, button]() -> QWidget * { return editScreen(window) ? (editScreen(window)->*button)() : nullptr; })
        .waitFor(what + QStringLiteral(" up"),
                 [window, which] {
                     QZ_PickerPanel *shown = panel(window, which);
                     // A panel that is not null proves that the edit screen is there, so its
                     // height can be read without another check. On a screen 800 high, a panel of
                     // 500 is up at y = 300.
                     return shown && shown->isUp() && shown->y() == editScreen(window)->height() - shown->height();
                 })
        .shoot(shot)
        .tap(what + QStringLiteral("'s backdrop"), [window, which] { return panel(window, which); })
        .waitFor(what + QStringLiteral(" down"), [window, which] {
            QZ_PickerPanel *shown = panel(window, which);
            // Down means that the panel's top edge has reached the screen's bottom edge, y = 800
            // in the same example. isUp() alone would not do, as it says nothing about where the
            // slide has got to.
            return shown && !shown->isUp() && shown->y() == editScreen(window)->height();
        });
}
} // namespace

// Going back to the root before the grid is tapped clears any screens still open over the home
// tab, which would cover the strip and the grid. The approval comes before the edit screen because
// it is made on the relations screen itself, in edit mode, and the info button is tapped only once
// that mode has ended.
QZ_DemoTour QZ_SecondFamilyRelationsDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("second-family relations"))
        .require(QStringLiteral("a home tab"), [window] { return Home::home(window) && Home::navigation(window); })
        .append(Home::showHomeTabSteps(window))
        .append(Home::backToHomeRoot(window))
        .append(Home::tapAdministeredGrid(window, kRelationsTag, QStringLiteral("the relations button")))
        .waitFor(QStringLiteral("the relations"),
                 [window] {
                     QZ_RX27RelationViewController *screen = relations(window);
                     // The waiting guardian must be listed, mHttpHandler() must be null, which is
                     // read as no request running, and the edit button must exist, since the next
                     // step taps it.
                     return screen && rowOf(screen, kWaiting) >= 0 && !screen->mHttpHandler() && screen->mEditBtn();
                 })
        .shoot(QStringLiteral("350-rx27-relations.png"))
        .tap(QStringLiteral("the relations' edit button"),
             [window]() -> QWidget * { return relations(window) ? relations(window)->mEditBtn() : nullptr; })
        .waitFor(QStringLiteral("edit mode"), [window] { return relations(window) && relations(window)->mIsEditing(); })
        .shoot(QStringLiteral("351-rx27-relations-editing.png"))
        .append(Home::rowIntoSight(
            [window]() -> QZ_RecycledRowList * { return relations(window) ? relations(window)->mRelationTableview() : nullptr; },
            [window] { return relations(window) ? rowOf(relations(window), kWaiting) : 0; },
            QStringLiteral("the waiting guardian's row")))
        .tap(QStringLiteral("the waiting guardian's approve button"),
             [window]() -> QWidget * {
                 // The row is searched by name again at the moment of the tap, because its place
                 // may have changed since it was scrolled into sight. For a guardian still
                 // waiting, the cell's mTransferBtn() is the button that approves.
                 QZ_RX27RelationViewController *screen = relations(window);
                 auto *cell = screen ? qobject_cast<QZ_RX27RelationTableViewCell *>(screen->cellForRow(rowOf(screen, kWaiting)))
                                     : nullptr;
                 return cell ? cell->mTransferBtn() : nullptr;
             })
        .waitForAlert(QStringLiteral("the approval's question"), "审批")
        .shoot(QStringLiteral("352-rx27-relations-approve.png"))
        .answerAlert(QStringLiteral("the question's approve button"), "审批", 1)
        .waitForAlert(QStringLiteral("the approval's success"), "审批成功")
        .shoot(QStringLiteral("353-rx27-relations-approved.png"))
        .answerAlert(QStringLiteral("the success alert's button"), "审批成功", 0)
        .waitFor(QStringLiteral("the waiting guardian approved"),
                 [window] {
                     QZ_RX27RelationViewController *screen = relations(window);
                     const int row = screen ? rowOf(screen, kWaiting) : -1;
                     // A row of at least 0 also proves that the screen exists, since the row is -1
                     // without one; that is why this test stands first. The name alone would not
                     // show the approval, as the guardian was listed before it too:
                     // relationshipEnable has to have become 1, with the request finished and edit
                     // mode left.
                     return row >= 0 && !screen->mHttpHandler() && !screen->mIsEditing()
                            && screen->mRelationArray().at(row).relationshipEnable == 1;
                 })
        .tap(QStringLiteral("the device's info button"),
             [window]() -> QWidget * { return relations(window) ? relations(window)->mDeviceInfoBtn() : nullptr; })
        .waitFor(QStringLiteral("the edit screen"), [window] { return editScreen(window) != nullptr; })
        .shoot(QStringLiteral("354-rx27-edit-admin.png"))
        .append(showPicker(window, &QZ_RX27EditViewController::mGenderBtn, &QZ_RX27EditViewController::mGenderPickerview,
                           QStringLiteral("the sex picker"), QStringLiteral("355-rx27-edit-sex-picker.png")))
        .append(showPicker(window, &QZ_RX27EditViewController::mBirthdayBtn, &QZ_RX27EditViewController::mBirthdayPickerview,
                           QStringLiteral("the birthday picker"), QStringLiteral("356-rx27-edit-birthday-picker.png")))
        .tap(QStringLiteral("the relation name's field"),
             [window]() -> QWidget * { return editScreen(window) ? editScreen(window)->mRelationField() : nullptr; })
        .type(QStringLiteral("the new relation name"),
              [window]() -> QWidget * { return editScreen(window) ? editScreen(window)->mRelationField() : nullptr; },
              kNewRelationName)
        .tap(QStringLiteral("the edit screen's save button"),
             [window]() -> QWidget * { return editScreen(window) ? editScreen(window)->mSaveBtn() : nullptr; })
        .waitForAlert(QStringLiteral("the save's success"), "修改成功")
        .shoot(QStringLiteral("357-rx27-edit-saved.png"))
        .answerAlert(QStringLiteral("the success alert's button"), "修改成功", 0)
        .tap(QStringLiteral("the edit screen's back button"), [window] { return Home::backButton(window); })
        .waitFor(QStringLiteral("the relations header with the new name"),
                 [window] {
                     QZ_RX27RelationViewController *screen = relations(window);
                     // While the edit screen is still on top, relations() gives null and the wait
                     // goes on. The label is compared only with no request running, so the last
                     // shot shows the header after its update.
                     return screen && !screen->mHttpHandler() && screen->mRelationNameLabel()->text() == kNewRelationName;
                 })
        .shoot(QStringLiteral("358-rx27-relations-header-updated.png"))
        .append(Home::backToHomeRoot(window));
}
