// The function router, the login screen, logout and the facade's queries.
#include "QZLib.h"

#include "QZ_AnalyticsService.h"
#include "QZ_BaseViewController.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_CommonMethod.h"
#include "QZ_CustomerServiceChat.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolReminders.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Preferences.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamily.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SystemConfig.h"
#include "QZ_TelAddress.h"
#include "QZ_UrlOpener.h"
#include "QZ_VoiceMessages.h"
#include "QZ_WatchCacheEvents.h"
#include "QZ_WearerKey.h"

namespace {
// Reads the "value" entry of the named setting. A setting the cache lacks yields an invalid
// QVariant and so counts as off, as does a text value that is empty, "0" or "false".
bool settingIsOn(const QString &imei, const QString &name)
{
    return QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(imei, name).value(QStringLiteral("value")).toBool();
}
} // namespace

// Runs a request through gates in a fixed order: login, the functions that need no watch, a watch
// being present, the model's support, then any action that comes before the screen. It returns -1
// when the model or the screen table cannot serve the function, and 0 when the request was handled
// or turned into a login, an alert or a refusal by the guard. Bluetooth accompany alone adds other
// results, passed on from its connection attempt.
int QZLib::gotoModelFunctionWithLastUIWithDeviceInfo(int functionId, QWidget *lastUI, const QVariant &deviceInfo)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    // The raw number is stored before an unknown one is mapped to the location map. Without a
    // login, gotoLoginWithLastUI sets it back to 0.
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
    // Handled ahead of the watch check, because scanning is how an account without a watch gets
    // its first one. It goes through openScanQRAddVC rather than presentFunctionScreen because the
    // scanner needs its "state" property set before it is presented.
    case QZ_FunctionId::ScanQRCode: {
        const QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
        if (!screens.hasFunctionScreen(function))
            return -1;
        // A refusal by the guard still answers 0; only a missing screen answers -1.
        if (screens.guardAllows(function, data->mCurDeviceInfo()))
            openScanQRAddVC(lastUI);
        return 0;
    }
    case QZ_FunctionId::CustomerService: {
        // Sets the flag that closeMechatVCAction tests. Without it, closing would leave the chat
        // screen in place.
        openMechatVC();
        // The cast gives null for a null lastUI or a plain widget, and the chat is then shown
        // without a navigation controller to join.
        QZ_BaseViewController *caller = qobject_cast<QZ_BaseViewController *>(lastUI);
        QZ_CustomerServiceChat::shared()->showChatScreen(caller ? caller->navigationController() : nullptr);
        return 0;
    }
    case QZ_FunctionId::Password:
        return presentFunctionScreen(function, data->mCurDeviceInfo(), lastUI, 0);
    default:
        break;
    }

    if (!data->hasConnectDevice()) {
        // The alert's answer comes back as a tag and an index only, so the widget to present the
        // scanner over is kept here for alertViewClickedButtonAtIndex.
        mLastVC = lastUI;
        // The answer may come after destoryLib has deleted the facade; the guarded pointer turns
        // it into a no-op.
        QPointer<QZLib> self(this);
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"),
                                          QZ_Localizable::text("您还没有添加任何手表,点击确定进行添加"),
                                          {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")},
                                          [self](int index) {
                                              if (self)
                                                  self->alertViewClickedButtonAtIndex(kNoWatchAlertTag, index);
                                          });
        return 0;
    }

    // One copy serves the model check, the guard and the screen factory, so all three judge the
    // same watch.
    const QVariantMap device = data->mCurDeviceInfo();
    // A model without the function: refused without a word.
    if (!QZ_SystemConfig::shareSystemConfig()->watchCanOpenFunction(function, device.value(QStringLiteral("imei")).toString()))
        return -1;

    // Functions that act before (or instead of) opening a screen.
    int opened = 0;
    switch (function) {
    // Answers 0 whether the call was started or the user was prompted for a missing number.
    case QZ_FunctionId::CallWatch:
        startCallCurDevice();
        return 0;
    case QZ_FunctionId::OpensNothing:
        return 0;
    case QZ_FunctionId::BluetoothAccompany: {
        // Only a result of 1 goes on to the accompany screen. With no imei, for example, the
        // connection answers 0, and that 0 is returned with no screen opened.
        const int connected = connectCurDeviceByBluetooth();
        if (connected != 1)
            return connected;
        // Makes a presented accompany screen answer 1, where the other functions answer 0.
        opened = 1;
        break;
    }
    case QZ_FunctionId::Collision:
        // Counted before the guard and the factory are asked, so the event records the request,
        // not a screen that appeared.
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

// Last step for functions that open a screen. The caller chooses the success value through opened;
// with 0 passed in, a presented screen and a refusal by the guard give the same answer.
int QZLib::presentFunctionScreen(QZ_FunctionId function, const QVariantMap &device, QWidget *lastUI, int opened)
{
    const QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    // A feature whose screen is not registered answers as a watch without the function would.
    if (!screens.hasFunctionScreen(function))
        return -1;
    if (!screens.guardAllows(function, device))
        return 0;
    QZ_BaseViewController *screen = screens.createFunctionScreen(function, device);
    if (!screen)
        return -1;
    presentFlow(screen, lastUI);
    return opened;
}

// Wraps the screen in a new navigation controller and makes that the facade's current flow, the
// one the top-screen lookups read and logout dismisses. An earlier flow is replaced in mLibNavi
// without being dismissed here.
void QZLib::presentFlow(QZ_BaseViewController *screen, QWidget *lastUI)
{
    auto *navigation = new QZ_NavigationController(screen);
    mLibNavi = navigation;
    navigation->presentIn(lastUI ? lastUI : QZ_KeyWindow::window());
}

// Monitoring needs both numbers. The user's own is checked first and the first gap ends the check,
// so a device missing both raises only the prompt about the user's number.
bool QZLib::watchNumbersAllowMonitoring(const QVariantMap &device)
{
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

// Posts the text under "msg" for a listener to present, so the static check above needs no widget.
// The last argument is the same kBindWatchState value that the scanners receive as "state".
void QZLib::postProfilePrompt(const QString &message)
{
    QZ_NotificationCenter::defaultCenter()->postNotification(QStringLiteral("QZ_ScanQRCodeAddDevice_Notification"),
                                                             {{QStringLiteral("msg"), message}}, kBindWatchState);
}

// Opens the login flow, or the location map if the user is already logged in. This method and the
// router call each other, but both test mLoginSuccess: the router comes here only when it is
// false, and this method goes there only when it is true, so the calls do not loop.
void QZLib::gotoLoginWithLastUI(QWidget *lastUI)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->setMModelID(0);
    if (data->mLoginSuccess) {
        gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::LocationMap, lastUI, QVariant());
        return;
    }
    // The login flow is kept while it lives; a dismissed flow is released by the navigation
    // controller, and the next need builds a fresh one.
    if (!mLoginNav) {
        // The screen is made before the controller, so a missing login screen leaves mLoginNav
        // unset and the next call tries again.
        QZ_BaseViewController *login = QZ_ScreenFactoryTable::shared().createLoginScreen();
        if (!login) {
            qWarning("no login screen registered");
            return;
        }
        mLoginNav = new QZ_NavigationController(login);
    }
    // Repeated requests must not present the login twice, so both the top screen's own
    // "mIsShowing" and the controller's state are checked. A screen without that property reads as
    // not showing.
    QZ_BaseViewController *top = mLoginNav->topViewController();
    if (top && top->property("mIsShowing").toBool())
        return;
    if (mLoginNav->isPresented())
        return;
    mLoginNav->presentIn(lastUI ? lastUI : QZ_KeyWindow::window());
}

// Opens the scanner as the facade's current flow. The factory gets an empty device because the
// watch is yet to be added; if it makes no screen, nothing happens. The screen guard is not
// consulted here; the router asks it before calling.
void QZLib::openScanQRAddVC(QWidget *lastUI)
{
    QZ_BaseViewController *scanner =
        QZ_ScreenFactoryTable::shared().createFunctionScreen(QZ_FunctionId::ScanQRCode, QVariantMap());
    if (!scanner)
        return;
    // Set before presentFlow, so the scanner already knows its mode when it appears.
    scanner->setProperty("state", kBindWatchState);
    presentFlow(scanner, lastUI);
}

// Differs from openScanQRAddVC in two ways: it does nothing without a login, and it leaves
// mLibNavi alone. The facade's top-screen lookups therefore do not see this scanner, and
// qzSureLogout does not dismiss it.
void QZLib::qzlibOpenAddVC(QWidget *lastUI)
{
    if (!QZ_GlobalData::shareQZData()->mLoginSuccess)
        return;
    QZ_BaseViewController *scanner =
        QZ_ScreenFactoryTable::shared().createFunctionScreen(QZ_FunctionId::ScanQRCode, QVariantMap());
    if (!scanner)
        return;
    scanner->setProperty("state", kBindWatchState);
    auto *navigation = new QZ_NavigationController(scanner);
    navigation->presentIn(lastUI ? lastUI : QZ_KeyWindow::window());
}

void QZLib::startCallCurDevice()
{
    const QString mobile = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QStringLiteral("mobile")).toString();
    const QUrl tel = QZ_TelAddress::fromPhoneNumber(mobile);
    // A number that gives no valid address, an unset one included, leads to the profile prompt;
    // the "CA" event is counted only when an address is handed on for opening.
    if (tel.isValid()) {
        QZ_UrlOpener::openURL(tel);
        QZ_AnalyticsService::shared().event(QStringLiteral("CA"));
        return;
    }
    postProfilePrompt(QZ_Localizable::text("未设置手表的电话号码,无法拨打电话,是否完善资料?"));
}

// Returns 0 when there is no imei or no accompany part is installed, 1 when the watch's state is
// already non-zero, and otherwise whatever the new connection attempt answers. The event is
// counted before these checks, so failed attempts count too.
int QZLib::connectCurDeviceByBluetooth()
{
    QZ_AnalyticsService::shared().event(QStringLiteral("BS"));
    const QVariantMap device = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    const QString imei = device.value(QStringLiteral("imei")).toString();
    if (imei.isEmpty())
        return 0;
    QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed();
    if (!accompany)
        return 0;
    if (accompany->getCurBlueToothInitState(imei) != 0)
        return 1;
    return accompany->onConnectBTWithInfo(device);
}

// Flips the current watch's "beltSwh" setting. It returns 1 once the command is handed over, and 2
// when there is no imei, no network or the command is not sent.
int QZLib::modifyDropAlertSwitch()
{
    const QString imei = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QStringLiteral("imei")).toString();
    if (imei.isEmpty())
        return 2;
    // The new state is the opposite of the cached one: if "beltSwh" is on, on becomes false, the
    // recorded value is "0" and the command carries false.
    const bool on = !settingIsOn(imei, QStringLiteral("beltSwh"));
    // Recorded before sending, so mNewSetDic also holds the attempted change when the method
    // returns 2. The cached setting itself is not changed here.
    mNewSetDic_ = {{QStringLiteral("key"), QStringLiteral("beltSwh")},
                   {QStringLiteral("value"), QString::number(on ? 1 : 0)},
                   {QStringLiteral("imei"), imei}};
    // The network test comes first and short-circuits, so no command is packaged while offline.
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(false)
        || !QZ_SocketWatchDo::packageWatchDo_SetBeltSwithWithImei(on, imei))
        return 2;
    // mNetHud holds a single indicator, so an earlier one is hidden before its handle is
    // overwritten.
    hideNetHud();
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
    return 1;
}

void QZLib::openMechatVC()
{
    mChatViewManager = true;
}

// The chat screen is removed only if openMechatVC marked it open, so a second call removes
// nothing. The feature flow is forgotten in either case, without being dismissed.
void QZLib::closeMechatVCAction()
{
    if (mChatViewManager)
        QZ_CustomerServiceChat::shared()->removeChatScreen();
    mChatViewManager = false;
    mLibNavi = nullptr;
}

// Picks the widget to present over, in order of precedence: a showing login screen, then the top
// of a showing feature flow, then the key window. Remote notifications use it to find their place.
QWidget *QZLib::getTopPopViewController() const
{
    if (mLoginNav) {
        QZ_BaseViewController *top = mLoginNav->topViewController();
        if (top && top->property("mIsShowing").toBool())
            return top;
    }
    if (mLibNavi && mLibNavi->isShowing())
        return mLibNavi->topViewController();
    return QZ_KeyWindow::window();
}

// Unlike getTopPopViewController, this looks only at the feature flow and does not ask whether it
// is showing. It returns null when there is no flow or the flow is empty.
QZ_BaseViewController *QZLib::getNaviTopViewController() const
{
    if (!mLibNavi)
        return nullptr;
    const QList<QZ_BaseViewController *> screens = mLibNavi->viewControllers();
    return screens.isEmpty() ? nullptr : screens.last();
}

// Only asks; the logout itself happens in alertViewClickedButtonAtIndex, under kLogoutAlertTag.
void QZLib::qzLogout()
{
    QPointer<QZLib> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("确认退出吗?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")},
                                      [self](int index) {
                                          if (self)
                                              self->alertViewClickedButtonAtIndex(kLogoutAlertTag, index);
                                      });
}

void QZLib::alertViewClickedButtonAtIndex(int tag, int buttonIndex)
{
    // Both alerts list cancel first and confirm second, and only index 1 acts.
    if (buttonIndex != 1)
        return;
    if (tag == kLogoutAlertTag) {
        // The engine's forced logout calls qzSureLogout directly, so it skips the step that
        // forgets the saved password.
        qzSureLogout();
        // A confirmed logout also ends automatic login: the saved password goes with it.
        QZ_GlobalData::shareQZData()->forgetSavedPassword();
    } else if (tag == kNoWatchAlertTag && mLastVC) {
        openScanQRAddVC(mLastVC);
    }
}

// The order matters: features are told first, then the session fields are cleared, the socket
// closed and the flow dismissed. Listeners of "QZ_SocketLogout" therefore find a session that has
// already ended.
void QZLib::qzSureLogout()
{
    if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
        family->logoutForRX27();
    // The features forget what they kept of the account (the accompany scan among them) while the
    // cache still holds it.
    QZ_WatchCacheEvent<QZ_LoggedOut>::publish({});
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->resetLoginInfo();
    data->setMLoginSuccess(false);
    data->setMUserNameStr(QString());
    data->setMPasswordStr(QString());
    data->setMLoginTokenStr(QString());
    QZ_SocketEngine::shareQZSocket()->disconnectSocket();
    if (mLibNavi)
        mLibNavi->dismissViewController();
    QZ_NotificationCenter::defaultCenter()->postNotification(QStringLiteral("QZ_SocketLogout"));
    if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
        family->emobLogout();
}

// Restarts the connection without logging out: the session fields are not cleared here and no
// logout notice is posted. The flow is forgotten rather than dismissed, and the map is set up
// again with the keys saved at launch, before the login begins.
void QZLib::resetAndRelogin()
{
    QZ_SocketEngine::shareQZSocket()->disconnectSocket();
    mLibNavi = nullptr;
    initMap(mMapKeysDic_);
    QZ_GlobalData::shareQZData()->autoLogin();
}

void QZLib::cleanBuffer()
{
    // A partial failure is only logged; the caller gets no result.
    if (!QZ_GlobalData::shareQZData()->clearAllCache())
        qWarning("cleanBuffer: some voice files or rows were not removed");
}

void QZLib::updateHttpRequestKey(const QString &key)
{
    QZ_GlobalData::shareQZData()->setMHttpVerifyKey(key);
}

bool QZLib::hasLoginSuccess() const
{
    return QZ_GlobalData::shareQZData()->mLoginSuccess;
}

int QZLib::getLoginType() const
{
    return QZ_GlobalData::shareQZData()->mLoginType;
}

QString QZLib::getLoginUidStr() const
{
    return QZ_GlobalData::shareQZData()->mLoginUidStr;
}

// Lists the watches whose "wearName" is non-empty text, in the cache's order and with each entry
// whole.
QVariantList QZLib::getWatchList() const
{
    QVariantList watches;
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    for (const QVariant &device : devices) {
        if (QZ_WearerKey::isNonEmptyText(device.toMap().value(QStringLiteral("wearName"))))
            watches.append(device);
    }
    return watches;
}

QVariantMap QZLib::getAllWatchShortcutList() const
{
    return QZ_Preferences::standard().mapValue(QStringLiteral("shortcutData"));
}

// The first device whose "userMobile" passes the phone check wins; if none does, the text is
// empty.
QString QZLib::getUserMobileFromTrackers() const
{
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    for (const QVariant &device : devices) {
        const QString mobile = device.toMap().value(QStringLiteral("userMobile")).toString();
        if (QZ_CommonMethod::isValidatePhoneNum(mobile))
            return mobile;
    }
    return {};
}

// Gathers the state shown beside each shortcut. An empty imei gives an empty map; otherwise all
// eight keys are present, with values that are switches, counts or state numbers depending on the
// function.
QVariantMap QZLib::getOneTrackerSetInfo(const QString &imei) const
{
    if (imei.isEmpty())
        return {};
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariantMap device = data->getOneDeviceInfoByImei(imei);
    const QString wearId = QZ_WearerKey::keyOf(device.value(QStringLiteral("wearID")));

    // Belt has three states: 0 with the switch off, 2 with "beltSwh" on but "beltStatus" off, and
    // 3 with both on. The status is not read while the switch is off.
    int belt = 0;
    if (settingIsOn(imei, QStringLiteral("beltSwh")))
        belt = settingIsOn(imei, QStringLiteral("beltStatus")) ? 3 : 2;
    // The preference name joins the wearer's key and the login's uid, so the marks are kept per
    // wearer and per account.
    const QVariantList marks = QZ_Preferences::standard()
                                   .value(QStringLiteral("arrivalMarkState") + wearId + data->mLoginUidStr)
                                   .toList();
    // These parts are optional; an absent one reports 0 or false below instead of dropping its
    // key.
    QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed();
    QZ_HomeSchoolReminders *homeSchool = QZ_HomeSchoolReminders::installed();
    QZ_VoiceMessages *voice = QZ_VoiceMessages::installed();
    // Keyed by function id as decimal text.
    const auto key = [](QZ_FunctionId function) { return QString::number(qToUnderlying(function)); };
    using F = QZ_FunctionId;
    return {
        {key(F::BluetoothAccompany), accompany ? accompany->getCurBlueToothInitState(imei) : 0},
        {key(F::Collision), settingIsOn(imei, QStringLiteral("cillSwh"))},
        {key(F::Belt), belt},
        {key(F::AreaAlarm), data->getCurDeviceAlertSwithWithImei(imei)},
        {key(F::HomeSchool), homeSchool ? homeSchool->getDeviceHSMinderSwh(imei) : false},
        {key(F::ArrivalMarks), !marks.isEmpty()},
        {key(F::VoiceChat), voice ? voice->getUnreadMsgCount(imei, wearId) : 0},
        {key(F::Settings), data->getOneDeviceWishesNum(imei)},
    };
}

QList<int> QZLib::getOneDeviceFunctionIds(const QString &imei) const
{
    // A configured list takes precedence and is returned as it stands, without checking it against
    // this watch's model.
    const QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    if (!config->mMainFunctionIDs.isEmpty())
        return config->mMainFunctionIDs;
    // The shortcut list leaves out what the model lacks, Bluetooth accompany included (which the
    // router itself does not refuse).
    QList<QZ_FunctionId> ids;
    // The result follows the shortcut order, not the order of the function numbers.
    for (QZ_FunctionId function : QZ_SystemConfig::shortcutFunctionOrder()) {
        const bool offered = function == QZ_FunctionId::BluetoothAccompany
                                 ? config->watchHasBluetoothAccompanyFunction(imei)
                                 : config->watchCanOpenFunction(function, imei);
        if (offered)
            ids << function;
    }
    return qzFunctionNumbers(ids);
}
