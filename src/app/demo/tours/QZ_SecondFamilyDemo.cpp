/*
 * Walks a guardian through the second family's device states: a device already administered, one
 * awaiting approval, a spare one being bound, and the approval of the waiting one. The bind goes
 * from the scanner to manual entry, takes a portrait through the file dialog, and ends when the
 * spare device has a tab. The approval is asked of the simulator, whose answer is fed to the push
 * service so that the app shows its alert. A shared Binding carries the portrait folder, the tab
 * count and the number of pushes between steps, while widgets are looked up again at each use.
 */
#include "QZ_SecondFamilyDemo.h"

#include "QZLib.h"
#include "QZ_BindRX27ViewController.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_Demo.h"
#include "QZ_Localizable.h"
#include "QZ_MainViewController.h"
#include "QZ_PushService.h"
#include "QZ_RX27ShortcutView.h"
#include "QZ_SecondFamilyAccess.h"
#include "QZ_SecondFamilyDemoHome.h"
#include "ZXingScannerViewController.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace Home = QZ_SecondFamilyDemoHome;

namespace {
// The demo world's second-family devices (demo-world.json): one awaiting the other guardian's
// approval, and the spare one bound to nobody.
const QString kPending = QStringLiteral("868000000000033");
// Has to be unbound when the tour starts, because the tour types it into the bind screen and then
// waits for its tab to appear.
const QString kSpare = QStringLiteral("868000000000041");
// Used both in the approve command and to pick out the push addressed to this user, so the two
// have to agree.
const QString kGuardianUid = QStringLiteral("10001"); // the demo guardian's user id
constexpr int kPendingGridTag = 2202;

// What the steps share: the portrait's file and the home tab's entries before the bind.
struct Binding {
    // The folder and the portrait in it are removed when the last step holding the Binding is
    // gone, so the file outlives the upload.
    QTemporaryDir pictures;
    // Baseline for the wait after the bind, set just before the scanner opens.
    int tabsBefore = 0;
    // Pushes handed to the push layer; at least one is required before the tour waits for the
    // approval alert.
    int approvalsFed = 0;
    QString portraitPath() const { return pictures.filePath(QStringLiteral("portrait.png")); }
};

// Returns -1 without a home tab. As a later count, that can't exceed tabsBefore, so the wait for
// the new tab doesn't end by mistake.
int bindingHomeTabCount(QWidget *window)
{
    return Home::home(window) ? int(Home::home(window)->mWearArray().size()) : -1;
}

// Relies on the home tab that the tour requires in its first step.
bool gridShown(QWidget *window)
{
    // Each device page has a grid of its own; the one on screen belongs to the selected device.
    const auto grids = Home::home(window)->findChildren<QZ_RX27ShortcutView *>();
    return std::any_of(grids.cbegin(), grids.cend(), [](QZ_RX27ShortcutView *grid) { return grid->isVisible(); });
}

// A scanner that exists but is hidden counts as none, so a null result also tells the tour that
// scanning is over.
ZXingScannerViewController *shownScanner(QWidget *window)
{
    auto *shown = window->findChild<ZXingScannerViewController *>();
    return shown && shown->isVisible() ? shown : nullptr;
}

QZ_BindRX27ViewController *bindScreen(QWidget *window)
{
    auto *shown = window->findChild<QZ_BindRX27ViewController *>();
    return shown && shown->isVisible() ? shown : nullptr;
}

// Looks inside the scanner's right bar items for the button by object name. With no scanner shown
// the loop runs over an empty list and null comes back, so the tour uses this one lookup both to
// wait for the scanner and to find what to tap.
QWidget *manualEntryButton(QWidget *window)
{
    for (QWidget *item : shownScanner(window) ? shownScanner(window)->rightBarItems() : QList<QWidget *>())
        if (auto *button = item->findChild<QPushButton *>(QStringLiteral("manualButton")))
            return button;
    return nullptr;
}

// The sheet counts as shown only with three or more buttons, because the tour taps the one at
// index 2.
QZ_CustomTitleAlertView *portraitSheet(QWidget *window)
{
    auto *sheet = window->findChild<QZ_CustomTitleAlertView *>(QStringLiteral("mPhotoSheet"));
    return sheet && sheet->isVisible() && sheet->buttons().size() > 2 ? sheet : nullptr;
}

// The name fileNameEdit is the one Qt's own file dialog gives its input, so this finds nothing in
// a native system dialog. The first visible dialog decides the result.
QLineEdit *photoDialogFileName(QWidget *window)
{
    for (QFileDialog *open : window->findChildren<QFileDialog *>())
        if (open->isVisible())
            return open->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return nullptr;
}

// The portrait picked as a guardian does on a desktop: "从相册中选择" on the photo sheet, then the
// file's path typed in the photo dialog and Return.
QZ_DemoTour pickPortrait(QWidget *window, const std::shared_ptr<Binding> &binding)
{
    // The picture is written first, since the dialog can only pick a file that exists. Its path
    // can be passed in while the steps are being built because the temporary folder is fixed once
    // Binding is created. The final wait holds until the bind screen has a portrait URL, so that
    // the form is not submitted before the upload has finished.
    return QZ_DemoTour(QStringLiteral("the portrait"))
        .act(QStringLiteral("the child's portrait in the album"),
             [binding] { QZ_Demo::portraitPicture().save(binding->portraitPath()); })
        .tap(QStringLiteral("the portrait button"),
             [window]() -> QWidget * { return bindScreen(window) ? bindScreen(window)->mPortraitBtn() : nullptr; })
        .waitFor(QStringLiteral("the photo sheet"), [window] { return portraitSheet(window) != nullptr; })
        .tap(QStringLiteral("\"从相册中选择\""),
             [window]() -> QWidget * { return portraitSheet(window) ? portraitSheet(window)->buttons().at(2) : nullptr; })
        .waitFor(QStringLiteral("the photo dialog"), [window] { return photoDialogFileName(window) != nullptr; })
        .type(QStringLiteral("the portrait's path"), [window] { return photoDialogFileName(window); }, binding->portraitPath())
        .act(QStringLiteral("Return in the photo dialog"), [window] {
            // If the dialog has gone, no key is sent, and the wait for the upload decides the
            // outcome.
            QLineEdit *field = photoDialogFileName(window);
            if (!field)
                return;
            // Press and release are sent straight to the field, so keyboard focus doesn't matter.
            // sendEvent delivers before it returns, which is why the events can live on the stack.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &release);
        })
        .waitFor(QStringLiteral("the portrait's upload"),
                 [window] { return bindScreen(window) && !bindScreen(window)->mPortraitUrlStr().isEmpty(); });
}
} // namespace

// The order matters: the tab count is taken and the add mode set before the scanner opens, and the
// portrait is uploaded before the form is submitted. The pending device stays unapproved until the
// end, so its approval alert can be shown first.
QZ_DemoTour QZ_SecondFamilyDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // Shared because the steps run after this function has returned; each lambda that captures it
    // keeps it alive.
    const auto binding = std::make_shared<Binding>();
    return QZ_DemoTour(QStringLiteral("second family"))
        .require(QStringLiteral("a home tab and a folder for the portrait"),
                 [window, binding] { return Home::home(window) && binding->pictures.isValid(); })
        // The list comes with the login's reload.
        .append(Home::selectDeviceSteps(window, Home::kAdministered, QStringLiteral("the administered device")))
        .waitFor(QStringLiteral("the function grid"), [window] { return gridShown(window); })
        .shoot(QStringLiteral("210-rx27-device-grid.png"))
        .append(Home::selectDeviceSteps(window, kPending, QStringLiteral("the device awaiting approval")))
        .append(Home::tapGridSteps(window, kPendingGridTag, QStringLiteral("the pending device's grid button")))
        .waitForAlert(QStringLiteral("the approval alert"), "请联系管理员审核您的绑定请求")
        .shoot(QStringLiteral("211-rx27-awaiting-approval.png"))
        .answerAlert(QStringLiteral("the approval alert's button"), "请联系管理员审核您的绑定请求", 0)
        .act(QStringLiteral("open the scanner in the second family's add mode"),
             [window, binding] {
                 // Counted before the bind can add an entry; with 3 tabs now, the later wait needs
                 // at least 4.
                 binding->tabsBefore = bindingHomeTabCount(window);
                 // As the home tab's placeholder starts it.
                 QZ_SecondFamilyAccess::setMIsScanAddRX27(true);
                 // Scanning concerns no existing device, so an empty value is passed for the
                 // device info.
                 QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::ScanQRCode), window, QVariant());
             })
        // The scanner is the one the watches' add flow shows (shot 71): no picture of its own here.
        .waitFor(QStringLiteral("the scanner"), [window] { return manualEntryButton(window) != nullptr; })
        .tap(QStringLiteral("\"手动添加\""), [window] { return manualEntryButton(window); })
        .waitFor(QStringLiteral("the bind screen"), [window] { return bindScreen(window) != nullptr; })
        .shoot(QStringLiteral("213-rx27-bind.png"))
        .type(QStringLiteral("the spare device's IMEI"),
              [window]() -> QWidget * { return bindScreen(window) ? bindScreen(window)->mImeiField() : nullptr; }, kSpare)
        .type(QStringLiteral("the relation"),
              // The guardian's own words, in the language the phone speaks, as the relation picker gives them.
              [window]() -> QWidget * { return bindScreen(window) ? bindScreen(window)->mRelationField() : nullptr; },
              QZ_Localizable::text("爸爸"))
        .append(pickPortrait(window, binding))
        .shoot(QStringLiteral("214-rx27-bind-filled.png"))
        .tap(QStringLiteral("the bind screen's submit button"),
             [window]() -> QWidget * { return bindScreen(window) ? bindScreen(window)->mSubmitBtn() : nullptr; })
        .waitForAlert(QStringLiteral("the bind's success"), "添加成功")
        .shoot(QStringLiteral("215-rx27-bound.png"))
        .answerAlert(QStringLiteral("the success alert's button"), "添加成功", 0)
        .waitFor(QStringLiteral("the new device's tab"),
                 [window, binding] {
                     // The scanner must be gone, the list longer than before and the spare
                     // device's own tab present. The last condition gives the next tap its target,
                     // which a larger count alone would not.
                     return !shownScanner(window) && bindingHomeTabCount(window) > binding->tabsBefore && Home::deviceTab(window, kSpare);
                 })
        .tap(QStringLiteral("the new device's tab"), [window] { return Home::deviceTab(window, kSpare); })
        .shoot(QStringLiteral("216-rx27-new-tab.png"))
        // The other guardian approves the pending binding; Linux has no push service, so the
        // simulator answers the push it would send and the tour hands it to the push layer.
        .control(QStringLiteral("rx27 approve %1 %2 1").arg(kPending, kGuardianUid),
                 [binding](const QStringList &answer) {
                     // The answer may hold several lines. One that is not a JSON object parses to
                     // an empty object, whose missing "to" reads as an empty string and fails the
                     // match, so it is skipped.
                     for (const QString &line : answer) {
                         const QJsonObject push = QJsonDocument::fromJson(line.toUtf8()).object();
                         if (push.value(QStringLiteral("to")).toString() != kGuardianUid)
                             continue;
                         // The push service takes a variant map, so the nested payload object is
                         // converted first.
                         QZ_PushService::shared()->feedRemoteNotification(
                             push.value(QStringLiteral("payload")).toObject().toVariantMap());
                         // Counts just the pushes addressed to the demo guardian; with none, the
                         // requirement below fails at once instead of the tour waiting for an
                         // alert.
                         ++binding->approvalsFed;
                     }
                 })
        .require(QStringLiteral("the simulator sent an approval push"), [binding] { return binding->approvalsFed > 0; })
        .waitForAlert(QStringLiteral("the approval push"), "管理员已通过您的绑定请求")
        .shoot(QStringLiteral("217-rx27-approval-push.png"))
        .answerAlert(QStringLiteral("the approval push's button"), "管理员已通过您的绑定请求", 0);
}
