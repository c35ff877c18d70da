#include "QZLib.h"

#include "QZ_AppRootHandover.h"
#include "QZ_CorePorts.h"
#include "QZ_CustomerHookPort.h"
#include "QZ_CustomerServiceChat.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_JsonNumber.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_SessionNotices.h"
#include "QZ_ProtocolSetup.h"
#include "QZ_RemoteNotifications.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SecondFamily.h"
#include "QZ_SharedInstance.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketLogin.h"
#include "QZ_SocketPlaceRequests.h"
#include "QZ_SocketWearerMembers.h"
#include "QZ_SureLogout.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_WatchCacheEvents.h"

#include <QDebug>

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
    mHostLogin = std::make_unique<QZ_HostLogin>(mRouter, [this] { qzSureLogout(); });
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
    // The router closes its flows as it goes, last, which may deliver replies: none reaches a
    // facade half destroyed (its parts unsubscribe as they go).
    QZ_ReplyRouter::shared().unsubscribe(this);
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

bool QZLib::applicationLaunchFromApns(const QVariantMap &launchOptions)
{
    const QVariant payload = launchOptions.value(QStringLiteral("remoteNotification"));
    if (payload.typeId() != QMetaType::QVariantMap)
        return false;
    qzlibHandleApns(payload.toMap());
    return true;
}

void QZLib::qzlibHandleApns(const QVariantMap &payload)
{
    QZ_RemoteNotifications::handlePayload(payload, getTopPopViewController());
}

void QZLib::hearSocketReplies()
{
    QZ_ReplyRouter &router = QZ_ReplyRouter::shared();
    router.subscribe(this, QZ_SocketWearerMembers::kMembersChangedPushWord, [this](const QZ_ReplyEvent &reply) {
        // Taken off a watch (action 1) and no watch left: the facade's screens have nothing to show.
        QZ_NavigationController *flow = mRouter.featureNavigation();
        if (QZ_JsonNumber::integerOf(reply.para().value(QStringLiteral("action"))) == 1
            && QZ_GlobalData::shareQZData()->mCurDeviceInfo().isEmpty() && flow && flow->isShowing())
            flow->dismissViewController();
    });
    router.subscribe(this, QZ_SocketLogin::kLoginReplyWord, [](const QZ_ReplyEvent &) {
        // The second family's devices come with every good login of the home edition.
        QZ_SecondFamily *family = QZ_SecondFamily::installed();
        if (!QZ_SystemConfig::shareSystemConfig()->isOverseaType() && QZ_GlobalData::shareQZData()->mLoginSuccess && family)
            family->loadRX27Array();
    });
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
    } else if (tag == kNoWatchAlertTag) {
        mRouter.addWatchOfferAnswered(buttonIndex);
    }
}

void QZLib::qzSureLogout()
{
    if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
        family->logoutForRX27();
    // The features forget what they kept of the account (the accompany scan among them) while the
    // cache still holds it.
    QZ_AppEvent<QZ_LoggedOut>::publish({});
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->resetLoginInfo();
    data->setMLoginSuccess(false);
    data->setMUserNameStr(QString());
    data->setMPasswordStr(QString());
    data->setMLoginTokenStr(QString());
    QZ_SocketEngine::shareQZSocket()->disconnectSocket();
    mRouter.dismissFeatureFlow();
    QZ_SessionNotices::publish(QZ_LogoutDone{});
    if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
        family->emobLogout();
}

void QZLib::resetAndRelogin()
{
    QZ_SocketEngine::shareQZSocket()->disconnectSocket();
    mRouter.forgetFeatureFlow();
    initMap(mMapKeysDic_);
    QZ_GlobalData::shareQZData()->autoLogin();
}

void QZLib::cleanBuffer()
{
    if (!QZ_GlobalData::shareQZData()->clearAllCache())
        qWarning("cleanBuffer: some voice files or rows were not removed");
}

void QZLib::updateHttpRequestKey(const QString &key)
{
    QZ_GlobalData::shareQZData()->setMHttpVerifyKey(key);
}
