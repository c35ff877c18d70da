/*
 * Keeps one instant-messaging login and one current call, and turns the cloud's events into timer,
 * screen, alert and report steps. A call request is placed at once if the right account is logged
 * in; otherwise the callee waits in waitCallUser until loginFinished posts the login state and
 * loginStateChange places the call. Call events are matched by id against mCallSession. A call the
 * application ends moves to mHungUp and a call refused on arrival goes to mRefused, so imCallEnded
 * can tell them apart. The launch set-up has to run before a login, since it starts the cloud
 * client.
 */
#include "QZ_HxGlobal.h"

#include "QZ_ApplicationState.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_HxCallFamily.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Notifier.h"
#include "QZ_PhotoSource.h"
#include "QZ_ScreenAwake.h"
#include "QZ_Timer.h"

#include <QLoggingCategory>
#include <memory>

// The threshold is warning, so the info and debug lines below stay silent until a logging rule
// turns this category on.
Q_LOGGING_CATEGORY(lcHx, "qz.rx27.im", QtWarningMsg)

namespace {
const QString kLoginStateChange = QStringLiteral("loginStateChange");

// Returned by reference because shareInstance fills the pointer and destoryInstance empties it; a
// later shareInstance then builds a fresh link.
std::unique_ptr<QZ_HxGlobal> &sharedHxGlobal()
{
    static std::unique_ptr<QZ_HxGlobal> shared;
    return shared;
}

void plainAlert(const QString &title, const QString &message)
{
    QZ_Notifier::instance().showAlert(title, message, {QZ_Localizable::text("确定")});
}

// Gives the text imCallEnded shows when the cloud sends no error of its own. A hang-up is handled
// before this is asked, and a reason without a case gives an empty string.
QString endMessage(int reason)
{
    switch (reason) {
    case QZ_ImCloud::EndNoResponse:
        return QZ_Localizable::text("对方没有回应");
    case QZ_ImCloud::EndDeclined:
        return QZ_Localizable::text("拒接通话");
    case QZ_ImCloud::EndBusy:
        return QZ_Localizable::text("正在通话中...");
    case QZ_ImCloud::EndFailed:
        return QZ_Localizable::text("建立连接失败");
    default:
        return {};
    }
}

// False as well when no family is installed or the id is empty, so imIncomingCall then refuses the
// call.
bool isBoundDevice(const QString &chatId)
{
    QZ_HxCallFamily *family = QZ_HxCallFamily::installed();
    return family && !chatId.isEmpty() && family->isBoundDevice(chatId);
}
} // namespace

QZ_HxGlobal::Credential QZ_HxGlobal::credentialFor(const QString &uid)
{
    return {uid, uid};
}

QZ_HxGlobal *QZ_HxGlobal::shareInstance()
{
    // Created and used on the main thread only.
    if (!sharedHxGlobal())
        sharedHxGlobal().reset(new QZ_HxGlobal);
    return sharedHxGlobal().get();
}

void QZ_HxGlobal::destoryInstance()
{
    sharedHxGlobal().reset();
}

QZ_HxGlobal::QZ_HxGlobal()
{
    // Both timers fire once per start: this one gives up an unanswered call, the other tries the
    // login again.
    mCallTimer = new QZ_Timer(this);
    mCallTimer->setSingleShot(true);
    connect(mCallTimer, &QZ_Timer::timeout, this, &QZ_HxGlobal::cancelCall);
    mRetryTimer = new QZ_Timer(this);
    mRetryTimer->setSingleShot(true);
    connect(mRetryTimer, &QZ_Timer::timeout, this, &QZ_HxGlobal::retryLogin);
    mCloud = &cloud();
    mCloud->addDelegate(this);
}

QZ_HxGlobal::~QZ_HxGlobal()
{
    // Leaving the cloud comes first, so that its events no longer reach an object being taken
    // down.
    mCloud->removeDelegate(this);
    if (mCallController)
        mCallController->close();
    if (hasCall())
        keepScreenAwake(false);
}

void QZ_HxGlobal::initWithApplicationDidFinishLaunching()
{
    // Removing first keeps a single registration if this runs again; with two, one login notice
    // would be handled twice.
    QZ_NotificationCenter::defaultCenter()->removeObserver(this, kLoginStateChange);
    QZ_NotificationCenter::defaultCenter()->addObserver(this, kLoginStateChange,
                                                        [this](const QZ_Notification &n) { loginStateChange(n); });
    const QZ_DeploymentConfig &deployment = QZ_DeploymentConfig::shared();
    QZ_ImCloudOptions options{deployment.imAppKey(), deployment.imEndpoint(), deployment.caFile()};
    // Zero or a negative setting keeps the value QZ_ImCloudOptions starts with.
    if (deployment.imKeepAliveMsecs() > 0)
        options.keepAliveMsecs = deployment.imKeepAliveMsecs();
    options.silentSound = deployment.imSilentSound();
    cloud().start(options);
    postLoginState(false);
    cloud().addDelegate(this);
}

void QZ_HxGlobal::emobLoginWithUsernamePassword(const QString &userName, const QString &password)
{
    if (userName.isEmpty() || password.isEmpty())
        return;
    // The account already in use needs nothing more; a different one is logged out before the new
    // login starts.
    if (cloud().isLoggedIn()) {
        if (cloud().currentUserName() == userName)
            return;
        cloud().logout();
    }
    mGuardian = {userName, password};
    // This attempt takes the place of a waiting retry. If it fails on the network, loginFinished
    // schedules the next one.
    mRetryTimer->stop();
    // Each attempt takes a new number, and its callback acts only while that number is the latest.
    // With attempts 4 and 5 under way, the answer to 4 finds mLoginSerial at 5 and is dropped.
    // forgetGuardian raises the number too, so an answer that comes after a logout is dropped as
    // well.
    const int serial = ++mLoginSerial;
    QPointer<QZ_HxGlobal> self(this);
    cloud().login(userName, password, [self, serial](const QZ_ImError &error) {
        if (self && serial == self->mLoginSerial)
            self->loginFinished(error);
    });
}

void QZ_HxGlobal::loginFinished(const QZ_ImError &error)
{
    if (error.isError()) {
        // A refused login leaves a waiting call for a later one. An unreachable service is tried
        // again later, and a call asked for meanwhile fails with a word rather than wait unseen.
        if (error.code != QZ_ImCloud::kErrorNetwork)
            return;
        scheduleRetry();
        if (!waitCallUser.isEmpty()) {
            waitCallUser.clear();
            plainAlert(QString(), QZ_Localizable::text("视频通话服务暂时无法连接,请稍后再试"));
        }
        return;
    }
    mConnectionState = 0;
    // A success starts the back-off over, so the next lost link is retried after one second again.
    mNextRetryMsecs = kFirstRetryMsecs;
    cloud().setAutoLogin(false);
    cloud().migrateData();
    asyncPushOptions();
    // Posted after the set-up steps, because the observer may place the waiting call on this
    // notice.
    postLoginState(cloud().isLoggedIn());
}

void QZ_HxGlobal::imConnectionStateChanged(int state)
{
    mConnectionState = state;
    // State 0 needs no repair. Other states are followed up while a guardian is remembered, so a
    // deliberate logout does not lead to a new login.
    if (state == 0 || mGuardian.userName.isEmpty())
        return;
    postLoginState(false);
    scheduleRetry();
}

void QZ_HxGlobal::scheduleRetry()
{
    // A retry already waiting keeps its time. Otherwise a burst of link events would push it back
    // and double the wait with each one.
    if (mGuardian.userName.isEmpty() || mRetryTimer->isActive())
        return;
    mRetryTimer->start(mNextRetryMsecs);
    // Doubles the wait for the next attempt: 1000, 2000, 4000, 8000, 16000, 32000, then 60000,
    // because 64000 is over the limit.
    mNextRetryMsecs = qMin(2 * mNextRetryMsecs, kLastRetryMsecs);
}

void QZ_HxGlobal::retryLogin()
{
    // The link may have come back while the timer ran; then there is nothing to do.
    if (mGuardian.userName.isEmpty() || cloud().isLoggedIn())
        return;
    qCInfo(lcHx) << "IM link lost: logging in again";
    // The login method takes references and assigns mGuardian itself, so it gets a copy rather
    // than the member it is about to overwrite.
    const Credential guardian = mGuardian;
    emobLoginWithUsernamePassword(guardian.userName, guardian.password);
}

bool QZ_HxGlobal::isRetryScheduled() const
{
    return mRetryTimer->isActive();
}

void QZ_HxGlobal::forgetGuardian()
{
    // Everything that could log in again goes together: the credentials, the waiting retry and,
    // through the raised serial, the answer to a login still under way.
    mGuardian = {};
    mRetryTimer->stop();
    mNextRetryMsecs = kFirstRetryMsecs;
    ++mLoginSerial;
}

void QZ_HxGlobal::wantToVideoCall(const QString &callee, const QString &loginId)
{
    const Credential credential = credentialFor(loginId);
    if (cloud().isLoggedIn()) {
        if (cloud().currentUserName() == credential.userName) {
            makeCallWithUsernameIsVideo(callee, true);
            return;
        }
        cloud().logout();
    }
    // Set before the login starts, so the callee is in place however soon the answer comes.
    waitCallUser = callee;
    emobLoginWithUsernamePassword(credential.userName, credential.password);
}

void QZ_HxGlobal::loginStateChange(const QZ_Notification &notification)
{
    if (notification.object.toBool() && !waitCallUser.isEmpty())
        makeCallWithUsernameIsVideo(waitCallUser, true);
}

void QZ_HxGlobal::makeCallWithUsernameIsVideo(const QString &name, bool video)
{
    // A copy: the name may be waitCallUser itself, which is cleared below.
    const QString userName = name;
    if (userName.isEmpty())
        return;
    useCamera();
    // Monitoring sends neither picture nor sound, so it asks for none from the start.
    const bool receiveOnly = monitors();
    const QZ_ImCall call = cloud().placeCall(userName, video, receiveOnly);
    // An empty call id means the call was not placed. Timer, screen, ring and screen hold are then
    // left alone.
    if (!call.callId.isEmpty()) {
        mCallSession = call;
        startCallTimer();
        presentCallScreen(true);
        if (mCallController)
            mCallController->beginRing(false);
        keepScreenAwake(true);
    } else {
        plainAlert(QString(), QZ_Localizable::text("呼叫失败"));
    }
    // Cleared after success and failure alike, so a later login does not place the same call
    // again.
    waitCallUser.clear();
    mIsReceiveCall = false;
    // For a placed call this is the callee's name, which report passes on as the chat id.
    // imIncomingCall stores the call id here instead.
    mIsCallingId = userName;
}

void QZ_HxGlobal::imIncomingCall(const QZ_ImCall &call)
{
    // Only the guardian's own devices may ring the phone.
    if (!isBoundDevice(call.remoteName)) {
        qCInfo(lcHx) << "call from an unknown IM user refused";
        // Noted before endCall, so the end event is recognised even if it arrives during that
        // call.
        mRefused << call.callId;
        cloud().endCall(call.callId, QZ_ImCloud::EndDeclined);
        return;
    }
    // A session whose status is 0 does not count as busy: the new call takes its place.
    if (hasCall() && cloud().callStatus(mCallSession.callId) != 0) {
        mRefused << call.callId;
        cloud().endCall(call.callId, QZ_ImCloud::EndBusy);
        return;
    }
    if (QZ_ApplicationState::shared()->isHidden()) {
        mRefused << call.callId;
        cloud().endCall(call.callId, QZ_ImCloud::EndFailed);
        return;
    }
    mCallSession = call;
    useCamera();
    startCallTimer();
    presentCallScreen(false);
    if (mCallController)
        mCallController->beginRing(true);
    keepScreenAwake(true);
    mIsReceiveCall = true;
    mIsCallingId = call.callId;
}

void QZ_HxGlobal::imCallConnected(const QZ_ImCall &call)
{
    if (!isCurrent(call))
        return;
    if (mCallController)
        mCallController->setStatusText(QZ_Localizable::text("正在呼叫..."));
    // One output route on a desktop: the phone's play-and-record session has no counterpart.
    qCDebug(lcHx) << "audio session: play and record";
    // Connected is not yet accepted. Voice and picture are held until imCallAccepted resumes them,
    // which it does not do for monitoring.
    cloud().pauseVoiceAndVideo(call.callId);
}

void QZ_HxGlobal::imCallAccepted(const QZ_ImCall &call)
{
    if (!isCurrent(call))
        return;
    if (QZ_ApplicationState::shared()->isHidden()) {
        // Its end event closes the screen.
        cloud().endCall(call.callId, QZ_ImCloud::EndFailed);
        return;
    }
    stopCallTimer();
    // Only a call the phone placed to monitor is one: a device's own call is answered to talk.
    const bool monitoring = !mIsReceiveCall && monitors();
    if (mCallController)
        mCallController->showAccepted(QZ_Localizable::text(monitoring ? "监控中..." : "可以说话了..."));
    if (!monitoring)
        cloud().resumeVoiceAndVideo(call.callId);
}

void QZ_HxGlobal::imCallEnded(const QZ_ImCall &call, int reason, const QZ_ImError &error)
{
    // removeAll also takes the id off the list, so refused calls do not pile up in it.
    if (mRefused.removeAll(call.callId) > 0)
        return; // refused on arrival: the current call goes on untouched
    if (isCurrent(call)) {
        stopCallTimer();
        mCallSession = {};
        closeCallScreen();
        if (reason == QZ_ImCloud::EndHangup) {
            if (!mIsReceiveCall)
                report(ResultNormal);
        } else {
            // EndFailed gives 2 and the other reasons that reach this branch give 3. A busy
            // device, for example, shows the busy text and, if the phone placed the call, reports
            // 3.
            const int resultType = reason == QZ_ImCloud::EndFailed ? ResultNotSetUp : ResultOther;
            if (error.isError())
                plainAlert(QZ_Localizable::text("通话失败"), error.description);
            else
                plainAlert(QString(), endMessage(reason));
            if (!mIsReceiveCall)
                report(resultType);
        }
        // Has to follow the report, which reads this id.
        mIsCallingId.clear();
        keepScreenAwake(false);
        return;
    }
    if (!mHungUp.callId.isEmpty() && call.callId == mHungUp.callId) {
        // The application's own hang-up: the phone placed the call when a chat id was kept.
        const QString chatId = mHungUp.chatId;
        // Emptied before the report, so a second end event for the same call finds nothing to
        // match.
        mHungUp = {};
        QZ_HxCallFamily *family = QZ_HxCallFamily::installed();
        if (family && !chatId.isEmpty())
            family->httpRequestUploadVideoResultWithChatId(ResultNormal, chatId);
        // A new call may have begun between the hang-up and its end event. It owns mIsCallingId
        // and the screen hold by then, so both must stay.
        if (!hasCall()) {
            mIsCallingId.clear();
            keepScreenAwake(false);
        }
    }
    // Any other call is none of the link's.
}

void QZ_HxGlobal::imCallNetworkChanged(const QZ_ImCall &call, int state)
{
    if (isCurrent(call) && mCallController)
        mCallController->setNetwork(state);
}

void QZ_HxGlobal::imCallSound(const QZ_ImCall &call, const QZ_ImCallSound &sound)
{
    if (!isCurrent(call) || !mCallController)
        return;
    // Monitoring sends no sound: a missing microphone takes nothing from it.
    const bool monitoring = !mIsReceiveCall && monitors();
    QZ_ImCallSound shown = sound;
    shown.microphone = sound.microphone || monitoring;
    mCallController->showSound(shown);
}

void QZ_HxGlobal::imCallMediaFailed(const QZ_ImCall &call)
{
    if (isCurrent(call) && mCallController)
        mCallController->showMediaFailure();
}

void QZ_HxGlobal::imCallSoundLevels(const QString &callId, float sent, float received)
{
    if (hasCall() && callId == mCallSession.callId && mCallController)
        mCallController->showSoundLevels(sent, received);
}

void QZ_HxGlobal::imRemoteFrame(const QString &callId, const QImage &frame)
{
    if (hasCall() && callId == mCallSession.callId && mCallController)
        mCallController->showRemoteFrame(frame);
}

void QZ_HxGlobal::imLocalFrame(const QString &callId, const QImage &frame)
{
    if (hasCall() && callId == mCallSession.callId && mCallController)
        mCallController->showLocalFrame(frame);
}

void QZ_HxGlobal::hangupCallWithReason(int reason)
{
    stopCallTimer();
    if (hasCall()) {
        // The order matters: the call is remembered here, mCallSession is emptied, and then the
        // cloud is told. However soon the end event comes, it fails isCurrent and takes the
        // hang-up branch of imCallEnded, which shows no alert. The chat id is kept for a call the
        // phone placed and left empty for a received one, which is not reported.
        mHungUp = {mCallSession.callId, mIsReceiveCall ? QString() : mIsCallingId};
        const QString callId = mCallSession.callId;
        mCallSession = {};
        cloud().endCall(callId, reason);
    }
    closeCallScreen();
}

void QZ_HxGlobal::answerCall()
{
    if (!hasCall())
        return;
    const QString callId = mCallSession.callId;
    QPointer<QZ_HxGlobal> self(this);
    // The answer may come when this call is over and another has begun, so the id is compared
    // before hanging up. A network error tells the user and leaves the call standing.
    cloud().answerCall(callId, [self, callId](const QZ_ImError &error) {
        if (!self || !error.isError())
            return;
        if (error.code == QZ_ImCloud::kErrorNetwork)
            plainAlert(QString(), QZ_Localizable::text("请检查网络连接!"));
        else if (self->hasCall() && self->mCallSession.callId == callId)
            self->hangupCallWithReason(QZ_ImCloud::EndFailed);
    });
}

void QZ_HxGlobal::startCallTimer()
{
    mCallTimer->start(kNoAnswerMsecs);
}

void QZ_HxGlobal::stopCallTimer()
{
    mCallTimer->stop();
}

bool QZ_HxGlobal::isCallTimerActive() const
{
    return mCallTimer->isActive();
}

void QZ_HxGlobal::cancelCall()
{
    hangupCallWithReason(QZ_ImCloud::EndNoResponse);
    plainAlert(QString(), QZ_Localizable::text("对方没有回应"));
    // An unanswered call is not reported.
    mIsCallingId.clear();
    // The end event still finds the call by its id and releases the screen, but an empty chat id
    // makes it skip the report.
    mHungUp.chatId.clear();
}

void QZ_HxGlobal::asyncPushOptions()
{
    cloud().fetchPushOptions();
}

void QZ_HxGlobal::wantToLogout()
{
    stopCallTimer();
    mCallSession = {};
    closeCallScreen();
    forgetGuardian();
    cloud().logout();
}

void QZ_HxGlobal::logout()
{
    forgetGuardian();
    cloud().logout();
}

void QZ_HxGlobal::applicationDidEnterBackground()
{
    cloud().applicationDidEnterBackground();
}

void QZ_HxGlobal::applicationWillEnterForeground()
{
    cloud().applicationWillEnterForeground();
}

void QZ_HxGlobal::setMuted(bool muted)
{
    // Without a call there is no id to address, so a late switch does nothing.
    if (hasCall())
        cloud().setMuted(mCallSession.callId, muted);
}

void QZ_HxGlobal::switchCamera(bool back)
{
    if (hasCall())
        cloud().switchCamera(mCallSession.callId, back);
}

void QZ_HxGlobal::imLoggedInElsewhere()
{
    accountLost("你的账号已在其他地方登录");
}

void QZ_HxGlobal::imRemovedFromServer()
{
    accountLost("你的账号已被从服务器端移除");
}

void QZ_HxGlobal::accountLost(const char *message)
{
    // Another phone holds the account now: logging in again would take it back.
    forgetGuardian();
    closeCallScreen();
    cloud().logout();
    hangupCallWithReason(QZ_ImCloud::EndFailed);
    postLoginState(false);
    QZ_Notifier::showPlainAlert(QZ_Localizable::text(message));
}

void QZ_HxGlobal::presentCallScreen(bool caller)
{
    closeCallScreen();
    QZ_HxCallScreen *screen = QZ_HxCallScreen::create(mCallSession, caller, QZ_Localizable::text("正在呼叫..."));
    // The call goes on without a screen, which is why the event handlers test mCallController
    // before using it.
    if (!screen)
        return;
    auto *flow = new QZ_NavigationController(screen);
    flow->setNavigationBarHidden(true);
    QWidget *host = mRootVC ? mRootVC.data() : QZ_KeyWindow::window();
    flow->presentIn(host);
    mCallController = screen;
}

void QZ_HxGlobal::closeCallScreen()
{
    if (mCallController)
        mCallController->close();
    // The screen finishes closing later, from the event loop. Dropping the pointer now keeps
    // further events away from it.
    mCallController = nullptr;
}

void QZ_HxGlobal::report(int resultType)
{
    if (QZ_HxCallFamily *family = QZ_HxCallFamily::installed())
        family->httpRequestUploadVideoResultWithChatId(resultType, mIsCallingId);
}

bool QZ_HxGlobal::monitors()
{
    const QZ_HxCallFamily *family = QZ_HxCallFamily::installed();
    return family && family->isMonitorVideoChat();
}

void QZ_HxGlobal::useCamera()
{
    QZ_PhotoSource *photos = QZ_PhotoSource::installed();
    cloud().setCamera(photos ? photos->liveCamera() : nullptr);
}

void QZ_HxGlobal::keepScreenAwake(bool awake)
{
    if (awake)
        QZ_ScreenAwake::shared()->hold(this);
    else
        QZ_ScreenAwake::shared()->release(this);
}

void QZ_HxGlobal::postLoginState(bool loggedIn)
{
    QZ_NotificationCenter::defaultCenter()->postNotification(kLoginStateChange, {}, loggedIn);
}
