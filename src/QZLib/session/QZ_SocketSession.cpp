/*
 * Runs the guardian's login from saved or given credentials to the first queries after it.
 * Automatic login and a successful HTTP login both lead to socketCall_login, which hands the
 * cached credentials to startLogin and so to the installed connection. The steps that install()
 * puts on the command table then send the follow-up queries, some of them after a delay. A
 * generation counter lets later account actions overtake a secret-store read still under way, and
 * the flows share one busy-indicator id. install() or setSessionSocket() has to run before
 * startLogin can do anything.
 */
#include "QZ_SocketSession.h"

#include "QZ_AccountRequest.h"
#include "QZ_HomeSchoolQueryPacker.h"
#include "QZ_JsonNumber.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Notifier.h"
#include "QZ_Preferences.h"
#include "QZ_Reachability.h"
#include "QZ_SecretStore.h"
#include "QZ_SocketAlertArea.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketLocMark.h"
#include "QZ_SocketLogin.h"
#include "QZ_SocketSilentTime.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SocketWatchTC.h"
#include "QZ_SocketWearer.h"
#include "QZ_SocketWearerAvatar.h"
#include "QZ_SocketWishes.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_WatchCacheEvents.h"
#include "QZ_WearerKey.h"

#include <QDebug>
#include <QJsonDocument>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcSession, "qz.session", QtWarningMsg)
} // namespace

using namespace QZ_SocketKeys;

namespace {
// Not owned. While it is null startLogin refuses, so no login goes out before install() or
// setSessionSocket() has run.
QZ_SessionSocket *gSessionSocket = nullptr;

constexpr qint64 kHttpLoginHudTimeoutMsecs = 60000;

const QString kPrefLoginName = QStringLiteral("qz_loginName");
const QString kPrefAutoLogin = QStringLiteral("qz_autoLogin");
const QString kPrefLoginType = QStringLiteral("qz_loginType");
// The password's name in the secret store; the preferences never hold it.
const QString kSecretLoginPassword = QStringLiteral("qz_loginPassword");

QZ_SocketEngine *engine()
{
    return QZ_SocketEngine::shareQZSocket();
}

QZ_GlobalData *data()
{
    return QZ_GlobalData::shareQZData();
}
} // namespace

QZ_SocketSession &QZ_SocketSession::shared()
{
    // Lives until the program ends, which the callbacks that capture this or session by reference
    // rely on.
    static QZ_SocketSession session;
    return session;
}

void QZ_SocketSession::afterLogin()
{
    engine()->startHeartTimer();
    // With no watch known yet there is nothing to ask the work mode of; the wearer list is asked
    // for either way.
    if (!data()->getTotalDeviceArray().isEmpty())
        QZ_SocketWatchTC::packageNewQueryWorkMode(QString());
    QZ_Timing::singleShot(kFollowUpDelayMsecs, &mTimerContext, [this] { queryWearerListAfterLogin(); });
}

void QZ_SocketSession::afterWearerList(bool hasWearers)
{
    static QZ_HomeSchoolQueryPacker builtPacker; // until a home-school manager is installed
    QZ_HomeSchoolQuery *homeSchool = mHomeSchool ? mHomeSchool : &builtPacker;
    if (hasWearers)
        homeSchool->queryUsrConfig(QString(), QString());
    // Runs for an empty or failed list too: only the home-school query depends on hasWearers.
    QZ_Timing::singleShot(kFollowUpDelayMsecs, &mTimerContext, [this] { queryTLDAfterGetWearList(); });
}

void QZ_SocketSession::setHomeSchoolQuery(QZ_HomeSchoolQuery *query)
{
    shared().mHomeSchool = query;
}

void QZ_SocketSession::install(QZ_SocketCommandTable &table)
{
    QZ_SocketSession &session = shared();
    // A result that converts to false starts neither the heartbeat nor the queries.
    table.addStepAfter(QZ_SocketLogin::kLoginReplyWord, QString::fromLatin1(kAfterLoginStep),
                       [&session](const QVariant &accepted) {
        if (accepted.toBool())
            session.afterLogin();
    });
    // The applier's result is the devices of a good list, invalid for a failed one.
    table.addStepAfter(QZ_SocketWearer::kWearerListWord, QString::fromLatin1(kAfterWearerListStep),
                       [&session](const QVariant &devices) { session.afterWearerList(!devices.toList().isEmpty()); });
    QZ_GlobalData::setSessionFlows(&session);
    QZ_AppEvent<QZ_WatchJoined>::subscribe(&session.mCacheSubscriber, [&session](const QZ_WatchJoined &joined) {
        session.watchJoined(joined.device);
    });
    // A connection installed before (a test's double, a host application's) stays in place.
    if (!gSessionSocket)
        gSessionSocket = &session;
}

void QZ_SocketSession::setSessionSocket(QZ_SessionSocket *socket)
{
    gSessionSocket = socket;
}

QZ_SessionSocket *QZ_SocketSession::sessionSocket()
{
    return gSessionSocket;
}

// ---- Login flows ----

void QZ_SocketSession::autoLogin()
{
    // Counted up before the early return, so even a call that finds no saved login overtakes an
    // earlier read. Example: this call takes 1, loginSuccessWithToken makes it 2, and the password
    // read for 1 is then dropped.
    const quint64 generation = ++mAutoLoginGeneration;
    const QZ_Preferences &prefs = QZ_Preferences::standard();
    const QString name = prefs.stringValue(kPrefLoginName);
    if (name.isEmpty() || !prefs.boolValue(kPrefAutoLogin))
        return;
    const int loginType = prefs.intValue(kPrefLoginType);
    QZ_SecretStore::instance().readSecret(kSecretLoginPassword,
                                          [this, generation, name, loginType](bool found, const QString &password) {
        // A later login (or another automatic login) started meanwhile: that one wins.
        if (mAutoLoginGeneration != generation || !found || password.isEmpty())
            return;
        QZ_GlobalData *cache = data();
        cache->mUserNameStr = name;
        cache->mPasswordStr = password;
        cache->mLoginType = loginType;
        // Any non-empty text would do: socketCall_login only tests the trigger and takes the
        // credentials from the cache just filled.
        socketCall_login(QStringLiteral("test"));
    });
}

void QZ_SocketSession::socketCall_login(const QString &trigger)
{
    if (!trigger.isEmpty())
        startLogin(data()->mUserNameStr, data()->mPasswordStr);
}

bool QZ_SocketSession::startLogin(const QString &name, const QString &password, qint64 hudTimeoutMsecs)
{
    // Checked before the credentials are stored, so a refusal here changes neither the cached name
    // and password nor the indicator.
    if (!gSessionSocket || !gSessionSocket->getNetReachability())
        return false;
    // Stored before connectSocket, because on that path the engine sends the login line itself
    // once connected and needs the credentials by then.
    data()->setMUserNameStr(name);
    data()->setMPasswordStr(password);
    if (gSessionSocket->getSocketConnectable())
        gSessionSocket->socketLoginWithPassword(name, password);
    else
        gSessionSocket->connectSocket();
    showLoginHud(hudTimeoutMsecs);
    return true;
}

void QZ_SocketSession::httpCall_LoginForUUIDWithPass(const QString &loginId, const QString &password)
{
    if (!QZ_Reachability::shared()->isReachable())
        return;
    auto *request = new QZ_AccountRequest(QZ_AccountOperation::accountLogin(loginId, password), &mTimerContext);
    request->setFeedback({}); // the login indicator is this login's only feedback
    QObject::connect(request, &QZ_HttpJob::finished, &mTimerContext, [this, request] {
        request->deleteLater();
        switch (request->status().code) {
        // These three go to the parser, which sorts them by the ret in the body; an empty reply
        // object ends there with only the indicator hidden. The remaining codes skip the parsing.
        case QZ_HttpJob::StatusCode::Success:
        case QZ_HttpJob::StatusCode::ServiceError:
        case QZ_HttpJob::StatusCode::MalformedReply:
            loginForUid_requestFinished(QJsonDocument(request->replyObject()).toJson(QJsonDocument::Compact));
            break;
        default:
            httpCall_requestFailed();
            break;
        }
    });
    hideLoginHud();
    mLoginHudId = QZ_Notifier::instance().showBusy(QString(), kHttpLoginHudTimeoutMsecs);
    request->start();
}

void QZ_SocketSession::loginForUid_requestFinished(const QByteArray &replyBody)
{
    hideLoginHud();
    const QVariantMap reply = QJsonDocument::fromJson(replyBody).toVariant().toMap();
    if (reply.isEmpty())
        return;
    // Without an integer ret the optional is empty; it equals neither -107 nor 0, so such a reply
    // goes no further.
    const std::optional<qint64> ret = QZ_JsonNumber::integerOf(reply.value(QStringLiteral("ret")));
    if (ret == -107) {
        const QVariant key = reply.value(QStringLiteral("key"));
        if (QZ_WearerKey::isNonEmptyText(key))
            data()->mHttpVerifyKey = key.toString();
        return;
    }
    if (ret != 0)
        return;
    const QString uid = QZ_WearerKey::keyOf(reply.value(QStringLiteral("uid")));
    if (uid.isEmpty())
        return;
    QZ_NotificationCenter::defaultCenter()->postNotification(QStringLiteral("UserLoginInfo"),
                                                             {{QStringLiteral("Uid"), uid}},
                                                             QString::number(data()->mLoginType));
    // The uid only serves as a non-empty trigger; the login itself uses the cached name and
    // password.
    socketCall_login(uid);
}

void QZ_SocketSession::httpCall_requestFailed()
{
    hideLoginHud();
}

void QZ_SocketSession::loginSuccessWithToken(const QString &)
{
    hideLoginHud();
    ++mAutoLoginGeneration; // an automatic login still waiting for the secret store is overtaken
    QZ_Preferences &prefs = QZ_Preferences::standard();
    // The token argument is not used: what is saved is the name, type and password held in the
    // data cache.
    prefs.setValue(kPrefLoginName, data()->mUserNameStr);
    prefs.setValue(kPrefLoginType, data()->mLoginType);
    saveLoginPassword();
}

void QZ_SocketSession::saveLoginPassword()
{
    const QString password = data()->mPasswordStr;
    if (password.isEmpty()) {
        QZ_SecretStore::instance().removeSecret(kSecretLoginPassword);
        QZ_Preferences::standard().setValue(kPrefAutoLogin, false);
        return;
    }
    // Automatic login is on only once the password is really kept.
    QZ_SecretStore::instance().writeSecret(kSecretLoginPassword, password, [this](bool stored) {
        // Warns at most once per run; every failed write still turns automatic login off below.
        if (!stored && !mKeyringFailureReported) {
            mKeyringFailureReported = true;
            qCWarning(lcSession).noquote() << "No keyring answered: the login password is not saved, automatic login is off";
        }
        QZ_Preferences::standard().setValue(kPrefAutoLogin, stored);
    });
}

void QZ_SocketSession::readSavedPassword(std::function<void(const QString &)> onRead)
{
    QZ_SecretStore::instance().readSecret(kSecretLoginPassword,
                                          [onRead = std::move(onRead)](bool found, const QString &password) {
        // A missing secret and an empty one both reach the caller as an empty string.
        if (onRead)
            onRead(found ? password : QString());
    });
}

void QZ_SocketSession::forgetSavedPassword()
{
    // A password already being read for autoLogin is dropped when it arrives, so forgetting is not
    // followed by a login with it.
    ++mAutoLoginGeneration;
    QZ_SecretStore::instance().removeSecret(kSecretLoginPassword);
    QZ_Preferences::standard().setValue(kPrefAutoLogin, false);
}

void QZ_SocketSession::saveRegisteredAccount(const QString &loginName, const QString &password)
{
    ++mAutoLoginGeneration;
    QZ_Preferences &prefs = QZ_Preferences::standard();
    prefs.setValue(kPrefLoginName, loginName);
    prefs.setValue(kPrefLoginType, 1);
    // Automatic login stays off until loginSuccessWithToken has run and a password was stored.
    prefs.setValue(kPrefAutoLogin, false);
    QZ_SecretStore::instance().writeSecret(kSecretLoginPassword, password, {});
}

bool QZ_SocketSession::hasAutoLoginCredentials() const
{
    const QZ_Preferences &prefs = QZ_Preferences::standard();
    // Reads the preferences only; the secret store is not asked, so true does not prove that the
    // password can still be read.
    return !prefs.stringValue(kPrefLoginName).isEmpty() && prefs.boolValue(kPrefAutoLogin);
}

void QZ_SocketSession::showLoginHud(qint64 timeoutMsecs)
{
    // Replaces rather than stacks: a second call starts the time-out again, and one hide is enough
    // for both.
    hideLoginHud();
    mLoginHudId = QZ_Notifier::instance().showBusy(QString(), timeoutMsecs);
}

void QZ_SocketSession::hideLoginHud()
{
    // 0 stands for no indicator, so hiding twice does nothing and a flow may call this without
    // asking first.
    if (mLoginHudId == 0)
        return;
    QZ_Notifier::instance().hideBusy(mLoginHudId);
    mLoginHudId = 0;
}

void QZ_SocketSession::closeContLocSwh(std::function<void(int buttonIndex)> answer)
{
    // Without a caller's answer, index 1, the second entry of the button list below, switches
    // continuous location off. The imei is looked up when the button is pressed, not when the
    // alert opens.
    if (!answer)
        answer = [](int buttonIndex) {
            if (buttonIndex == 1)
                QZ_SocketWatchDo::packageWatchDo_SetContineLocSwithWithImei(
                    false, data()->mCurDeviceInfo().value(kImei).toString());
        };
    QZ_Notifier::instance().showAlert(
        QZ_Localizable::text("温馨提示"),
        QZ_Localizable::text("关闭连续定位会影响家校提醒,电子栅栏和常用位置功能,确定关闭吗?"),
        {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, std::move(answer));
}

// ---- The connection ----

bool QZ_SocketSession::getNetReachability()
{
    // Forwarded to the shared engine; startLogin comes through here while gSessionSocket is the
    // session itself, the default install() sets.
    return engine()->getNetReachability();
}

bool QZ_SocketSession::getSocketConnectable()
{
    return engine()->getSocketConnectable();
}

void QZ_SocketSession::connectSocket()
{
    engine()->connectSocket();
}

void QZ_SocketSession::socketLoginWithPassword(const QString &loginName, const QString &password)
{
    engine()->socketLoginWithPassword(loginName, password);
}

void QZ_SocketSession::queryWearerListAfterLogin()
{
    QZ_SocketPackageSender::send(QZ_SocketWearer::packageQWearerData());
    showLoginHud();
}

void QZ_SocketSession::queryTLDAfterGetWearList()
{
    QZ_SocketPackageSender::send(QZ_SocketTLD::packageQTLDData());
}

void QZ_SocketSession::watchJoined(const QVariantMap &device)
{
    const QString imei = QZ_WearerKey::keyOf(device.value(kImei));
    // Without a wearer id the places and fence queries are skipped, while the steps below still
    // get their turn.
    if (device.contains(kWearID)) {
        const QVariant wearId = device.value(kWearID);
        QZ_SocketLocMark::packageQueryOneWearAllLoc(wearId);
        const QVariantList areas = device.value(QStringLiteral("areas")).toList();
        // Only the first area is asked for, and only when it has an id.
        if (!areas.isEmpty() && areas.first().toMap().contains(kId))
            QZ_SocketAlertArea::socketCall_getAreaAlertWithWearID(areas.first().toMap().value(kId), wearId);
    }
    downloadOneDeviceHead(device);
    if (QZ_SystemConfig::shareSystemConfig()->watchHasForbidRangeWeeklyFunction(device))
        QZ_SocketSilentTime::packageNewQuerySilentRange(imei);
    if (device.value(QStringLiteral("productId")).toString().toLower() == QLatin1String("p3708"))
        QZ_SocketWishes::packageGetTrackerWishesList(imei);
}

void QZ_SocketSession::downloadOneDeviceHead(const QVariantMap &device)
{
    const QVariant picture = device.value(QStringLiteral("wearPicID"));
    // Both a number and a text are accepted; a missing value or a map gives an empty text and no
    // download. The text only shows that a picture is named and is not sent: the request carries
    // the wearer id.
    const QString pictureText = QZ_WearerKey::isNumber(picture) || QZ_WearerKey::isText(picture)
                                    ? QZ_WearerKey::keyOf(picture)
                                    : QString();
    const QVariant wearId = device.value(kWearID);
    if (pictureText.isEmpty() || !QZ_GlobalData::shareQZData()->needDownloadHeadImg(wearId))
        return;
    if (!engine()->getNetcallAvailable(false))
        return;
    QZ_SocketPackageSender::sendRecord({{kId, QZ_SocketWearerAvatar::kAvatarDownloadId},
                                        {kCmd, QStringLiteral("G_WEARER_AVATAR")},
                                        {kPara, QVariantMap{{kWearID, wearId}}}});
}
