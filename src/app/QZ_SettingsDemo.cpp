/*
 * Walks the settings hub through a chain of timed steps, each started from the callback of the one
 * before, and takes screenshots on the way. On the vq71 hub control passes from start() to
 * readHelp(), refuseSwitch() and closeHubThenP3708(). Pauses come from later(), except in
 * readHelp(), whose waiting runs on QZ_DemoSteps. The hub is fetched anew from the top of the
 * library's navigation stack after each pause, because the screen or its rows may have been
 * replaced meanwhile. Every branch has to call its continuation, or the tour would stand still
 * before mDone.
 */
#include "QZ_SettingsDemo.h"

#include "QZLib.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoReport.h"
#include "QZ_DemoSteps.h"
#include "QZ_SettingId.h"
#include "QZ_SettingMenuTable.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SettingTableViewCell.h"
#include "QZ_SimulatorControl.h"
#include "QZ_WebViewController.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {
// A fixed pause, not a wait on a condition: a step that runs after it still has to check that the
// hub and its row are there.
constexpr int kRepliesMsecs = 1500;
// The web engine takes its time to paint a loaded page.
constexpr int kPaintMsecs = 1200;

QZ_DeviceSettingViewController *hubOf(QZ_NavigationController *navigation)
{
    // The cast gives null when another screen is on top, so null means "no navigation" as well as
    // "hub covered".
    return navigation ? qobject_cast<QZ_DeviceSettingViewController *>(navigation->topViewController()) : nullptr;
}

QZ_SettingTableViewCell *cellOf(QZ_DeviceSettingViewController *hub, int id)
{
    // The position of an id in the menu is the index path of its row: with {{5, 9}, {7}}, id 7
    // gives section 1, row 0.
    const QList<QList<int>> menu = hub->mFunctionIDArr();
    for (int section = 0; section < menu.size(); ++section)
        if (const qsizetype row = menu.at(section).indexOf(id); row >= 0)
            return hub->mSettingTableview()->cellForRowAtIndexPath(section, int(row));
    return nullptr;
}

// Answers the alerts on the window with their first button.
void dismissAlerts(QWidget *window)
{
    for (QZ_CustomTitleAlertView *alert : window->findChildren<QZ_CustomTitleAlertView *>())
        if (alert->isVisible() && !alert->buttons().isEmpty())
            alert->buttons().first()->click();
}
} // namespace

QZ_SettingsDemo::QZ_SettingsDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

void QZ_SettingsDemo::later(std::function<void()> step)
{
    // With this as the timer's context, a pending step is dropped when the demo is deleted, so
    // steps may capture this.
    QTimer::singleShot(kRepliesMsecs, this, std::move(step));
}

void QZ_SettingsDemo::openHub(const QString &productId, std::function<void()> shown)
{
    // The first entry of the product wins, and case is ignored: "VQ71" matches "vq71". With no
    // such entry nothing opens, yet shown still runs after the pause, so it must not count on a
    // hub.
    for (const QVariant &entry : QZ_GlobalData::shareQZData()->getTotalDeviceArray()) {
        const QVariantMap device = entry.toMap();
        if (device.value(QStringLiteral("productId")).toString().compare(productId, Qt::CaseInsensitive) == 0) {
            QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::Settings), mWindow, device);
            break;
        }
    }
    later(std::move(shown));
}

void QZ_SettingsDemo::closeHub()
{
    // Dismisses only while the hub is the top screen; a navigation showing something else is left
    // alone.
    if (QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi(); hubOf(navigation))
        navigation->dismissViewController();
}

bool QZ_SettingsDemo::scrollToEnd()
{
    QZ_DeviceSettingViewController *hub = hubOf(QZLib::shareQZ()->getLibNavi());
    if (!hub)
        return false;
    QScrollBar *scroll = hub->mSettingTableview()->verticalScrollBar();
    const int before = scroll->value();
    scroll->setValue(scroll->maximum());
    // The scroll bar keeps its value within its range. For a list that fits, the maximum equals
    // the minimum, the value stays put and the result is false.
    return scroll->value() != before;
}

void QZ_SettingsDemo::refuseSwitch(std::function<void()> next)
{
    QZ_DeviceSettingViewController *hub = hubOf(QZLib::shareQZ()->getLibNavi());
    QZ_SettingTableViewCell *cell = hub ? cellOf(hub, kSettingWristFlipAnswer) : nullptr;
    // The simulator's command names the watch by its IMEI, so without one this part is skipped and
    // the tour goes on.
    const QString imei = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QStringLiteral("imei")).toString();
    if (!cell || imei.isEmpty()) {
        next();
        return;
    }
    // The watch goes offline: the simulator refuses what must reach it, with its message.
    QZ_SimulatorControl::send(QStringLiteral("offline %1 on").arg(imei), this, [this, next, imei](const QStringList &answer) {
        // The answer arrives later, when the pointers found before sending may be stale.
        QZ_DeviceSettingViewController *hub = hubOf(QZLib::shareQZ()->getLibNavi());
        QZ_SettingTableViewCell *cell = hub ? cellOf(hub, kSettingWristFlipAnswer) : nullptr;
        if (answer.isEmpty() || !cell) {
            next();
            return;
        }
        hub->mSettingTableview()->ensureWidgetVisible(cell);
        // Read before the click, as the value the switch has to return to: one that was on must be
        // on again after the refusal.
        const bool before = cell->mSwitch()->isChecked();
        cell->mSwitch()->click();
        later([this, next, imei, before] {
            // The picture comes before the alert is answered, since the answer takes the message
            // off the window.
            mScreenshot(QStringLiteral("63a-settings-refused-switch.png"));
            if (mWindow)
                dismissAlerts(mWindow);
            later([this, next, imei, before] {
                // Back as it was: the hub as shot 61 showed it, so no picture of its own. The hub
                // rebuilds its rows on a reply, so the row is looked up again.
                QZ_DeviceSettingViewController *hub = hubOf(QZLib::shareQZ()->getLibNavi());
                QZ_SettingTableViewCell *cell = hub ? cellOf(hub, kSettingWristFlipAnswer) : nullptr;
                // A row that can no longer be found is reported like a switch that stayed flipped.
                // Either way the code goes on to end the offline state.
                if (!cell || cell->mSwitch()->isChecked() != before)
                    QZ_DemoReport::tourStopped(QStringLiteral("settings"), QStringLiteral("the refused switch did not go back"));
                // next waits for this command's callback, so the following steps do not start
                // while the request is still under way.
                QZ_SimulatorControl::send(QStringLiteral("offline %1 off").arg(imei), this, [next](const QStringList &) { next(); });
            });
        });
    });
}

void QZ_SettingsDemo::readHelp(std::function<void()> next)
{
    QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi();
    QZ_DeviceSettingViewController *hub = hubOf(navigation);
    QZ_SettingTableViewCell *cell = hub ? cellOf(hub, kSettingHelpDocument) : nullptr;
    // next is moved into the steps object, so from here on the tour continues only through
    // finish(), also when the row is missing.
    auto *steps = new QZ_DemoSteps(QStringLiteral("settings: help page"), std::move(next), this);
    if (!cell) {
        steps->finish(QStringLiteral("no \"使用说明\" row on the hub"));
        return;
    }
    steps->setStepMsecs(kPaintMsecs);
    // start() has just scrolled the list to its end, so the row may lie outside the visible part
    // until this brings it in.
    hub->mSettingTableview()->ensureWidgetVisible(cell);
    QZ_DemoPointer::tap(cell);
    // The callbacks run later, when the navigation may be gone; the QPointer then reads null
    // instead of dangling.
    const QPointer<QZ_NavigationController> flow(navigation);
    steps->waitFor(
        QStringLiteral("the watch's instructions"),
        [flow] {
            auto *page = QZ_Demo::topOf<QZ_WebViewController>(flow);
            return page && page->mWebview() && !page->mWebview()->title().isEmpty();
        },
        [this, flow, steps] {
            mScreenshot(QStringLiteral("61a-settings-help.png"));
            if (flow)
                flow->popViewController();
            // The pause lets the hub come back on top, where refuseSwitch() looks for it.
            steps->later([steps] { steps->finish(); });
        });
}

void QZ_SettingsDemo::start()
{
    openHub(QStringLiteral("vq71"), [this] {
        mScreenshot(QStringLiteral("60-settings-vq71.png"));
        scrollToEnd();
        later([this] {
            mScreenshot(QStringLiteral("61-settings-vq71-end.png"));
            // The order counts: readHelp() pops its page so that refuseSwitch() finds the hub on
            // top, and the hub is closed only after both.
            readHelp([this] { refuseSwitch([this] { closeHubThenP3708(); }); });
        });
    });
}

void QZ_SettingsDemo::closeHubThenP3708()
{
    closeHub();
    openHub(QStringLiteral("p3708"), [this] {
        mScreenshot(QStringLiteral("62-settings-p3708.png"));
        // A list that fits on the screen has no end of its own to show.
        if (!scrollToEnd()) {
            closeHub();
            mDone();
            return;
        }
        later([this] {
            mScreenshot(QStringLiteral("63-settings-p3708-end.png"));
            closeHub();
            mDone();
        });
    });
}
