#pragma once

#include "QZ_HxCallScreen.h"
#include "QZ_ImCloud.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QZ_Timer;
struct QZ_Notification;

// Size: one class because the login, placing and taking calls, the call screen, the 50 s timer and the result
// report all follow the one current call and the cloud's one stream of events; each event is a short handler.
// The application's one link to the instant-messaging cloud: starts the client at launch, logs the
// guardian in (the login uid as name and password), places the video call a chat request asks
// for, takes the calls devices place, presents the call screen, ends calls nobody answers within
// 50 s, tells why a call ended and has the result of every call the phone placed reported
// (operation 31). While the guardian is logged in it keeps the link: a lost link is logged into
// again with a growing back-off, and a call asked for while the cloud cannot be reached fails with
// a word. Main thread only; the cloud's events arrive there.
class QZ_HxGlobal : public QObject, public QZ_ImCloudDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kNoAnswerMsecs = 50000;
    // Logging in again after the link was lost: the first attempt after a second, each failed one
    // doubling the wait up to a minute.
    static constexpr qint64 kFirstRetryMsecs = 1000;
    static constexpr qint64 kLastRetryMsecs = 60000;
    // Result types of the report.
    enum ResultType { ResultNormal = 1, ResultNotSetUp = 2, ResultOther = 3 };

    struct Credential {
        QString userName;
        QString password;
    };
    // The IM account of a guardian: the cloud knows each guardian by the login uid, which is also
    // the password it was registered with. Never logged.
    static Credential credentialFor(const QString &uid);

    static QZ_HxGlobal *shareInstance();
    static void destoryInstance();
    ~QZ_HxGlobal() override;

    void initWithApplicationDidFinishLaunching();
    void emobLoginWithUsernamePassword(const QString &userName, const QString &password);
    void wantToVideoCall(const QString &callee, const QString &loginId);
    void makeCallWithUsernameIsVideo(const QString &userName, bool video);
    void answerCall();
    void hangupCallWithReason(int reason);
    void startCallTimer();
    void stopCallTimer();
    void cancelCall();
    void loginStateChange(const QZ_Notification &notification);
    // The push options are not used: fetched for the cloud's sake only.
    void asyncPushOptions();
    // Stops the timer, forgets the call, closes the call screen and logs out.
    void wantToLogout();
    // Logs out of the cloud (the application's logout); the push token stays bound.
    void logout();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // The call's microphone and camera, as the call screen switches them.
    void setMuted(bool muted);
    void switchCamera(bool back);

    // The controller that presents call screens.
    QPointer<QWidget> mRootVC;
    QString waitCallUser;

    int connectionState() const { return mConnectionState; }
    const QZ_ImCall &callSession() const { return mCallSession; }
    bool hasCall() const { return !mCallSession.callId.isEmpty(); }
    QZ_HxCallScreen *callController() const { return mCallController; }
    bool isReceiveCall() const { return mIsReceiveCall; }
    QString isCallingId() const { return mIsCallingId; }
    bool isCallTimerActive() const;
    // An attempt to log in again is waiting for its time.
    bool isRetryScheduled() const;

    // ---- QZ_ImCloudDelegate ----
    void imConnectionStateChanged(int state) override;
    void imLoggedInElsewhere() override;
    void imRemovedFromServer() override;
    void imIncomingCall(const QZ_ImCall &call) override;
    void imCallConnected(const QZ_ImCall &call) override;
    void imCallAccepted(const QZ_ImCall &call) override;
    void imCallEnded(const QZ_ImCall &call, int reason, const QZ_ImError &error) override;
    void imCallNetworkChanged(const QZ_ImCall &call, int state) override;
    void imCallSound(const QZ_ImCall &call, const QZ_ImCallSound &sound) override;
    void imCallMediaFailed(const QZ_ImCall &call) override;
    void imCallSoundLevels(const QString &callId, float sent, float received) override;
    void imRemoteFrame(const QString &callId, const QImage &frame) override;
    void imLocalFrame(const QString &callId, const QImage &frame) override;

private:
    QZ_HxGlobal();
    QZ_ImCloud &cloud() const { return QZ_ImCloud::instance(); }
    bool isCurrent(const QZ_ImCall &call) const { return hasCall() && call.callId == mCallSession.callId; }
    void presentCallScreen(bool caller);
    void closeCallScreen();
    void accountLost(const char *message);
    void report(int resultType);
    // A call the phone places monitors the device, as the family asked for it.
    static bool monitors();
    void keepScreenAwake(bool awake);
    // The phone's camera for the call's picture.
    void useCamera();
    void postLoginState(bool loggedIn);
    void loginFinished(const QZ_ImError &error);
    void scheduleRetry();
    void retryLogin();
    // The guardian is no longer to be kept logged in (the application's logout, the account lost).
    void forgetGuardian();

    int mConnectionState = 0;
    QZ_ImCall mCallSession;
    QPointer<QZ_HxCallScreen> mCallController;
    QZ_Timer *mCallTimer = nullptr;
    bool mIsReceiveCall = false;
    QString mIsCallingId;
    // The call the application ended itself: its end event reports result 1 to chatId when the
    // phone placed it (an unanswered call's chatId is forgotten, so it reports nothing).
    struct HungUp {
        QString callId;
        QString chatId;
    } mHungUp;
    // Calls refused on arrival: their end events change nothing.
    QStringList mRefused;
    // The cloud the link registered with, so that it leaves the same one.
    QZ_ImCloud *mCloud = nullptr;
    // Whom to log in again when the link is lost: the last login asked for, until a logout.
    Credential mGuardian;
    QZ_Timer *mRetryTimer = nullptr;
    qint64 mNextRetryMsecs = kFirstRetryMsecs;
    // Only the latest login's answer counts: an earlier one it overtook fails without a word.
    int mLoginSerial = 0;
};
