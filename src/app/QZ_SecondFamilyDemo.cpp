/*
 * Tours the binding of second-family devices on the home tab: the grid of an administered device,
 * the alert on a device awaiting approval, the binding of a spare device and the push that
 * approves the waiting one. The stages form a chain, each started from the continuation of a wait
 * on mSteps, and the small lookup methods serve as the conditions of those waits. The tab count
 * stored before the add flow later shows that the bind took effect. A stage that finds its screen
 * or device missing ends the run through finish() with a reason.
 */
#include "QZ_SecondFamilyDemo.h"

#include "QZLib.h"
#include "QZ_BindRX27ViewController.h"
#include "QZ_DemoSteps.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_MainViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_PushService.h"
#include "QZ_RX27ShortcutView.h"
#include "QZ_SecondFamilyAccess.h"
#include "QZ_ShortcutButton.h"
#include "ZXingScannerViewController.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The demo world's second-family devices (demo-world.json): one the demo guardian administers,
// one awaiting the other guardian's approval, and the spare one bound to nobody.
const QString kAdministered = QStringLiteral("868000000000017");
// Visited while still waiting, for the alert, and approved in the last stage; the order matters,
// as the approval ends the state that the alert shows.
const QString kPending = QStringLiteral("868000000000033");
// Typed into the bind screen, then looked for among the tabs as proof of the bind.
const QString kSpare = QStringLiteral("868000000000041");
// Used both to name the binding in the approve command and to pick this guardian's pushes out of
// the answer.
const QString kGuardianUid = QStringLiteral("10001"); // the demo guardian's user id

} // namespace

QZ_SecondFamilyDemo::QZ_SecondFamilyDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("second family"), std::move(done), this))
{
    // The living world's own alerts (a low battery) would cover the screens shown.
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

// Searched for on each call and not stored. mWindow is a QPointer, so a destroyed window gives
// null here.
QZ_MainViewController *QZ_SecondFamilyDemo::home() const
{
    return mWindow ? mWindow->findChild<QZ_MainViewController *>() : nullptr;
}

// Gives -1 when there is no home tab, which keeps that case apart from 0 for an empty list.
int QZ_SecondFamilyDemo::homeTabCount() const
{
    return home() ? int(home()->mWearArray().size()) : -1;
}

// Clicks the tab of the device and reports whether it found one, so it can serve as the condition
// of a wait. It relies on the buttons standing in the same order as the entries.
bool QZ_SecondFamilyDemo::selectDevice(const QString &imei)
{
    QZ_MainViewController *tab = home();
    if (!tab || !tab->mIconScrollview())
        return false;
    const QVariantList entries = tab->mWearArray();
    // Both lengths bound the loop, since the strip may have fewer buttons than there are entries:
    // with 4 entries and 3 buttons, the fourth device gives false and a waiting caller tries
    // again.
    for (int i = 0; i < entries.size() && i < tab->mIconScrollview()->buttons().size(); ++i) {
        if (QZ_HomeDeviceEntries::imei(entries.at(i).toMap()) == imei) {
            tab->mIconScrollview()->buttons().at(i)->click();
            return true;
        }
    }
    return false;
}

// Needs the home tab to exist, which start() checks first. Gives null while no grid is visible.
QZ_RX27ShortcutView *QZ_SecondFamilyDemo::shownGrid() const
{
    // Each device page has a grid of its own; the one on screen belongs to the selected device.
    for (QZ_RX27ShortcutView *grid : home()->findChildren<QZ_RX27ShortcutView *>())
        if (grid->isVisible())
            return grid;
    return nullptr;
}

// findChild() also finds hidden widgets, so callers that need the screen in front test isVisible()
// as well. The same holds for bindScreen().
ZXingScannerViewController *QZ_SecondFamilyDemo::scanner() const
{
    return mWindow ? mWindow->findChild<ZXingScannerViewController *>() : nullptr;
}

QZ_BindRX27ViewController *QZ_SecondFamilyDemo::bindScreen() const
{
    return mWindow ? mWindow->findChild<QZ_BindRX27ViewController *>() : nullptr;
}

void QZ_SecondFamilyDemo::start()
{
    // mPictures is checked this early because pickPortrait() saves its file there, far into the
    // run.
    if (!home() || !mPictures.isValid()) {
        mSteps->finish(QStringLiteral("no home tab"));
        return;
    }
    // The list comes with the login's reload.
    mSteps->waitFor(QStringLiteral("the second family's devices"), [this] { return selectDevice(kAdministered); }, [this] {
        mSteps->waitFor(QStringLiteral("the function grid"), [this] { return shownGrid() != nullptr; }, [this] {
            mScreenshot(QStringLiteral("210-rx27-device-grid.png"));
            showPendingAlert();
        });
    });
}

void QZ_SecondFamilyDemo::showPendingAlert()
{
    // One try is enough here: start() has already waited until the list was loaded.
    if (!selectDevice(kPending)) {
        mSteps->finish(QStringLiteral("no device awaiting approval"));
        return;
    }
    // The click above changes the page, so the grid is looked up in a later step, when the pending
    // device's own grid should be the visible one.
    mSteps->later([this] {
        QZ_RX27ShortcutView *grid = shownGrid();
        if (!grid || !grid->buttonForTag(2202)) {
            mSteps->finish(QStringLiteral("no grid on the pending device's page"));
            return;
        }
        grid->buttonForTag(2202)->click();
        mSteps->waitForAlert(QStringLiteral("the approval alert"), "请联系管理员审核您的绑定请求", [this] {
            mScreenshot(QStringLiteral("211-rx27-awaiting-approval.png"));
            QZ_Demo::dismissAlerts(mWindow);
            openAddFlow();
        });
    });
}

void QZ_SecondFamilyDemo::openAddFlow()
{
    // Must be read before the bind, because submit() compares against it.
    mTabsBefore = homeTabCount();
    // As the home tab's placeholder starts it: the scanner in the second family's add mode.
    QZ_SecondFamilyAccess::setMIsScanAddRX27(true);
    // Called after the add mode is set, so the scanner opens with the mode in place. The device
    // info is empty, as no device has been chosen yet.
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::ScanQRCode), mWindow, QVariant());
    // The scanner is the one the watches' add flow shows (shot 71): no picture of its own here.
    mSteps->waitFor(QStringLiteral("the scanner"), [this] { return scanner() && scanner()->isVisible(); },
                    [this] { openBindScreen(); });
}

void QZ_SecondFamilyDemo::openBindScreen()
{
    // Goes on to typing the number by hand, so the demo needs no code to scan. The wait in
    // openAddFlow() has just found the scanner, hence no null test.
    scanner()->manualAction();
    mSteps->waitFor(QStringLiteral("the bind screen"), [this] { return bindScreen() && bindScreen()->isVisible(); }, [this] {
        mScreenshot(QStringLiteral("213-rx27-bind.png"));
        QZ_Demo::type(bindScreen(), "mImeiField", kSpare);
        QZ_Demo::type(bindScreen(), "mRelationField", QStringLiteral("爸爸"));
        pickPortrait();
    });
}

void QZ_SecondFamilyDemo::pickPortrait()
{
    const QString path = mPictures.filePath(QStringLiteral("portrait.png"));
    // The file has to exist before the album step is given its path.
    QZ_Demo::portraitPicture().save(path);
    mSteps->pickAlbumPicture(bindScreen()->mPortraitBtn(), path, [this] {
        // The url stays empty until the upload has delivered one. Submitting earlier would send
        // the form without its portrait.
        mSteps->waitFor(QStringLiteral("the portrait's upload"),
                        [this] { return bindScreen() && !bindScreen()->mPortraitUrlStr().isEmpty(); }, [this] {
                            mScreenshot(QStringLiteral("214-rx27-bind-filled.png"));
                            submit();
                        });
    });
}

void QZ_SecondFamilyDemo::submit()
{
    bindScreen()->mSubmitBtn()->click();
    mSteps->waitForAlert(QStringLiteral("the bind's success"), "添加成功", [this] {
        mScreenshot(QStringLiteral("215-rx27-bound.png"));
        QZ_Demo::dismissAlerts(mWindow);
        // The tests run from left to right and stop at the first that fails, so the tab is clicked
        // only after the scanner is gone and the count has grown. With 2 tabs before, it takes at
        // least 3.
        mSteps->waitFor(QStringLiteral("the new device's tab"),
                        [this] { return !scanner() && homeTabCount() > mTabsBefore && selectDevice(kSpare); }, [this] {
                            mScreenshot(QStringLiteral("216-rx27-new-tab.png"));
                            approvePending();
                        });
    });
}

void QZ_SecondFamilyDemo::approvePending()
{
    // The other guardian approves the pending binding; Linux has no push service, so the
    // simulator answers the push it would send and the tour hands it to the push layer.
    mSteps->control(QStringLiteral("rx27 approve %1 %2 1").arg(kPending, kGuardianUid), [this](const QStringList &answer) {
        int fed = 0;
        // An answer line that is not a JSON object parses to an empty one, has no "to" and is
        // skipped, as are pushes meant for other users.
        for (const QString &line : answer) {
            const QJsonObject push = QJsonDocument::fromJson(line.toUtf8()).object();
            if (push.value(QStringLiteral("to")).toString() != kGuardianUid)
                continue;
            QZ_PushService::shared()->feedRemoteNotification(push.value(QStringLiteral("payload")).toObject().toVariantMap());
            ++fed;
        }
        // Without a push the alert below would not come, so the run ends at once with the real
        // reason instead of waiting for it.
        if (fed == 0) {
            mSteps->finish(QStringLiteral("the simulator sent no approval push"));
            return;
        }
        mSteps->waitForAlert(QStringLiteral("the approval push"), "管理员已通过您的绑定请求", [this] {
            mScreenshot(QStringLiteral("217-rx27-approval-push.png"));
            QZ_Demo::dismissAlerts(mWindow);
            mSteps->finish();
        });
    });
}
