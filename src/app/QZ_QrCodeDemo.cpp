/*
 * Walks the adding of a watch by QR code as a chain of methods, each of which waits for a screen
 * through mSteps, takes its shot and starts the next. Pictures made on the fly are written to a
 * temporary folder and fed to the scanner through its photo dialog: first a blank page, then one
 * with a family code. Success is read from the home tab, whose watch count must exceed the one
 * noted in start(). Screens are looked up again at each step, since they come and go between
 * steps, and the home tab's earlier entry is clicked at the end.
 */
#include "QZ_QrCodeDemo.h"

#include "QZLib.h"
#include "QZ_AddDeviceViewController.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_DeviceQRCodeViewController.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_QrCodeImage.h"
#include "ZXingScannerViewController.h"

#include <QFileDialog>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace {
// The family code the second guardian's watch's QR code carries (demo-world.json).
const QString kSecondFamilyCode = QStringLiteral("FQR6060");

// A phone photo: a white page with the picture somewhere in it.
QImage photoWith(const QImage &picture)
{
    // A picture 360 pixels wide lands at x = (720 - 360) / 2 = 180, y = 300. A null picture leaves
    // the page blank, which is how the photo without a code is made. The painter is a temporary,
    // so it has finished with the image before the return.
    QImage photo(720, 960, QImage::Format_RGB32);
    photo.fill(QColor(245, 243, 238));
    if (!picture.isNull())
        QPainter(&photo).drawImage((photo.width() - picture.width()) / 2, 300, picture);
    return photo;
}
} // namespace

// The done callback goes to mSteps and is not kept here, so the tour's own exits all go through
// mSteps->finish().
QZ_QrCodeDemo::QZ_QrCodeDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("QR code"), std::move(done), this))
{
    // The living world's own alerts (a low battery) would cover the screens shown; the prompt to
    // complete the scanned watch's profile is the tour's own.
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

// Finds a hidden scanner too, so callers that need it on the screen also test isVisible(). Null
// once it has left the window's children, which photoOfFamilyQr() takes as a sign that the scan
// went through.
ZXingScannerViewController *QZ_QrCodeDemo::scanner() const
{
    return mWindow ? mWindow->findChild<ZXingScannerViewController *>() : nullptr;
}

QZ_AddDeviceViewController *QZ_QrCodeDemo::shownProfile() const
{
    // A profile closed before may still wait for its deletion: the one shown counts.
    for (QZ_AddDeviceViewController *profile : mWindow->findChildren<QZ_AddDeviceViewController *>())
        if (profile->isVisible())
            return profile;
    return nullptr;
}

// Without a home tab the count is -1, which can't exceed the count noted in start(), so a missing
// tab is not taken for a new watch.
int QZ_QrCodeDemo::homeTabCount() const
{
    auto *home = mWindow ? mWindow->findChild<QZ_MainViewController *>() : nullptr;
    return home ? int(home->mWearArray().size()) : -1;
}

void QZ_QrCodeDemo::start()
{
    auto *home = mWindow ? mWindow->findChild<QZ_MainViewController *>() : nullptr;
    // The temporary folder is needed as much as the home tab: both photos are saved in it before
    // they are picked.
    if (!home || !mPictures.isValid()) {
        mSteps->finish(QStringLiteral("no home tab"));
        return;
    }
    // Must be read before the scan. With two watches here, the wait in photoOfFamilyQr() ends once
    // the home tab counts three.
    mTabsBefore = homeTabCount();
    // The portrait's tap opens the profile, whose "生成二维码" opens the family QR code.
    home->checkOneWatchInfoAction();
    // A lookup, not a stored pointer: the profile may not exist yet when the wait begins.
    const auto profile = [this] { return mWindow->findChild<QZ_AddDeviceViewController *>(); };
    mSteps->waitFor(QStringLiteral("the watch profile"), [profile] { return profile() && profile()->isVisible(); },
                    [this, profile] {
                        profile()->getQrcodeAction();
                        showFamilyQr();
                    });
}

void QZ_QrCodeDemo::showFamilyQr()
{
    const auto screen = [this] { return mWindow->findChild<QZ_DeviceQRCodeViewController *>(); };
    // The screen can be there before its code is drawn, so the image is tested as well.
    mSteps->waitFor(QStringLiteral("the family QR code"), [screen] { return screen() && !screen()->qrImage().isNull(); },
                    [this, screen] {
                        mScreenshot(QStringLiteral("70-family-qr.png"));
                        if (QZ_NavigationController *flow = screen()->navigationController())
                            flow->dismissViewController();
                        // The scanner opens a step later, so the dismissal just asked for gets its
                        // time first.
                        mSteps->later([this] { openScanner(); });
                    });
}

void QZ_QrCodeDemo::openScanner()
{
    // The home tab's add action.
    QZLib::shareQZ()->qzlibOpenAddVC(mWindow);
    mSteps->waitFor(QStringLiteral("the scanner"), [this] { return scanner() && scanner()->isVisible(); }, [this] {
        mScreenshot(QStringLiteral("71-scanner-no-camera.png"));
        manualEntry();
    });
}

// Manual entry is the same class as the watch profile, QZ_AddDeviceViewController, here reached
// from the scanner.
void QZ_QrCodeDemo::manualEntry()
{
    scanner()->manualAction();
    const auto add = [this] { return mWindow->findChild<QZ_AddDeviceViewController *>(); };
    mSteps->waitFor(QStringLiteral("manual entry"), [add] { return add() && add()->isVisible(); }, [this] {
        mScreenshot(QStringLiteral("72-scanner-manual-entry.png"));
        // Only the top screen is popped. Dismissing the flow would take the scanner along, and the
        // two photo steps need it.
        scanner()->navigationController()->popViewController();
        mSteps->waitFor(QStringLiteral("the scanner again"), [this] { return scanner()->isVisible(); },
                        [this] { photoWithoutCode(); });
    });
}

void QZ_QrCodeDemo::photoWithoutCode()
{
    const QString path = mPictures.filePath(QStringLiteral("no-code.png"));
    photoWith({}).save(path);
    pickPhoto(path, [this] {
        mScreenshot(QStringLiteral("09-scanner-photo-without-code.png"));
        mSteps->later([this] { photoOfFamilyQr(); }, 2500); // the toast goes first
    });
}

void QZ_QrCodeDemo::photoOfFamilyQr()
{
    const QString path = mPictures.filePath(QStringLiteral("family-qr.png"));
    // The code's text comes from qrText(), the QR code screen's own function, so the scanner reads
    // the format that screen shows.
    photoWith(QZ_QrCodeImage::render(QZ_DeviceQRCodeViewController::qrText(kSecondFamilyCode), 360)).save(path);
    pickPhoto(path, [this] {
        // Both must hold: the scanner has closed, and the home tab has gained a watch. The blank
        // photo before it met neither.
        mSteps->waitFor(QStringLiteral("the scanned watch's tab"),
                        [this] { return !scanner() && homeTabCount() > mTabsBefore; }, [this] { completeProfile(); });
    });
}

void QZ_QrCodeDemo::completeProfile()
{
    auto *home = mWindow->findChild<QZ_MainViewController *>();
    // Kept until showScannedWatchTab(), which clicks the icon at this index; 0 stands in when
    // there is no home tab.
    mEntryBefore = home ? home->mCurWearIndex() : 0;
    mSteps->waitForAlert(QStringLiteral("the prompt to complete the scanned watch's profile"), "完善宝贝资料,可以使用更多功能哟!", [this] {
        mScreenshot(QStringLiteral("73-scanned-watch-profile-prompt.png"));
        // Fetched again by its text, since the wait hands over no pointer. The check for two
        // buttons guards the tap on index 1 below.
        QZ_CustomTitleAlertView *prompt = QZ_Demo::shownAlert(mWindow, "完善宝贝资料,可以使用更多功能哟!");
        if (!prompt || prompt->buttons().size() < 2) {
            mSteps->finish(QStringLiteral("the prompt has no \"完善资料\" button"));
            return;
        }
        QZ_DemoPointer::tap(prompt->buttons().at(1));
        mSteps->waitFor(QStringLiteral("the scanned watch's profile"), [this] { return shownProfile() != nullptr; },
                        [this] {
                            mScreenshot(QStringLiteral("73a-scanned-watch-profile.png"));
                            askUnbind();
                        });
    });
}

// Shows the unbind question without unbinding. A profile with no visible mDeleteBtn skips the
// question, and both ways lead on to closeProfile().
void QZ_QrCodeDemo::askUnbind()
{
    QZ_AddDeviceViewController *profile = shownProfile();
    auto *unbind = profile ? profile->findChild<QPushButton *>(QStringLiteral("mDeleteBtn")) : nullptr;
    if (!unbind || !unbind->isVisible()) {
        closeProfile();
        return;
    }
    // The button stands at the foot of the profile: scrolled into view as a finger would.
    for (QWidget *up = unbind->parentWidget(); up; up = up->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
            // The walk starts at the button's parent and stops at the nearest scroll area, so
            // outer ones are left as they are.
            scroll->ensureWidgetVisible(unbind);
            break;
        }
    QZ_DemoPointer::tap(unbind);
    mSteps->waitForAlert(QStringLiteral("the unbind question"), "确认删除手表吗?", [this] {
        mScreenshot(QStringLiteral("73b-scanned-watch-unbind-question.png"));
        // "取消": the watch stays bound.
        if (QZ_CustomTitleAlertView *question = QZ_Demo::shownAlert(mWindow, "确认删除手表吗?"); question && !question->buttons().isEmpty())
            QZ_DemoPointer::tap(question->buttons().first());
        // Runs whether or not a button was tapped, so the tour goes on to close the profile in
        // either case.
        mSteps->later([this] { closeProfile(); });
    });
}

// With no profile shown there is nothing to dismiss, and the tour goes straight on to the home
// tab.
void QZ_QrCodeDemo::closeProfile()
{
    if (QZ_AddDeviceViewController *profile = shownProfile())
        if (QZ_NavigationController *flow = profile->navigationController())
            flow->dismissViewController();
    showScannedWatchTab();
}

void QZ_QrCodeDemo::showScannedWatchTab()
{
    const auto home = [this] { return mWindow->findChild<QZ_MainViewController *>(); };
    mSteps->waitFor(QStringLiteral("the home tab on the scanned watch"),
                    [this, home] {
                        // The dismissal may take a while; a shot taken earlier would still show
                        // the profile over the home tab.
                        return !shownProfile() && home();
                    },
                    [this, home] {
                        mScreenshot(QStringLiteral("73c-home-scanned-watch.png"));
                        // The tours after this one start from the watch shown before.
                        const QList<QPushButton *> icons =
                            home()->mIconScrollview() ? home()->mIconScrollview()->buttons() : QList<QPushButton *>();
                        // The icons are counted now, so the stored index is checked against them:
                        // with three icons 0 to 2 are clicked, while -1 or 3 is skipped and the
                        // tour still finishes.
                        if (mEntryBefore >= 0 && mEntryBefore < icons.size())
                            icons.at(mEntryBefore)->click();
                        mSteps->later([this] { mSteps->finish(); });
                    });
}

// Needs the scanner open, with its phontBtn. The caller's next step runs one delay after the
// dialog closes, so the scanner can work on the file in between.
void QZ_QrCodeDemo::pickPhoto(const QString &path, std::function<void()> then)
{
    scanner()->findChild<QToolButton *>(QStringLiteral("phontBtn"))->click();
    // The tour picks two photos, and the first dialog may still exist when the second opens, so
    // only a visible one counts.
    const auto dialog = [this]() -> QFileDialog * {
        for (QFileDialog *open : mWindow->findChildren<QFileDialog *>())
            if (open->isVisible())
                return open;
        return nullptr;
    };
    mSteps->waitFor(QStringLiteral("the photo dialog"), [dialog] { return dialog() != nullptr; },
                    [this, dialog, path, then = std::move(then)] {
                        // As choosing the file there does.
                        QFileDialog *open = dialog();
                        // Emitted by hand, so whoever listens to the dialog gets the path without
                        // a file being clicked. It comes before close(), while the dialog is still
                        // open.
                        emit open->fileSelected(path);
                        open->close();
                        mSteps->later(then);
                    });
}
