/*
 * Drives a watch firmware update through its real screens: the settings hub, the update page, a
 * first press that ends in a restart alert, a second that transfers the image, and the success
 * alert. Each stage waits for the state the next one needs and then calls it, so the methods run
 * as a chain from start to closeHub. Screens are looked up afresh at each stage, and a stage that
 * finds its screen gone ends the tour through mSteps with a reason.
 */
#include "QZ_FirmwareUpdateDemo.h"

#include "QZLib.h"
#include "QZ_BleCentral.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_LoopbackBleWorld.h"
#include "QZ_SettingId.h"
#include "QZ_SettingMenuTable.h"
#include "QZ_SettingTableViewCell.h"
#include "QZ_WatchUpgradeDetailViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
constexpr int kMidwayPercent = 30;
constexpr int kTransferAttempts = 160; // 40 s: the boot loader takes its time over each receipt

QZ_NavigationController *navigation()
{
    return QZLib::shareQZ()->getLibNavi();
}

QZ_WatchUpgradeDetailViewController *page()
{
    return QZ_Demo::topOf<QZ_WatchUpgradeDetailViewController>(navigation());
}

// Finds the section and row of the firmware setting in the hub's menu and returns the cell shown
// there. The result is null when no section lists the setting, and the hub passed in must not be
// null.
QZ_SettingTableViewCell *firmwareRow(QZ_DeviceSettingViewController *hub)
{
    const QList<QList<int>> menu = hub->mFunctionIDArr();
    for (int section = 0; section < menu.size(); ++section)
        if (const qsizetype row = menu.at(section).indexOf(kSettingFirmwareUpdate); row >= 0)
            return hub->mSettingTableview()->cellForRowAtIndexPath(section, int(row));
    return nullptr;
}

int shownPercent()
{
    QZ_WatchUpgradeDetailViewController *shown = page();
    // The part before the first space is parsed, so a label of "37 %" gives 37 and a text with no
    // leading number gives 0. With no update page on top the result is -1, which no progress test
    // here accepts.
    return shown ? shown->progressLabel()->text().section(QLatin1Char(' '), 0, 0).toInt() : -1;
}
} // namespace

// The done callback goes to mSteps, so its finish is the one way this tour reports its end. mSteps
// is a child of this object and is deleted with it.
QZ_FirmwareUpdateDemo::QZ_FirmwareUpdateDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                             QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("firmware update"), std::move(done), this))
{
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

void QZ_FirmwareUpdateDemo::start()
{
    mWatch = QZ_Demo::watchOf(QStringLiteral("vq71"));
    // The cast also fails for any other adapter or for none, so the update is never started over a
    // real Bluetooth link.
    if (mWatch.isEmpty() || !dynamic_cast<QZ_LoopbackBleWorld *>(QZ_BleCentralSource::installed())) {
        mSteps->finish(QStringLiteral("no vq71, or no scripted Bluetooth in the deployment"));
        return;
    }
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(mWatch);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::Settings), mWindow, mWatch);
    mSteps->waitFor(QStringLiteral("the vq71's settings hub"),
                    [] {
                        auto *hub = QZ_Demo::topOf<QZ_DeviceSettingViewController>(navigation());
                        // Both are needed: the hub can be on top before it has a cell for the row,
                        // and openRow stops the tour without one.
                        return hub && firmwareRow(hub);
                    },
                    [this] { openRow(); });
}

void QZ_FirmwareUpdateDemo::openRow()
{
    auto *hub = QZ_Demo::topOf<QZ_DeviceSettingViewController>(navigation());
    QZ_SettingTableViewCell *row = hub ? firmwareRow(hub) : nullptr;
    if (!row) {
        mSteps->finish(QStringLiteral("the hub's firmware row"));
        return;
    }
    hub->mSettingTableview()->ensureWidgetVisible(row);
    // The pause lets the list settle after scrolling. The hub may replace its cells in that time,
    // so the row is held by a QPointer, which turns null when the cell is deleted, where a plain
    // pointer would dangle.
    mSteps->later([this, row = QPointer<QZ_SettingTableViewCell>(row)] {
        if (!row) {
            mSteps->finish(QStringLiteral("the hub's firmware row"));
            return;
        }
        mScreenshot(QStringLiteral("240-firmware-hub-row.png"));
        QZ_DemoPointer::tap(row);
        // The hub checks for an image, downloads it and hands it over to the update page.
        mSteps->waitFor(QStringLiteral("the idle update page"),
                        [] { return page() && page()->upgradeButton()->isEnabled(); }, [this] {
                            mScreenshot(QStringLiteral("241-firmware-idle-page.png"));
                            firstPress();
                        });
    });
}

void QZ_FirmwareUpdateDemo::firstPress()
{
    if (!page()) {
        mSteps->finish(QStringLiteral("the update page"));
        return;
    }
    QZ_DemoPointer::tap(page()->upgradeButton());
    mSteps->waitForAlert(QStringLiteral("the feedback alert after the restart"),
                         "由于手机功能限制，请重启手机蓝牙开关并等待手表重新启动后，再次点击[开始升级]按钮！", [this] {
                             mScreenshot(QStringLiteral("242-firmware-restart-feedback.png"));
                             // The alert is answered first; the button being enabled again is then
                             // the sign that the page accepts the second press.
                             QZ_Demo::dismissAlerts(mWindow);
                             mSteps->waitFor(QStringLiteral("the page ready again"),
                                             [] { return page() && page()->upgradeButton()->isEnabled(); },
                                             [this] { secondPress(); });
                         });
}

void QZ_FirmwareUpdateDemo::secondPress()
{
    if (!page()) {
        mSteps->finish(QStringLiteral("the update page"));
        return;
    }
    QZ_DemoPointer::tap(page()->upgradeButton());
    // Values from 30 to 99 pass. The upper bound keeps a finished transfer from being pictured as
    // a running one, and the longer budget covers the slow climb to 30.
    mSteps->waitFor(
        QStringLiteral("the transfer mid-way"), [] { return shownPercent() >= kMidwayPercent && shownPercent() < 100; },
        [this] {
            mScreenshot(QStringLiteral("243-firmware-transfer-midway.png"));
            showSuccess();
        },
        kTransferAttempts);
}

void QZ_FirmwareUpdateDemo::showSuccess()
{
    mSteps->waitForAlert(QStringLiteral("the success alert"), "升级成功，由于手机功能限制，请重启手机蓝牙开关以确保蓝牙功能使用正常！", [this] {
        mScreenshot(QStringLiteral("244-firmware-success.png"));
        QZ_Demo::dismissAlerts(mWindow);
        closeHub();
    });
}

void QZ_FirmwareUpdateDemo::closeHub()
{
    // The page left on its own after the success; the hub goes too, for the tours after this one.
    mSteps->waitFor(QStringLiteral("the update page closed"), [] { return !page(); }, [this] {
        // Something else may be on top by now, and then it is left alone.
        if (QZ_Demo::topOf<QZ_DeviceSettingViewController>(navigation()))
            navigation()->dismissViewController();
        // With no reason given, finish prints nothing and simply runs the done callback.
        mSteps->finish();
    });
}
