#pragma once

#include "QZ_FunctionId.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>

class QZ_BaseViewController;
class QZ_NavigationController;
class QWidget;

// The function router: opens a feature by its function id once the login, a bound watch, the
// watch's model and the feature's own guard allow it, and presents the login flow. It keeps the
// two flows it presented (the feature's and the login's) to answer which screen is in front, and
// closes them when it goes.
class QZ_FunctionRouter : public QObject {
    Q_OBJECT
public:
    // The scanner opened to bind a watch carries this "state"; so does the prompt to complete a
    // watch's profile.
    static constexpr int kBindWatchState = 10001;

    QZ_FunctionRouter() = default;
    ~QZ_FunctionRouter() override;

    // A number no function has opens the map.
    int gotoModelFunctionWithLastUIWithDeviceInfo(int functionId, QWidget *lastUI, const QVariant &deviceInfo);
    int gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId function, QWidget *lastUI, const QVariant &deviceInfo)
    {
        return gotoModelFunctionWithLastUIWithDeviceInfo(qToUnderlying(function), lastUI, deviceInfo);
    }
    // The guard the monitor screen registers with: listening in needs both the guardian's and the
    // watch's numbers; a missing one posts the prompt to complete the watch's profile.
    static bool watchNumbersAllowMonitoring(const QVariantMap &device);
    void gotoLoginWithLastUI(QWidget *lastUI);
    void openScanQRAddVC(QWidget *lastUI);
    void qzlibOpenAddVC(QWidget *lastUI);
    void startCallCurDevice();
    int connectCurDeviceByBluetooth();
    void openMechatVC();
    void closeMechatVCAction();
    QWidget *getTopPopViewController() const;
    QZ_BaseViewController *getNaviTopViewController() const;
    QZ_NavigationController *featureNavigation() const { return mLibNavi; }
    QZ_NavigationController *loginNavigation() const { return mLoginNav; }
    // The feature flow goes: dismissed from the screen, or only let go of once it is no longer kept.
    void dismissFeatureFlow();
    void forgetFeatureFlow() { mLibNavi = nullptr; }
    // The answer to the offer to add a watch when none is bound: "确定" (1) opens the scanner.
    void addWatchOfferAnswered(int buttonIndex);

private:
    // The function's registered screen, asked through its guard: -1 without a screen, 0 when the
    // guard refuses, `opened` once the screen is presented.
    int presentFunctionScreen(QZ_FunctionId function, const QVariantMap &device, QWidget *lastUI, int opened);
    void presentFlow(QZ_BaseViewController *screen, QWidget *lastUI);
    void offerToAddWatch(QWidget *lastUI);
    static void postProfilePrompt(const QString &message);

    QPointer<QZ_NavigationController> mLibNavi;
    QPointer<QZ_NavigationController> mLoginNav;
    QPointer<QWidget> mLastVC;
    bool mChatViewManager = false;
};
