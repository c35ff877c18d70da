#include "QZ_LocationDemo.h"

#include "GVXMedicationRemindActionSheetView.h"
#include "QZLib.h"
#include "QZ_ContLocViewController.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DemoSteps.h"
#include "QZ_GlobalData.h"
#include "QZ_HistoryLocationViewController.h"
#include "QZ_Localizable.h"
#include "QZ_MapTileLayer.h"
#include "QZ_MapView.h"
#include "QZ_NavigationController.h"
#include "QZ_PickerPanel.h"
#include "QZ_SetLocTypeViewController.h"
#include "QZ_SettingSwitch.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kPollMsecs = 200;
constexpr int kSettleMsecs = 800;

} // namespace

QZ_LocationDemo::QZ_LocationDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

void QZ_LocationDemo::after(int msecs, std::function<void()> step)
{
    QTimer::singleShot(msecs, this, std::move(step));
}

void QZ_LocationDemo::when(std::function<bool()> test, std::function<void()> then, int attempts)
{
    // The watches' own alerts (a low battery, say) would cover the screen: answered first.
    if (mWindow)
        for (QZ_CustomTitleAlertView *alert : mWindow->findChildren<QZ_CustomTitleAlertView *>())
            if (!alert->buttons().isEmpty())
                alert->buttons().first()->click();
    if (test() || attempts == 0) {
        after(kSettleMsecs, std::move(then));
        return;
    }
    after(kPollMsecs, [this, test = std::move(test), then = std::move(then), attempts] { when(test, then, attempts - 1); });
}

QZ_NavigationController *QZ_LocationDemo::open(int functionId)
{
    const QVariantMap device = QZ_GlobalData::shareQZData()->getTotalDeviceArray().value(0).toMap();
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(device);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(functionId, mWindow, device);
    return QZLib::shareQZ()->getLibNavi();
}

void QZ_LocationDemo::close()
{
    if (QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi())
        navigation->dismissViewController();
}

void QZ_LocationDemo::start()
{
    history();
}

void QZ_LocationDemo::history()
{
    QPointer<QZ_HistoryLocationViewController> screen = QZ_Demo::topOf<QZ_HistoryLocationViewController>(open(int(QZ_FunctionId::History)));
    if (!screen) {
        continuousLocation();
        return;
    }
    const QString unknown = QZ_Localizable::text("当前地理位置未知");
    when(
        [screen, unknown] {
            return screen && !screen->mAllPointsArr().isEmpty() && screen->mAddressLabel()->text() != unknown
                   && screen->mapView()->tileLayer()->missingTileCount() == 0;
        },
        [this, screen] {
            mScreenshot(QStringLiteral("49-history-address.png"));
            if (!screen) {
                continuousLocation();
                return;
            }
            screen->openDatePickerAction();
            after(QZ_PickerPanel::kSlideMsecs + kSettleMsecs, [this, screen] {
                mScreenshot(QStringLiteral("74-history-day-picker.png"));
                if (screen)
                    screen->closeDatePicker();
                after(QZ_PickerPanel::kSlideMsecs + kSettleMsecs, [this] {
                    close();
                    continuousLocation();
                });
            });
        });
}

void QZ_LocationDemo::continuousLocation()
{
    QPointer<QZ_ContLocViewController> screen = QZ_Demo::topOf<QZ_ContLocViewController>(open(int(QZ_FunctionId::ContinuousLocation)));
    if (!screen) {
        locationMode();
        return;
    }
    when([screen] { return screen && screen->saveButton()->isEnabled() && !screen->isBusy(); },
         [this, screen] {
             if (!screen) {
                 locationMode();
                 return;
             }
             screen->mContLocSwitch()->setChecked(true);
             screen->chooseStop(1);
             screen->selectRepeatWeek();
             after(kSettleMsecs, [this, screen] {
                 mScreenshot(QStringLiteral("75-contloc-weekdays.png"));
                 if (!screen) {
                     locationMode();
                     return;
                 }
                 screen->mSelectRepeatView()->addButtonAction();
                 screen->saveAction();
                 // The toast comes with the accepted work mode; the screen goes back a second later.
                 after(kSettleMsecs, [this] {
                     mScreenshot(QStringLiteral("76-contloc-saved.png"));
                     after(kSettleMsecs, [this] { locationMode(); });
                 });
             });
         });
}

void QZ_LocationDemo::locationMode()
{
    close();
    QPointer<QZ_SetLocTypeViewController> screen = QZ_Demo::topOf<QZ_SetLocTypeViewController>(open(int(QZ_FunctionId::LocationMode)));
    if (!screen) {
        finish();
        return;
    }
    when([screen] { return screen && screen->saveButton()->isEnabled() && !screen->isBusy(); },
         [this, screen] {
             mScreenshot(QStringLiteral("77-location-mode.png"));
             if (!screen) {
                 finish();
                 return;
             }
             screen->mBtnArr().value(0)->click();
             screen->saveLocTypeAction();
             after(kSettleMsecs, [this] {
                 mScreenshot(QStringLiteral("78-location-mode-saved.png"));
                 after(kSettleMsecs * 2, [this] { finish(); });
             });
         });
}

void QZ_LocationDemo::finish()
{
    close();
    if (mDone)
        mDone();
}
