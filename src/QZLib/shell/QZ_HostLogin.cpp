/*
 * Logs a host application's user in, registers the account if the server doesn't know it, and
 * opens the map for that user. The entry method stores the parent widget, the delegate and the
 * credentials, then sends the login; its reply returns through QZ_ReplyRouter to handleLoginReply,
 * which opens the map, registers or reports the failure. A successful registration sends the login
 * again, so the map is still reached through handleLoginReply. The bind reply has its own path:
 * handleWatchBound waits, then afterAddDevice opens the map and may prompt for the profile.
 */
#include "QZ_HostLogin.h"

#include "QZ_BaseViewController.h"
#include "QZ_FunctionRouter.h"
#include "QZ_GlobalData.h"
#include "QZ_HttpEngine.h"
#include "QZ_JsonNumber.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_SessionNotices.h"
#include "QZ_Notifier.h"
#include "QZ_Reachability.h"
#include "QZ_ReplyRouter.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketLogin.h"
#include "QZ_SocketWearer.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_WearerKey.h"

#include <QJsonObject>

namespace {
// Serves as the client key, the login argument and the prefix of the account name: "abc" logs in
// as "nimbrose_abc".
const QString kBrandWord = QStringLiteral("nimbrose");
constexpr qint64 kAfterAddDeviceDelayMsecs = 1000;
constexpr qint64 kProfilePromptDelayMsecs = 2000;
constexpr int kSdkNameMinLength = 2;
constexpr int kSdkNameMaxLength = 20;
constexpr int kSdkPasswordMaxLength = 20;
} // namespace

QZ_HostLogin::QZ_HostLogin(QZ_FunctionRouter &router, std::function<void()> logout)
    : mRouter(router), mLogout(std::move(logout))
{
    QZ_ReplyRouter &replies = QZ_ReplyRouter::shared();
    replies.subscribe(this, QZ_SocketLogin::kLoginReplyWord, [this](const QZ_ReplyEvent &reply) { handleLoginReply(reply); });
    replies.subscribe(this, QZ_SocketWearer::kBindWord, [this](const QZ_ReplyEvent &reply) { handleWatchBound(reply.succeeded()); });
}

QZ_HostLogin::~QZ_HostLogin()
{
    // The handlers capture this, so they must be gone before the object is.
    QZ_ReplyRouter::shared().unsubscribe(this);
}

void QZ_HostLogin::handleLoginReply(const QZ_ReplyEvent &reply)
{
    if (!QZ_SystemConfig::shareSystemConfig()->isSDkVersion())
        return;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->hideLoginHud();
    if (mSdkBusy) {
        QZ_Notifier::instance().hideBusy(mSdkBusy);
        mSdkBusy = 0;
    }
    // The outcome is read from the shared session, not from the reply, so mLoginSuccess must be up
    // to date before this handler runs.
    if (data->mLoginSuccess) {
        if (mSdkLoginParentVC)
            mRouter.gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::LocationMap, mSdkLoginParentVC, QVariant());
    } else if (reply.status() == QLatin1String(QZ_SocketLogin::kNoSuchAccountStatus)) {
        httpCall_registerForSDK();
    } else {
        // Failures other than an unknown account reach the host as code 5 with the reply's
        // message.
        reportSdkResult(5, reply.para().value(QZ_SocketKeys::kMsg).toString());
    }
}

void QZ_HostLogin::handleWatchBound(bool bound)
{
    // A host application's first bound watch opens the map a moment later.
    if (QZ_SystemConfig::shareSystemConfig()->isSDkVersion() && bound && QZ_GlobalData::shareQZData()->getTotalDeviceArray().size() == 1)
        QZ_Timing::singleShot(kAfterAddDeviceDelayMsecs, this, [this] { afterAddDevice(); });
}

void QZ_HostLogin::reportSdkResult(int code, const QString &message)
{
    if (mSdkOutDelegate)
        mSdkOutDelegate(code, message);
}

void QZ_HostLogin::qzlibSdkLoginWithPasswordWithEmailWithParentVCWithResultDelegate(const QString &loginName,
                                                                                   const QString &password,
                                                                                   const QString &email, QWidget *parentVC,
                                                                                   SdkResultDelegate delegate)
{
    if (!parentVC)
        return;
    QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    config->setNimbroseKey(kBrandWord);
    mSdkLoginParentVC = parentVC;
    // Stored before the checks, since a refused name is reported through the delegate saved here.
    mSdkOutDelegate = std::move(delegate);
    mSdkLoginemail = email;
    config->setIsSdkVersion(true);

    // The message names 2-20 characters, so both ends of that range are checked.
    const bool nameOk = loginName.size() >= kSdkNameMinLength && loginName.size() <= kSdkNameMaxLength
                        && !loginName.contains(QLatin1Char('&'));
    // Lengths 2 and 20 pass, 1 and 21 fail; "&" in the name or a password over 20 characters gets
    // the same message.
    if (!nameOk || password.size() > kSdkPasswordMaxLength) {
        const QString message = QZ_Localizable::text("用户名为2-20个字符,字母区分大小写,请重新输入");
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), message, {QZ_Localizable::text("确定")});
        reportSdkResult(0, message);
        return;
    }

    mSdkLoginId_ = QStringLiteral("%1_%2").arg(kBrandWord, loginName);
    mSdkPassword_ = QZ_HttpEngine::QZ_MD5(mSdkLoginId_);
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->setMLoginType(5);

    // The same account goes straight to the map without a new login. Another account is logged out
    // first through the function given to the constructor, which must not be empty because calling
    // an empty std::function throws.
    if (data->mLoginSuccess) {
        if (data->mUserNameStr == mSdkLoginId_ && data->mPasswordStr == mSdkPassword_) {
            mRouter.gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::LocationMap, parentVC, QVariant());
            return;
        }
        mLogout();
    } else {
        data->resetLoginInfo();
    }
    // Set after the logout or reset, so neither can overwrite the new credentials.
    data->setMUserNameStr(mSdkLoginId_);
    data->setMPasswordStr(mSdkPassword_);
    data->socketCall_login(kBrandWord);
}

void QZ_HostLogin::httpCall_registerForSDK()
{
    if (!QZ_Reachability::shared()->isReachable()) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"),
                                          QZ_Localizable::text("网络连接不可用,请检查设置"),
                                          {QZ_Localizable::text("确定")});
        return;
    }
    if (mSdkBusy)
        QZ_Notifier::instance().hideBusy(mSdkBusy);
    mSdkBusy = QZ_Notifier::instance().showBusy(QString(), QZ_RegistrationPost::kTimeoutMsecs);

    const QString clientId = QZ_SystemConfig::shareSystemConfig()->getNimbroseKey();
    // With key "nimbrose" and name "abc" the fallback starts "nimbrose_nimbrose_abc@", as the
    // login id already carries the prefix.
    const QString email = !mSdkLoginemail.isEmpty()
                              ? mSdkLoginemail
                              : QStringLiteral("%1_%2@%3").arg(clientId, mSdkLoginId_, QZ_RegistrationPost::makerMailDomain());
    // Deleting the earlier post also drops its connection, so a late result can't be taken for the
    // new one's.
    delete mSdkRegistration.data();
    auto *post = new QZ_RegistrationPost(mSdkLoginId_, mSdkPassword_, email, QStringLiteral("1"), this);
    mSdkRegistration = post;
    connect(post, &QZ_HttpJob::finished, this, [this, post] {
        // Deferred because the post is still emitting this signal, and the next line reads it.
        post->deleteLater();
        thirdRegister_requestFinished(*post);
    });
    post->start();
}

void QZ_HostLogin::thirdRegister_requestFinished(const QZ_RegistrationPost &post)
{
    if (mSdkBusy) {
        QZ_Notifier::instance().hideBusy(mSdkBusy);
        mSdkBusy = 0;
    }
    const QString failed = QZ_Localizable::text("网络请求失败");
    if (!post.status().good()) {
        QZ_Notifier::instance().showToast(failed);
        return;
    }
    const QVariantMap reply = post.reply().toVariantMap();
    if (QZ_JsonNumber::integerOf(reply.value(QStringLiteral("ret"))) != 0) {
        const QVariant msg = reply.value(QZ_SocketKeys::kMsg);
        // The server's own text is shown if there is one; otherwise the general failure notice.
        if (QZ_WearerKey::isNonEmptyText(msg))
            QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), msg.toString(),
                                              {QZ_Localizable::text("确定")});
        else
            QZ_Notifier::instance().showToast(failed);
        return;
    }
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    data->setMUserNameStr(mSdkLoginId_);
    data->setMPasswordStr(mSdkPassword_);
    data->socketCall_login(QZ_SystemConfig::shareSystemConfig()->getNimbroseKey());
}

void QZ_HostLogin::afterAddDevice()
{
    if (QZ_NavigationController *navigation = mRouter.featureNavigation()) {
        const QList<QZ_BaseViewController *> screens = navigation->viewControllers();
        // The map at the root of the flow means there's nothing to open, and the profile prompt is
        // skipped too. The match is by class name, so renaming that screen class would break it.
        if (!screens.isEmpty()
            && QLatin1String(screens.first()->metaObject()->className()) == QLatin1String("QZ_LocationViewController"))
            return;
    }
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    if (devices.isEmpty())
        return;
    const QVariantMap device = devices.last().toMap();
    if (mSdkLoginParentVC)
        mRouter.gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::LocationMap, mSdkLoginParentVC, device);
    // Counted from here, so the prompt comes about 3 seconds after the bind reply: 1000 ms before
    // this method, then 2000 ms.
    if (device.value(QStringLiteral("userMobile")).toString().isEmpty())
        QZ_Timing::singleShot(kProfilePromptDelayMsecs, this, [this] { postNotificationAfterScancode(); });
}

void QZ_HostLogin::postNotificationAfterScancode()
{
    // Default-constructed, unlike the router's offers, which carry a state and a message.
    QZ_SessionNotices::publish(QZ_CompleteProfileOffer{});
}
