#include "QZLib.h"

#include "QZ_AlertEnigne.h"
#include "QZ_AnalyticsService.h"
#include "QZ_AppRootHandover.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_CorePorts.h"
#include "QZ_CustomerHookPort.h"
#include "QZ_CustomerServiceChat.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_LocalNotificationSchedule.h"
#include "QZ_Localizable.h"
#include "QZ_MapServices.h"
#include "QZ_NavigationController.h"
#include "QZ_NotificationCenter.h"
#include "QZ_ProtocolSetup.h"
#include "QZ_PushService.h"
#include "QZ_ReplyRouter.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamily.h"
#include "QZ_ShareService.h"
#include "QZ_SharedInstance.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPlaceRequests.h"
#include "QZ_SureLogout.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_UrlOpener.h"
#include "QZ_WearerKey.h"

#include <QDebug>
#include <QUrl>

namespace {
// Kept at exit: the facade dismisses its screens as it goes, which needs the application object;
// main() destroys it before that goes.
using SharedLib = QZ_SharedInstance<QZLib, QZ_AtExit::Keep>;

// The engine's forced logout is the facade's.
class FacadeLogout : public QZ_SureLogout {
public:
    void qzSureLogout() override { QZLib::shareQZ()->qzSureLogout(); }
};

// The second family's call screens are presented from the selected tab while the tab bar is on
// screen, else from the facade's own flow.
class SecondFamilyRoot : public QZ_AppRootHandover {
public:
    void tabbarWillAppear(QWidget *selectedController) override
    {
        if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
            family->setAppRootController(selectedController);
    }
    void tabbarWillDisappear() override
    {
        if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
            family->setAppRootController(QZLib::shareQZ()->getLibNavi());
    }
};

// A value of the key dictionary counts only when it is a non-empty text.
QString keyValue(const QVariantMap &keys, const QString &name)
{
    const QVariant value = keys.value(name);
    return QZ_WearerKey::isNonEmptyText(value) ? value.toString() : QString();
}

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}
} // namespace

QZLib *QZLib::shareQZ()
{
    return SharedLib::get([] { return new QZLib; });
}

bool QZLib::isCreated()
{
    return SharedLib::exists();
}

void QZLib::destoryLib()
{
    QZ_SocketEngine::destoryShareSocket();
    QZ_GlobalData::destoryData();
    SharedLib::destroy();
}

QZLib::QZLib()
{
    QZ_CorePorts::install();
    hearSocketReplies();
    setQZ_SystemConfig();
    QZ_ProtocolSetup::install(QZ_SocketEngine::shareQZSocket()->commandTable());
    QZ_SocketPlaceRequests::install();
    QZ_CustomerHookPort::install();
    static FacadeLogout logout;
    QZ_SureLogout::install(&logout);
    static SecondFamilyRoot familyRoot;
    QZ_AppRootHandover::install(&familyRoot);
    QZ_Timing::singleShot(kAutoLoginDelayMsecs, this, [this] { autoLogin(); });
}

QZLib::~QZLib()
{
    // The hooks call the facade: once it goes, a tab bar closing after it must not build another.
    QZ_AppRootHandover::install(nullptr);
    QZ_SureLogout::install(nullptr);
    // Dismissing the screens below may deliver replies: none reaches a facade half destroyed.
    QZ_ReplyRouter::shared().unsubscribe(this);
    if (mLibNavi && mLibNavi->isPresented())
        mLibNavi->dismissViewController();
    if (mLoginNav && mLoginNav->isPresented())
        mLoginNav->dismissViewController();
    delete mLoginNav.data();
}

void QZLib::autoLogin()
{
    QZ_GlobalData::shareQZData()->autoLogin();
}

void QZLib::setQZ_SystemConfig()
{
    QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    config->setVersionType(QZ_SystemConfig::kEditionMain);
    const int edition = config->getVersionType();
    const QString key = QZ_DeploymentConfig::shared().customerServiceKey();
    if ((edition != QZ_SystemConfig::kEditionMain && edition != QZ_SystemConfig::kEditionCustomer5) || key.isEmpty())
        return;
    QPointer<QZLib> self(this);
    QZ_CustomerServiceChat::shared()->startWithAppKey(key, [self](const QString &clientId, const QString &error) {
        // An error or no client id leaves the chat offline; nothing is shown.
        if (!self || !error.isEmpty() || clientId.isEmpty())
            return;
        QZ_CustomerServiceChat::shared()->setClientOnline([self] {
            if (self)
                self->onCustomerServiceMessage();
        });
    });
}

void QZLib::onCustomerServiceMessage()
{
    QZ_Notifier::instance().vibrate();
}

void QZLib::qzlibDidFinishLaunchingWithApplicationWithOptionsWithAllApiKey(const QVariantMap &launchOptions,
                                                                           const QVariantMap &keys)
{
    mMapKeysDic_ = keys;
    initMap(keys);
    QZ_SystemConfig::shareSystemConfig()->setOtherSDKAppKey(keys);
    umSocialInit();
    umMobClickInit();
    applicationLaunch_ForUMessage(launchOptions);
    applicationLaunchFromApns(launchOptions);
}

bool QZLib::initMap(const QVariantMap &keys)
{
    QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    QZ_MapServices &maps = QZ_MapServices::shared();
    maps.reset();
    const QString bundle = QZ_DeploymentConfig::shared().bundleIdentifier();
    const QString name = QStringLiteral("qzlibDidFinishLaunchingWithOptions");
    if (config->getSavedMapType() == QZ_SystemConfig::kMapTypeGoogle) {
        config->setMapType(QZ_SystemConfig::kMapTypeGoogle);
        const QString mapsKey = keyValue(keys, QStringLiteral("googleMap"));
        const QString webKey = keyValue(keys, QStringLiteral("googleWeb"));
        if (!mapsKey.isEmpty())
            config->setMapsKey(mapsKey);
        if (!webKey.isEmpty())
            config->setGoogleMapWebKey(webKey);
        // A missing key leaves the application running without maps; the log names the key.
        if (config->mapsKey().isEmpty()) {
            maps.disableMaps(name + QStringLiteral(": Configure GoogleMap APIKey by defined QZ_GoogleMapApiKey in "
                                                   "withAllApiKey:(NSDictionary*)aKeysDic for your bundle `%1`")
                                        .arg(bundle));
            return false;
        }
        if (config->googleMapWebKey().isEmpty()) {
            maps.disableMaps(name + QStringLiteral(": Configure GoogleWeb APIKey by defined QZ_GoogleMapWebKey in "
                                                   "withAllApiKey:(NSDictionary*)aKeysDic for your bundle `%1`")
                                        .arg(bundle));
            return false;
        }
        maps.provideGoogleMapsApiKey(config->mapsKey());
        return true;
    }
    config->setMapType(QZ_SystemConfig::kMapTypeAMap);
    const QString mapsKey = keyValue(keys, QStringLiteral("amap"));
    if (!mapsKey.isEmpty())
        config->setMapsKey(mapsKey);
    if (config->mapsKey().isEmpty()) {
        maps.disableMaps(name + QStringLiteral(": Configure Amap APIKey by defined QZ_AmapApiKey in "
                                               "withAllApiKey:(NSDictionary*)aKeysDic for your bundle `%1`")
                                    .arg(bundle));
        return false;
    }
    maps.setAMapApiKey(config->mapsKey());
    maps.setAMapSearchApiKey(config->mapsKey());
    return true;
}

void QZLib::umSocialInit()
{
    const QString appKey = QZ_SystemConfig::shareSystemConfig()->getUmengAppKey();
    if (appKey.isEmpty())
        return;
    const QVariantMap keys = QZ_SystemConfig::shareSystemConfig()->getOtherSDKAppKey();
    QZ_ShareService *share = QZ_ShareService::shared();
    share->setAppKey(appKey);
    const QString callback = keyValue(keys, QStringLiteral("um_callback"));
    const QString wxId = keyValue(keys, QStringLiteral("um_wxAppId"));
    const QString wxSecret = keyValue(keys, QStringLiteral("um_wxAppSecrect"));
    if (!wxId.isEmpty() && !wxSecret.isEmpty())
        share->setWXAppIdWithSecretWithUrl(wxId, wxSecret, callback);
    const QString qqId = keyValue(keys, QStringLiteral("um_qqAppId"));
    const QString qqKey = keyValue(keys, QStringLiteral("um_qqAppKey"));
    if (!qqId.isEmpty() && !qqKey.isEmpty())
        share->setQQWithAppIdWithAppKeyWithUrl(qqId, qqKey, callback);
    const QString sina = keyValue(keys, QStringLiteral("um_sinaCallback"));
    share->openNewSinaSSOWithRedirectURL(sina.isEmpty() ? QZ_ShareService::standardSinaCallback() : sina);
    share->setSupportWebView(true);
}

void QZLib::umMobClickInit()
{
    const QString appKey = QZ_SystemConfig::shareSystemConfig()->getUmengAppKey();
    if (appKey.isEmpty())
        return;
    const QVariantMap keys = QZ_SystemConfig::shareSystemConfig()->getOtherSDKAppKey();
    QZ_AnalyticsService &analytics = QZ_AnalyticsService::shared();
    analytics.setCrashReportEnabled(true);
    analytics.startWithAppKey(appKey, 0, keyValue(keys, QStringLiteral("um_mobChannelId")));
    analytics.updateOnlineConfig();
    analytics.checkUpdate();
}

void QZLib::applicationLaunch_ForUMessage(const QVariantMap &launchOptions)
{
    const QString appKey = QZ_SystemConfig::shareSystemConfig()->getUmengAppKey();
    if (appKey.isEmpty())
        return;
    QZ_PushService *push = QZ_PushService::shared();
    push->startWithAppKey(appKey, launchOptions);
    QZ_PushService::Action accept{QStringLiteral("action1_identifier"), QStringLiteral("Accept"), true, false, false};
    QZ_PushService::Action reject{QStringLiteral("action2_identifier"), QStringLiteral("Reject"), false, true, true};
    push->registerForRemoteNotifications(7, QStringLiteral("category1"), {accept, reject});
    push->setLogEnabled(true);
}

bool QZLib::applicationLaunchFromApns(const QVariantMap &launchOptions)
{
    const QVariant payload = launchOptions.value(QStringLiteral("remoteNotification"));
    if (payload.typeId() != QMetaType::QVariantMap)
        return false;
    qzlibHandleApns(payload.toMap());
    return true;
}

void QZLib::qzlibEnterBackground()
{
    // A desktop process keeps running in the background; nothing needs to be asked for.
    if (QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed())
        accompany->hangUpDistanceScan();
}

void QZLib::qzlibDidBecomeActive()
{
    QZ_LocalNotificationSchedule::instance().setApplicationIconBadgeNumber(0);
    renumberLocalNotifications();
    QZ_AlertEnigne::shareQZAlert()->stopAlarm();
    if (QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed())
        accompany->activateDistanceScan();
}

void QZLib::applicationDidReceiveLocalNotification(const QZ_LocalNotification *notification)
{
    if (!notification)
        return;
    QZ_LocalNotificationSchedule::instance().setApplicationIconBadgeNumber(0);
    renumberLocalNotifications();
}

void QZLib::renumberLocalNotifications()
{
    QZ_LocalNotificationSchedule &schedule = QZ_LocalNotificationSchedule::instance();
    QList<QZ_LocalNotification> scheduled = schedule.scheduledLocalNotifications();
    for (int i = 0; i < scheduled.size(); ++i)
        scheduled[i].badgeNumber = i + 1;
    schedule.cancelAllLocalNotifications();
    for (const QZ_LocalNotification &notification : std::as_const(scheduled))
        schedule.scheduleLocalNotification(notification);
}

void QZLib::qzlibHandleApns(const QVariantMap &payload)
{
    const QVariant alert = payload.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert"));
    if (QZ_WearerKey::isNonEmptyText(alert))
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), alert.toString(),
                                          {QZ_Localizable::text("确定")});

    const QVariant key1 = payload.value(QStringLiteral("key1"));
    const QVariant key2 = payload.value(QStringLiteral("key2"));
    if (!QZ_WearerKey::isNonEmptyText(key1) || !QZ_WearerKey::isNonEmptyText(key2))
        return;
    const QString action = key1.toString();
    const QString target = key2.toString();

    if (action == QLatin1String("go_url")) {
        // Only web addresses leave the application; any other scheme in a payload is ignored.
        const QUrl url(target, QUrl::StrictMode);
        if (isWebAddress(url))
            QZ_UrlOpener::openURL(url);
        else
            qWarning().noquote() << "push payload: not a web address, not opened:" << target;
        return;
    }
    if (action != QLatin1String("go_custom"))
        return;

    if (target.startsWith(QLatin1String("http"))) {
        const QUrl url(target, QUrl::StrictMode);
        if (!isWebAddress(url)) {
            qWarning().noquote() << "push payload: not a web address, not opened:" << target;
            return;
        }
        QZ_BaseViewController *page =
            QZ_ScreenFactoryTable::shared().createWebPage(url.toString(), QZ_Localizable::text("露维塔"));
        if (!page) {
            qWarning().noquote() << "push payload: no web page screen registered for" << target;
            return;
        }
        auto *navigation = new QZ_NavigationController(page);
        navigation->presentIn(getTopPopViewController());
    } else if (target.startsWith(QLatin1String("RX27Auth")) || target.startsWith(QLatin1String("RX27Delete"))
               || target.startsWith(QLatin1String("RX27Approval"))) {
        const QStringList parts = target.split(QLatin1Char(':'));
        if (parts.size() < 2 || parts.at(1).isEmpty())
            return;
        // An approval keeps its own key: the screens of an approved device stay open.
        const QString key = target.startsWith(QLatin1String("RX27Auth"))       ? QStringLiteral("RX27Auth")
                            : target.startsWith(QLatin1String("RX27Approval")) ? QStringLiteral("RX27Approval")
                                                                               : QStringLiteral("RX27Delete");
        QZ_NotificationCenter::defaultCenter()->postNotification(
            QStringLiteral("RX27APNSAction"), {{QStringLiteral("key"), key}, {QStringLiteral("value"), parts.at(1)}});
        if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
            family->loadRX27Array();
    } else if (target.startsWith(QLatin1String("RX27Video"))) {
        if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
            family->reLoginEmob();
    }
}

QString QZLib::deviceTokenText(const QByteArray &token)
{
    return QString::fromLatin1(token.toHex());
}

void QZLib::onDeviceTokenReceived(const QByteArray &token)
{
    transDeviceToken(deviceTokenText(token));
    QZ_PushService::shared()->registerDeviceToken(token);
    QZ_CustomerServiceChat::shared()->registerDeviceToken(token);
}

void QZLib::transDeviceToken(const QString &token)
{
    QZ_GlobalData::shareQZData()->setMDeviceTokenStr(token);
}
