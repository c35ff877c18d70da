/*
 * Takes a feature request through its gates in a fixed order and puts the resulting screen up in a
 * navigation flow. The login comes first, then the functions that need no watch, then a bound
 * watch, the model check and the screen's own guard. mLibNavi and mLoginNav are weak pointers to
 * the latest feature flow and the login flow; the queries for the front screen and the dismissals
 * read them, so they turn null once a flow is destroyed.
 */
#include "QZ_FunctionRouter.h"

#include "QZ_AnalyticsService.h"
#include "QZ_BaseViewController.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_CustomerServiceChat.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_SessionNotices.h"
#include "QZ_Notifier.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_TelAddress.h"
#include "QZ_UrlOpener.h"

QZ_FunctionRouter::~QZ_FunctionRouter()
{
    if (mLibNavi && mLibNavi->isPresented())
        mLibNavi->dismissViewController();
    if (mLoginNav && mLoginNav->isPresented())
        mLoginNav->dismissViewController();
    // The flow is built without a parent, so the router frees it here; if the dismissal has
    // already destroyed it, the pointer is null and the delete does nothing.
    delete mLoginNav.data();
}

// Answers -1 when the model or the screen table can't serve the function, 0 for a refusal by the
// guard, a detour to login or the add-watch offer, and also for an ordinary screen that opened.
// Bluetooth accompany answers with its connection state instead, so 0 doesn't tell a caller that a
// screen is up.
int QZ_FunctionRouter::gotoModelFunctionWithLastUIWithDeviceInfo(int functionId, QWidget *lastUI, const QVariant &deviceInfo)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->setMModelID(functionId);
    data->checkCurHandleDeviceInfo(deviceInfo);

    if (!data->mLoginSuccess) {
        gotoLoginWithLastUI(lastUI);
        return 0;
    }
    // A number no function has opens the location map.
    const QZ_FunctionId function = qzFunctionFromNumber(functionId).value_or(QZ_FunctionId::LocationMap);

    // Functions that need the login but no watch.
    switch (function) {
    case QZ_FunctionId::ScanQRCode: {
        // The scanner goes through openScanQRAddVC instead of presentFunctionScreen because it
        // needs its "state" set before it is shown.
        const QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
        if (!screens.hasFunctionScreen(function))
            return -1;
        if (screens.guardAllows(function, data->mCurDeviceInfo()))
            openScanQRAddVC(lastUI);
        return 0;
    }
    case QZ_FunctionId::CustomerService: {
        openMechatVC();
        // The caller is a screen, or (the mine tab) its navigation flow itself.
        QZ_NavigationController *flow = qobject_cast<QZ_NavigationController *>(lastUI);
        if (auto *caller = qobject_cast<QZ_BaseViewController *>(lastUI))
            flow = caller->navigationController();
        QZ_CustomerServiceChat::shared()->showChatScreen(flow);
        return 0;
    }
    case QZ_FunctionId::Password:
        return presentFunctionScreen(function, data->mCurDeviceInfo(), lastUI, 0);
    default:
        break;
    }

    // Checked after the switch above, so the scanner, the service chat and the password screen can
    // open without a bound watch.
    if (!data->hasConnectDevice()) {
        offerToAddWatch(lastUI);
        return 0;
    }

    const QVariantMap device = data->mCurDeviceInfo();
    // A model without the function: refused without a word.
    if (!QZ_SystemConfig::shareSystemConfig()->watchCanOpenFunction(function, device.value(QZ_SocketKeys::kImei).toString()))
        return -1;

    // Functions that act before (or instead of) opening a screen.
    int opened = 0;
    switch (function) {
    case QZ_FunctionId::CallWatch:
        startCallCurDevice();
        return 0;
    case QZ_FunctionId::OpensNothing:
        return 0;
    case QZ_FunctionId::BluetoothAccompany: {
        // The radar opens on a watch that is connecting (1) or linked (2), and the answer is that
        // state, which the grid's button shows.
        const int connected = connectCurDeviceByBluetooth();
        if (connected != 1 && connected != 2)
            return connected;
        opened = connected;
        break;
    }
    case QZ_FunctionId::Collision:
        QZ_AnalyticsService::shared().event(QStringLiteral("CS"));
        break;
    case QZ_FunctionId::Belt:
        QZ_AnalyticsService::shared().event(QStringLiteral("FS"));
        break;
    default:
        break;
    }
    return presentFunctionScreen(function, device, lastUI, opened);
}

int QZ_FunctionRouter::presentFunctionScreen(QZ_FunctionId function, const QVariantMap &device, QWidget *lastUI, int opened)
{
    const QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    // A feature whose screen is not registered answers as a watch without the function would.
    if (!screens.hasFunctionScreen(function))
        return -1;
    if (!screens.guardAllows(function, device))
        return 0;
    QZ_BaseViewController *screen = screens.createFunctionScreen(function, device);
    // A registered function may still yield no screen; that answers -1, like a missing
    // registration.
    if (!screen)
        return -1;
    presentFlow(screen, lastUI);
    return opened;
}

void QZ_FunctionRouter::presentFlow(QZ_BaseViewController *screen, QWidget *lastUI)
{
    auto *navigation = new QZ_NavigationController(screen);
    mLibNavi = navigation;
    navigation->presentIn(lastUI ? lastUI : QZ_KeyWindow::window());
}

bool QZ_FunctionRouter::watchNumbersAllowMonitoring(const QVariantMap &device)
{
    // The guardian's number is tested first, so with both missing one prompt goes out, the one for
    // that number.
    if (device.value(QStringLiteral("userMobile")).toString().isEmpty()) {
        postProfilePrompt(QZ_Localizable::text("未设置自己的电话号码,无法启动监听,是否完善资料?"));
        return false;
    }
    if (device.value(QStringLiteral("mobile")).toString().isEmpty()) {
        postProfilePrompt(QZ_Localizable::text("未设置手表的电话号码,无法启动监听,是否完善资料?"));
        return false;
    }
    return true;
}

void QZ_FunctionRouter::postProfilePrompt(const QString &message)
{
    QZ_SessionNotices::publish(QZ_CompleteProfileOffer{kBindWatchState, message});
}

void QZ_FunctionRouter::gotoLoginWithLastUI(QWidget *lastUI)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->setMModelID(0);
    // A caller already logged in gets the map instead. The two methods call each other, but
    // mLoginSuccess is true on this path, so the router doesn't come back here.
    if (data->mLoginSuccess) {
        gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::LocationMap, lastUI, QVariant());
        return;
    }
    // The login flow is kept while it lives; a dismissed flow is released by the navigation
    // controller, and the next need builds a fresh one.
    if (!mLoginNav) {
        QZ_BaseViewController *login = QZ_ScreenFactoryTable::shared().createLoginScreen();
        if (!login) {
            qWarning("no login screen registered");
            return;
        }
        mLoginNav = new QZ_NavigationController(login);
    }
    // Either sign that the login is up ends the call, so a second request doesn't present the same
    // flow twice. A screen without the "mIsShowing" property reads as not showing.
    QZ_BaseViewController *top = mLoginNav->topViewController();
    if (top && top->property("mIsShowing").toBool())
        return;
    if (mLoginNav->isPresented())
        return;
    mLoginNav->presentIn(lastUI ? lastUI : QZ_KeyWindow::window());
}

void QZ_FunctionRouter::openScanQRAddVC(QWidget *lastUI)
{
    // An empty device is passed since the scanner needs no bound watch; a missing screen ends the
    // call quietly.
    QZ_BaseViewController *scanner =
        QZ_ScreenFactoryTable::shared().createFunctionScreen(QZ_FunctionId::ScanQRCode, QVariantMap());
    if (!scanner)
        return;
    scanner->setProperty("state", kBindWatchState);
    presentFlow(scanner, lastUI);
}

void QZ_FunctionRouter::qzlibOpenAddVC(QWidget *lastUI)
{
    if (!QZ_GlobalData::shareQZData()->mLoginSuccess)
        return;
    QZ_BaseViewController *scanner =
        QZ_ScreenFactoryTable::shared().createFunctionScreen(QZ_FunctionId::ScanQRCode, QVariantMap());
    if (!scanner)
        return;
    scanner->setProperty("state", kBindWatchState);
    // Unlike presentFlow this leaves mLibNavi alone, so getTopPopViewController and
    // dismissFeatureFlow don't see this scanner.
    auto *navigation = new QZ_NavigationController(scanner);
    navigation->presentIn(lastUI ? lastUI : QZ_KeyWindow::window());
}

void QZ_FunctionRouter::startCallCurDevice()
{
    const QString mobile = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QStringLiteral("mobile")).toString();
    const QUrl tel = QZ_TelAddress::fromPhoneNumber(mobile);
    // The call is counted once a valid number was handed to the opener; otherwise the guardian is
    // asked to complete the profile.
    if (tel.isValid()) {
        QZ_UrlOpener::openURL(tel);
        QZ_AnalyticsService::shared().event(QStringLiteral("CA"));
        return;
    }
    postProfilePrompt(QZ_Localizable::text("未设置手表的电话号码,无法拨打电话,是否完善资料?"));
}

// The current watch's accompany state once asked: 1 connecting (started now or before), 2 linked;
// otherwise the engine's refusal. The router answers it when the radar opens.
int QZ_FunctionRouter::connectCurDeviceByBluetooth()
{
    // Counted before the checks, so attempts without a watch or an engine are included.
    QZ_AnalyticsService::shared().event(QStringLiteral("BS"));
    const QVariantMap device = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    const QString imei = device.value(QZ_SocketKeys::kImei).toString();
    if (imei.isEmpty())
        return 0;
    QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed();
    if (!accompany)
        return 0;
    // A connection already under way or made is reported as it is; state 0 leads on to starting a
    // new one.
    if (const int state = accompany->getCurBlueToothInitState(imei); state != 0)
        return state;
    return accompany->onConnectBTWithInfo(device);
}

void QZ_FunctionRouter::openMechatVC()
{
    // Just marks the chat as open for closeMechatVCAction; the router's customer service case
    // shows the screen itself.
    mChatViewManager = true;
}

void QZ_FunctionRouter::closeMechatVCAction()
{
    if (mChatViewManager)
        QZ_CustomerServiceChat::shared()->removeChatScreen();
    mChatViewManager = false;
    // The feature flow is let go of whether or not a chat was open, without being dismissed.
    mLibNavi = nullptr;
}

QWidget *QZ_FunctionRouter::getTopPopViewController() const
{
    // The login flow takes precedence over the feature flow; with neither showing, the key window
    // stands in.
    if (mLoginNav) {
        QZ_BaseViewController *top = mLoginNav->topViewController();
        if (top && top->property("mIsShowing").toBool())
            return top;
    }
    if (mLibNavi && mLibNavi->isShowing())
        return mLibNavi->topViewController();
    return QZ_KeyWindow::window();
}

QZ_BaseViewController *QZ_FunctionRouter::getNaviTopViewController() const
{
    if (!mLibNavi)
        return nullptr;
    const QList<QZ_BaseViewController *> screens = mLibNavi->viewControllers();
    return screens.isEmpty() ? nullptr : screens.last();
}

void QZ_FunctionRouter::offerToAddWatch(QWidget *lastUI)
{
    // Both pointers are weak because the answer can come after the asking screen or the router has
    // gone; "确定" then opens nothing.
    mLastVC = lastUI;
    QPointer<QZ_FunctionRouter> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"),
                                      QZ_Localizable::text("您还没有添加任何手表,点击确定进行添加"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")},
                                      [self](int index) {
                                          if (self)
                                              self->addWatchOfferAnswered(index);
                                      });
}

void QZ_FunctionRouter::addWatchOfferAnswered(int buttonIndex)
{
    if (buttonIndex == 1 && mLastVC)
        openScanQRAddVC(mLastVC);
}

void QZ_FunctionRouter::dismissFeatureFlow()
{
    if (mLibNavi)
        mLibNavi->dismissViewController();
}
