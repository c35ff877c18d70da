/*
 * Opens a fixed list of screens one after another and takes a picture of the window for each. The
 * constructor builds the steps, each a picture name with a function that opens the screen, and
 * start() sends run() through them by index. Every step begins from the library's router with the
 * first watch of the global data, and some go on to a row of the settings hub. run() goes by fixed
 * delays and does not check what opened, so a step whose screen is missing still gives a picture
 * of whatever the window shows.
 */
#include "QZ_WatchModesDemo.h"

#include "QZLib.h"
#include "QZ_DemoSteps.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_RestoreFactorySettingViewController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SettingId.h"
#include "QZ_TimeCalibratorViewController.h"

#include <QPushButton>
#include <QTimer>

namespace {
// A third of this, 400 ms, is the pause after a step is closed, so one step takes about 1.6 s.
constexpr int kShownMsecs = 1200;

// Read anew whenever a step opens, so the steps follow the device list of that moment. With no
// watch bound the router gets an empty map.
QVariantMap firstWatch()
{
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    return devices.isEmpty() ? QVariantMap() : devices.first().toMap();
}
} // namespace

QZ_WatchModesDemo::QZ_WatchModesDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
    // Only builds the function that opens the screen: nothing is shown while the list is being put
    // together.
    const auto router = [this](QZ_FunctionId id) {
        return [this, id] { QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(id, mWindow, firstWatch()); };
    };
    mSteps = {
        {QStringLiteral("82-ring-mode.png"), [this] { openFromHub(kSettingRingMode); }},
        {QStringLiteral("83-connection-mode.png"),
         [this] {
             QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::Settings, mWindow, firstWatch());
             if (QZ_NavigationController *flow = QZLib::shareQZ()->getLibNavi())
                 flow->pushViewController(QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_WatchworkModelViewController")));
         }},
        {QStringLiteral("84-games.png"), router(QZ_FunctionId::Game)},
        {QStringLiteral("85-collision.png"), router(QZ_FunctionId::Collision)},
        {QStringLiteral("86-strap-drop.png"), router(QZ_FunctionId::Belt)},
        {QStringLiteral("87-factory-reset.png"), [this] { openFromHub(kSettingRestoreFactory); }},
        {QStringLiteral("87a-factory-reset-question.png"),
         [this] {
             openFromHub(kSettingRestoreFactory);
             QZ_NavigationController *flow = QZLib::shareQZ()->getLibNavi();
             // If the hub lacked the row, the top screen is not the reset screen, the cast gives
             // null and the click is left out.
             if (auto *reset = flow ? qobject_cast<QZ_RestoreFactorySettingViewController *>(flow->topViewController()) : nullptr)
                 reset->restoreBtn()->click();
         }},
        {QStringLiteral("88-time-calibration.png"), [this] { openFromHub(kSettingTimeCalibration); }},
        {QStringLiteral("89-time-picker.png"),
         [this] {
             openFromHub(kSettingTimeCalibration);
             QZ_NavigationController *flow = QZLib::shareQZ()->getLibNavi();
             if (auto *time = flow ? qobject_cast<QZ_TimeCalibratorViewController *>(flow->topViewController()) : nullptr)
                 time->setTimeAction();
         }},
    };
}

// Opens the hub, looks the setting up in its menu and selects that row as a tap would. A missing
// hub or setting leaves the window as it stands.
void QZ_WatchModesDemo::openFromHub(int settingId)
{
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::Settings, mWindow, firstWatch());
    QZ_NavigationController *flow = QZLib::shareQZ()->getLibNavi();
    auto *hub = flow ? qobject_cast<QZ_DeviceSettingViewController *>(flow->topViewController()) : nullptr;
    if (!hub)
        return;
    const QList<QList<int>> menu = hub->mFunctionIDArr();
    for (int section = 0; section < menu.size(); ++section) {
        // indexOf() gives -1 for a section without the setting; 0 is a real row, the section's
        // first.
        const qsizetype row = menu.at(section).indexOf(settingId);
        if (row >= 0) {
            hub->tableViewDidSelectRowAtIndexPath(section, int(row));
            return;
        }
    }
}

void QZ_WatchModesDemo::closeFlow()
{
    if (QZ_NavigationController *flow = QZLib::shareQZ()->getLibNavi(); flow && flow->isPresented())
        flow->dismissViewController();
}

void QZ_WatchModesDemo::start()
{
    run(0);
}

// Calls itself through timers rather than a loop, so the event loop can draw each screen. With
// nine steps, indexes 0 to 8 open screens and 9 calls done.
void QZ_WatchModesDemo::run(int index)
{
    if (index >= mSteps.size()) {
        mDone();
        return;
    }
    mSteps.at(index).open();
    QTimer::singleShot(kShownMsecs, this, [this, index] {
        mScreenshot(mSteps.at(index).shot);
        // A question the step raised is cancelled: nothing is reset.
        QZ_Demo::dismissAlerts(mWindow);
        closeFlow();
        QTimer::singleShot(kShownMsecs / 3, this, [this, index] { run(index + 1); });
    });
}
