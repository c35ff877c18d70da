#include "QZ_LocationDemo.h"

#include "QZLib.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_SetLocTypeViewController.h"

#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kPollMsecs = 200;
constexpr int kSettleMsecs = 800;

template <typename Screen>
Screen *topOf(QZ_NavigationController *navigation)
{
    return navigation ? qobject_cast<Screen *>(navigation->topViewController()) : nullptr;
}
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
    locationMode();
}

void QZ_LocationDemo::locationMode()
{
    QPointer<QZ_SetLocTypeViewController> screen = topOf<QZ_SetLocTypeViewController>(open(int(QZ_FunctionId::LocationMode)));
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
