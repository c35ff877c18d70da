/*
 * Adds a watch from a photo of its family QR code, with the code made by the demo itself. Two
 * photos are written to a temporary folder first, one blank and one with the second guardian's
 * code, and the scanner's album button later picks them in that order: the blank one must leave
 * the scanner open for the next pick. The steps share one Scan, which carries the folder, the tab
 * count that proves the new watch arrived, and the tab to return to. Questions that may or may not
 * appear are handled by steps built at run time. The new watch stays bound at the end.
 */
#include "QZ_QrCodeDemo.h"

#include "QZ_AddDeviceViewController.h"
#include "QZ_Demo.h"
#include "QZ_DeviceQRCodeViewController.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_QrCodeImage.h"
#include "ZXingScannerViewController.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace {
// The family code the second guardian's watch's QR code carries (demo-world.json).
const QString kSecondFamilyCode = QStringLiteral("FQR6060");
// These texts name an alert both to the wait and to the answer that follows, so the two steps
// speak of the same one.
const char *const kCompletePrompt = "完善宝贝资料,可以使用更多功能哟!";
const char *const kUnbindQuestion = "确认删除手表吗?";
// Lies between the 300 ms at which the hint reaches full strength and the 1300 ms at which it
// starts to go, with 900 ms left for the shot.
constexpr int kHintShownMsecs = 400;
const char *const kSaveQuestion = "是否保存修改?";

// Held by a shared pointer that the steps capture, as they run after tour() has returned. The
// temporary folder is deleted with the last holder, so the photos last as long as a step may still
// need them.
struct Scan {
    QTemporaryDir pictures;
    int tabsBefore = 0;
    int entryBefore = 0;

    // Gives a name inside the folder and creates nothing; the writing step and the picking steps
    // must use the same name.
    QString path(const char *name) const { return pictures.filePath(QString::fromLatin1(name)); }
};

// A phone photo: a white page with the picture somewhere in it.
QImage photoWith(const QImage &picture)
{
    // The picture is centred across the page and starts 300 pixels down: one 360 wide is drawn
    // from x = (720 - 360) / 2 = 180. A null picture leaves the page blank, which makes the photo
    // without a code. The painter is a temporary, so it has finished with the photo before the
    // photo is returned.
    QImage photo(720, 960, QImage::Format_RGB32);
    photo.fill(QColor(245, 243, 238));
    if (!picture.isNull())
        QPainter(&photo).drawImage((photo.width() - picture.width()) / 2, 300, picture);
    return photo;
}

// Searches the whole window and takes no account of visibility, so the home tab is found while
// another screen covers it.
QZ_MainViewController *qrCodeHome(QWidget *window)
{
    return window->findChild<QZ_MainViewController *>();
}

// Without a home tab the count is -1, which is never above an earlier count, so the wait for the
// new tab cannot end by mistake.
int qrCodeHomeTabCount(QWidget *window)
{
    return qrCodeHome(window) ? int(qrCodeHome(window)->mWearArray().size()) : -1;
}

// Finds the scanner even while it is hidden, for instance under manual entry. After the code is
// picked, the tour waits for this to be null: the scanner has to be gone, not just covered.
ZXingScannerViewController *qrScanner(QWidget *window)
{
    return window->findChild<ZXingScannerViewController *>();
}

// Used where the scanner must be in front, as on the return from manual entry, when it has existed
// all along.
bool scannerShown(QWidget *window)
{
    return qrScanner(window) && qrScanner(window)->isVisible();
}

// A profile closed before may still wait for its deletion: the one shown counts.
QZ_AddDeviceViewController *shownProfile(QWidget *window)
{
    for (QZ_AddDeviceViewController *profile : window->findChildren<QZ_AddDeviceViewController *>())
        if (profile->isVisible())
            return profile;
    return nullptr;
}

// Looks up the button by object name in the visible profile, so one still waiting for deletion is
// not tapped. The button itself may be hidden; the unbind step checks that on its own.
QWidget *profileButton(QWidget *window, const char *name)
{
    QZ_AddDeviceViewController *profile = shownProfile(window);
    return profile ? profile->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
}

// Dismisses the whole flow the screen belongs to, not the screen alone. A null screen, or one
// outside a flow, is left alone, since the cast of null gives null.
void closeFlowOf(QWidget *screen)
{
    if (auto *base = qobject_cast<QZ_BaseViewController *>(screen))
        if (QZ_NavigationController *flow = base->navigationController())
            flow->dismissViewController();
}

// The scanner's album button, and the photo at path chosen in the dialog it opens.
QZ_DemoTour photoPicked(QWidget *window, const QString &path)
{
    return QZ_DemoTour(QStringLiteral("a photo picked"))
        .tap(QStringLiteral("\"从相册中选择\""),
             [window]() -> QWidget * {
                 // The scanner is looked up as the tap runs, because this tour part is built
                 // before the scanner exists.
                 return qrScanner(window) ? qrScanner(window)->findChild<QToolButton *>(QStringLiteral("phontBtn")) : nullptr;
             })
        .append(QZ_Demo::fileChosen(path));
}
} // namespace

QZ_DemoTour QZ_QrCodeDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    const auto scan = std::make_shared<Scan>();
    return QZ_DemoTour(QStringLiteral("QR code"))
        .require(QStringLiteral("the home tab and a folder for the photos"),
                 [window, scan] { return qrCodeHome(window) && scan->pictures.isValid(); })
        .act(QStringLiteral("the photos taken"),
             [scan] {
                 // The .png ending makes Qt write a lossless file, so the code's edges reach the
                 // scanner sharp.
                 photoWith({}).save(scan->path("no-code.png"));
                 photoWith(QZ_QrCodeImage::render(QZ_DeviceQRCodeViewController::qrText(kSecondFamilyCode), 360))
                     .save(scan->path("family-qr.png"));
             })
        .act(QStringLiteral("the home tab's watches counted"), [window, scan] { scan->tabsBefore = qrCodeHomeTabCount(window); })
        .tap(QStringLiteral("the watch's portrait"), [window] { return qrCodeHome(window)->mChildrenImgview(); })
        .waitFor(QStringLiteral("the watch profile"), [window] { return shownProfile(window) != nullptr; })
        .tap(QStringLiteral("\"生成二维码\""), [window] { return profileButton(window, "mGetQrcodeBtn"); })
        .waitFor(QStringLiteral("the family QR code"),
                 [window] {
                     // The screen may be up before its code is there, so the wait asks for the
                     // image too; otherwise the shot could show an empty frame.
                     auto *screen = window->findChild<QZ_DeviceQRCodeViewController *>();
                     return screen && screen->isVisible() && !screen->qrImage().isNull();
                 })
        .shoot(QStringLiteral("70-family-qr.png"))
        .act(QStringLiteral("close the profile's flow"),
             [window] { closeFlowOf(window->findChild<QZ_DeviceQRCodeViewController *>()); })
        .waitFor(QStringLiteral("the home tab again"), [window] { return !shownProfile(window); })
        .tap(QStringLiteral("the home tab's add button"),
             [window] { return qrCodeHome(window)->findChild<QPushButton *>(QStringLiteral("mAddDeviceBtn")); })
        .then(QStringLiteral("a watch as the kind to add, where asked"),
              [window] {
                  QZ_DemoTour answer(QStringLiteral("the kind"));
                  // Looked at once, right after the tap on the add button. When the question is
                  // not up, the empty tour goes straight on to the wait for the scanner.
                  if (QZ_Demo::shownAlert(window, "添加类型"))
                      answer.answerAlert(QStringLiteral("\"智能手表\""), "添加类型", 1);
                  return answer;
              })
        .waitFor(QStringLiteral("the scanner"), [window] { return scannerShown(window); })
        .shoot(QStringLiteral("71-scanner-no-camera.png"))
        .tap(QStringLiteral("\"手动添加\""), [window] { return qrScanner(window)->rightBarItems().value(0); })
        .waitFor(QStringLiteral("manual entry"), [window] { return shownProfile(window) != nullptr; })
        .shoot(QStringLiteral("72-scanner-manual-entry.png"))
        .tap(QStringLiteral("the back button"), [window] { return shownProfile(window)->leftBarItems().value(0); })
        // Left unsaved: nothing was entered.
        .waitForAlert(QStringLiteral("the question whether to save"), kSaveQuestion)
        .answerAlert(QStringLiteral("\"取消\""), kSaveQuestion, 0)
        .waitFor(QStringLiteral("the scanner again"), [window] { return scannerShown(window); })
        // The hint comes as the dialog goes and is at full strength from 0.3 s to 1.3 s after:
        // short pauses until its shot.
        .settle(kHintShownMsecs)
        .append(photoPicked(window, scan->path("no-code.png")))
        .waitFor(QStringLiteral("the hint that no code was found"), [window] { return QZ_Demo::toastShown(window); })
        .shootWithToast(QStringLiteral("09-scanner-photo-without-code.png"))
        .settle(QZ_DemoTour::kSettleMsecs)
        .waitFor(QStringLiteral("the hint gone"), [window] { return !QZ_Demo::toastShown(window); })
        .append(photoPicked(window, scan->path("family-qr.png")))
        .waitFor(QStringLiteral("the scanned watch's tab"),
                 [window, scan] { return !qrScanner(window) && qrCodeHomeTabCount(window) > scan->tabsBefore; })
        .act(QStringLiteral("the watch shown noted"), [window, scan] { scan->entryBefore = qrCodeHome(window)->mCurWearIndex(); })
        .waitForAlert(QStringLiteral("the prompt to complete the scanned watch's profile"), kCompletePrompt)
        .shoot(QStringLiteral("73-scanned-watch-profile-prompt.png"))
        .answerAlert(QStringLiteral("\"完善资料\""), kCompletePrompt, 1)
        .waitFor(QStringLiteral("the scanned watch's profile"), [window] { return shownProfile(window) != nullptr; })
        .shoot(QStringLiteral("73a-scanned-watch-profile.png"))
        .then(QStringLiteral("the unbind question, where the profile offers it"),
              [window] {
                  // Returned empty when the profile has no visible unbind button, so the tour goes
                  // on without shot 73b.
                  QZ_DemoTour unbind(QStringLiteral("unbind"));
                  QWidget *button = profileButton(window, "mDeleteBtn");
                  if (!button || !button->isVisible())
                      return unbind;
                  // The tap finds the button again, not through the pointer tested above, as the
                  // profile could have been replaced by then.
                  return unbind.tap(QStringLiteral("the unbind button"), [window] { return profileButton(window, "mDeleteBtn"); })
                      .waitForAlert(QStringLiteral("the unbind question"), kUnbindQuestion)
                      .shoot(QStringLiteral("73b-scanned-watch-unbind-question.png"))
                      // "取消": the watch stays bound.
                      .answerAlert(QStringLiteral("\"取消\""), kUnbindQuestion, 0);
              })
        .act(QStringLiteral("close the profile's flow"), [window] { closeFlowOf(shownProfile(window)); })
        .waitFor(QStringLiteral("the home tab on the scanned watch"), [window] { return !shownProfile(window) && qrCodeHome(window); })
        .shoot(QStringLiteral("73c-home-scanned-watch.png"))
        // The tours after this one start from the watch shown before.
        .tap(QStringLiteral("the tab of the watch shown before"),
             [window, scan]() -> QWidget * {
                 // The index was noted after the new tab had come but before its profile was
                 // opened. An index without a button gives null, not a wrong tab.
                 QZ_DeviceTabStrip *strip = qrCodeHome(window)->mIconScrollview();
                 return strip ? strip->buttons().value(scan->entryBefore) : nullptr;
             });
}
