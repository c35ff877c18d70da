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
#include "QZ_WearerKey.h"

namespace {
bool settingIsOn(const QString &imei, const QString &name)
{
    return QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(imei, name).value(QStringLiteral("value")).toBool();
}
} // namespace

int QZLib::gotoModelFunctionWithLastUIWithDeviceInfo(int functionId, QWidget *lastUI, const QVariant &deviceInfo)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    const QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    data->setMModelID(functionId);
    data->checkCurHandleDeviceInfo(deviceInfo);

    if (!data->mLoginSuccess) {
        gotoLoginWithLastUI(lastUI);
        return 0;
    }
    if (functionId == kFunctionQRScan) {
        if (!screens.hasFunctionScreen(kFunctionQRScan))
            return -1;
        openScanQRAddVC(lastUI);
        return 0;
    }
    if (functionId == 29) {
        openMechatVC();
        QZ_BaseViewController *caller = qobject_cast<QZ_BaseViewController *>(lastUI);
        QZ_CustomerServiceChat::shared()->showChatScreen(caller ? caller->navigationController() : nullptr);
        return 0;
    }
    if (functionId == 27) {
        QZ_BaseViewController *screen = screens.createFunctionScreen(27, data->mCurDeviceInfo());
        if (!screen)
            return -1;
        presentFlow(screen, lastUI);
        return 0;
    }
    if (!data->hasConnectDevice()) {
        mLastVC = lastUI;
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

    const QVariantMap device = data->mCurDeviceInfo();
    const QString imei = device.value(QStringLiteral("imei")).toString();
    int screenId = functionId;
    int result = 0;
    switch (functionId) {
    case 3:
        startCallCurDevice();
        return 0;
    case 16:
        return 0;
    case 4:
        if (device.value(QStringLiteral("userMobile")).toString().isEmpty()) {
            postProfilePrompt(QZ_Localizable::text("未设置自己的电话号码,无法启动监听,是否完善资料?"));
            return 0;
        }
        if (device.value(QStringLiteral("mobile")).toString().isEmpty()) {
            postProfilePrompt(QZ_Localizable::text("未设置手表的电话号码,无法启动监听,是否完善资料?"));
            return 0;
        }
        break;
    case 5: {
        const int connected = connectCurDeviceByBluetooth();
        if (connected != 1)
            return connected;
        result = 1;
        break;
    }
    case 7:
        if (!config->watchHasGameFunction(imei))
            return -1;
        break;
    case 8:
        if (!config->watchHasVoiceChatFunction(imei))
            return -1;
        break;
    case 9:
        QZ_AnalyticsService::shared().event(QStringLiteral("CS"));
        break;
    case 10:
        QZ_AnalyticsService::shared().event(QStringLiteral("FS"));
        break;
    case 11:
    case 12:
        if (!config->watchHasArrivalMarkFunction(imei))
            return -1;
        break;
    case 2: case 6: case 13: case 14: case 15: case 17: case 19: case 20: case 28: case 30: case 31: case 32:
        break;
    default:
        screenId = kFunctionLocation;
        break;
    }
    // A feature whose screen is not registered answers as a watch without the function would.
    QZ_BaseViewController *screen = screens.createFunctionScreen(screenId, device);
    if (!screen)
        return -1;
    presentFlow(screen, lastUI);
    return result;
}

void QZLib::presentFlow(QZ_BaseViewController *screen, QWidget *lastUI)
{
    auto *navigation = new QZ_NavigationController(screen);
    mLibNavi = navigation;
    navigation->presentIn(lastUI ? lastUI : QZ_KeyWindow::window());
}

void QZLib::postProfilePrompt(const QString &message)
{
    QZ_NotificationCenter::defaultCenter()->postNotification(QStringLiteral("QZ_ScanQRCodeAddDevice_Notification"),
                                                             {{QStringLiteral("msg"), message}}, kBindWatchState);
}

void QZLib::gotoLoginWithLastUI(QWidget *lastUI)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->setMModelID(0);
    if (data->mLoginSuccess) {
        gotoModelFunctionWithLastUIWithDeviceInfo(kFunctionLocation, lastUI, QVariant());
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
    QZ_BaseViewController *top = mLoginNav->topViewController();
    if (top && top->property("mIsShowing").toBool())
        return;
    if (mLoginNav->isPresented())
        return;
    mLoginNav->presentIn(lastUI ? lastUI : QZ_KeyWindow::window());
}

void QZLib::openScanQRAddVC(QWidget *lastUI)
{
    QZ_BaseViewController *scanner =
        QZ_ScreenFactoryTable::shared().createFunctionScreen(kFunctionQRScan, QVariantMap());
    if (!scanner)
        return;
    scanner->setProperty("state", kBindWatchState);
    presentFlow(scanner, lastUI);
}

void QZLib::qzlibOpenAddVC(QWidget *lastUI)
{
    if (!QZ_GlobalData::shareQZData()->mLoginSuccess)
        return;
    QZ_BaseViewController *scanner =
        QZ_ScreenFactoryTable::shared().createFunctionScreen(kFunctionQRScan, QVariantMap());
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
    if (tel.isValid()) {
        QZ_UrlOpener::openURL(tel);
        QZ_AnalyticsService::shared().event(QStringLiteral("CA"));
        return;
    }
    postProfilePrompt(QZ_Localizable::text("未设置手表的电话号码,无法拨打电话,是否完善资料?"));
}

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

int QZLib::modifyDropAlertSwitch()
{
    const QString imei = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QStringLiteral("imei")).toString();
    if (imei.isEmpty())
        return 2;
    const bool on = !settingIsOn(imei, QStringLiteral("beltSwh"));
    mNewSetDic_ = {{QStringLiteral("key"), QStringLiteral("beltSwh")},
                   {QStringLiteral("value"), QString::number(on ? 1 : 0)},
                   {QStringLiteral("imei"), imei}};
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(false)
        || !QZ_SocketWatchDo::packageWatchDo_SetBeltSwithWithImei(on, imei))
        return 2;
    hideNetHud();
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
    return 1;
}

void QZLib::openMechatVC()
{
    mChatViewManager = true;
}

void QZLib::closeMechatVCAction()
{
    if (mChatViewManager)
        QZ_CustomerServiceChat::shared()->removeChatScreen();
    mChatViewManager = false;
    mLibNavi = nullptr;
}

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

QZ_BaseViewController *QZLib::getNaviTopViewController() const
{
    if (!mLibNavi)
        return nullptr;
    const QList<QZ_BaseViewController *> screens = mLibNavi->viewControllers();
    return screens.isEmpty() ? nullptr : screens.last();
}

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
    if (buttonIndex != 1)
        return;
    if (tag == kLogoutAlertTag) {
        qzSureLogout();
        // A confirmed logout also ends automatic login: the saved password goes with it.
        QZ_GlobalData::shareQZData()->forgetSavedPassword();
    } else if (tag == kNoWatchAlertTag && mLastVC) {
        openScanQRAddVC(mLastVC);
    }
}

void QZLib::qzSureLogout()
{
    if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
        family->logoutForRX27();
    if (QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed())
        accompany->resetScanData();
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

void QZLib::resetAndRelogin()
{
    QZ_SocketEngine::shareQZSocket()->disconnectSocket();
    mLibNavi = nullptr;
    initMap(mMapKeysDic_);
    QZ_GlobalData::shareQZData()->autoLogin();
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

QVariantMap QZLib::getOneTrackerSetInfo(const QString &imei) const
{
    if (imei.isEmpty())
        return {};
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariantMap device = data->getOneDeviceInfoByImei(imei);
    const QString wearId = QZ_WearerKey::keyOf(device.value(QStringLiteral("wearID")));

    int belt = 0;
    if (settingIsOn(imei, QStringLiteral("beltSwh")))
        belt = settingIsOn(imei, QStringLiteral("beltStatus")) ? 3 : 2;
    const QVariantList marks = QZ_Preferences::standard()
                                   .value(QStringLiteral("arrivalMarkState") + wearId + data->mLoginUidStr)
                                   .toList();
    QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed();
    QZ_HomeSchoolReminders *homeSchool = QZ_HomeSchoolReminders::installed();
    QZ_VoiceMessages *voice = QZ_VoiceMessages::installed();
    return {
        {QStringLiteral("5"), accompany ? accompany->getCurBlueToothInitState(imei) : 0},
        {QStringLiteral("9"), settingIsOn(imei, QStringLiteral("cillSwh"))},
        {QStringLiteral("10"), belt},
        {QStringLiteral("13"), data->getCurDeviceAlertSwithWithImei(imei)},
        {QStringLiteral("12"), homeSchool ? homeSchool->getDeviceHSMinderSwh(imei) : false},
        {QStringLiteral("11"), !marks.isEmpty()},
        {QStringLiteral("8"), voice ? voice->getUnreadMsgCount(imei, wearId) : 0},
        {QStringLiteral("15"), data->getOneDeviceWishesNum(imei)},
    };
}

QList<int> QZLib::getOneDeviceFunctionIds(const QString &imei) const
{
    const QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    if (!config->mMainFunctionIDs.isEmpty())
        return config->mMainFunctionIDs;
    QList<int> ids{2, 3, 4};
    if (config->watchHasBluetoothAccompanyFunction(imei))
        ids << 5;
    ids << 6;
    if (config->watchHasVoiceChatFunction(imei))
        ids << 8;
    ids << 13;
    if (config->watchHasArrivalMarkFunction(imei))
        ids << 12;
    if (config->watchHasGameFunction(imei))
        ids << 7;
    if (config->watchHasArrivalMarkFunction(imei))
        ids << 11;
    ids << 9 << 10 << 14 << 15;
    return ids;
}
