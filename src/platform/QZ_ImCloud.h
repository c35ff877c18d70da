#pragma once

#include <QImage>

class QZ_CameraCapture;
#include <QString>
#include <functional>

// One call of the instant-messaging cloud as its events name it.
struct QZ_ImCall {
    QString callId;
    QString remoteName; // the other end's IM user name
    int type = 1;       // 1 video, 0 voice
};

// An error of the cloud: code 0 is none.
struct QZ_ImError {
    int code = 0;
    QString description;
    bool isError() const { return code != 0; }
};

// Where the cloud is and whom it trusts: deployment values, handed over at start.
struct QZ_ImCloudOptions {
    QString appKey;   // "org#app"
    QString endpoint; // wss://host:port/path; empty: no service is deployed
    QString caFile;   // an extra CA the TLS link trusts (empty: the system's only)
    // The link sends a keep-alive this often; a link that stays silent for three of them is dead.
    int keepAliveMsecs = 15000;
    // Calls carry silence and their sound is dropped, whatever sound devices the machine has: for
    // test beds and the demo. Otherwise calls use the machine's microphone and speaker.
    bool silentSound = false;
};

// The sound an accepted call carries: whether the phone's microphone is heard (else it sends
// silence) and whether the other end is played (else dropped). Turned off: the deployment asked for
// silence, so neither whatever sound devices the machine has.
struct QZ_ImCallSound {
    bool microphone = false;
    bool speaker = false;
    bool turnedOff = false;
};

// The client's and the call manager's events, delivered on the main thread.
class QZ_ImCloudDelegate {
public:
    virtual ~QZ_ImCloudDelegate() = default;
    // 1: the link of a logged-in user was lost (closed, or silent past the keep-alive's limit); the
    // user is logged out, and every call has ended.
    virtual void imConnectionStateChanged(int state) { Q_UNUSED(state) }
    virtual void imLoggedInElsewhere() {}
    virtual void imRemovedFromServer() {}
    virtual void imIncomingCall(const QZ_ImCall &call) { Q_UNUSED(call) }
    virtual void imCallConnected(const QZ_ImCall &call) { Q_UNUSED(call) }
    virtual void imCallAccepted(const QZ_ImCall &call) { Q_UNUSED(call) }
    virtual void imCallEnded(const QZ_ImCall &call, int reason, const QZ_ImError &error)
    {
        Q_UNUSED(call) Q_UNUSED(reason) Q_UNUSED(error)
    }
    virtual void imCallNetworkChanged(const QZ_ImCall &call, int state) { Q_UNUSED(call) Q_UNUSED(state) }
    virtual void imCallSound(const QZ_ImCall &call, const QZ_ImCallSound &sound) { Q_UNUSED(call) Q_UNUSED(sound) }
    // The accepted call's picture or sound broke down on the phone (a media error, logged): the
    // call goes on with whatever still flows.
    virtual void imCallMediaFailed(const QZ_ImCall &call) { Q_UNUSED(call) }
    // How loud an accepted call's sound is, 0 (silence) to 1 (full scale): what the phone sends and
    // what it receives from the other end, measured on the samples themselves, at most ten times a
    // second while either is heard; silence on both is told once.
    virtual void imCallSoundLevels(const QString &callId, float sent, float received)
    {
        Q_UNUSED(callId) Q_UNUSED(sent) Q_UNUSED(received)
    }
    // The other end's picture, and the phone's own as it is sent.
    virtual void imRemoteFrame(const QString &callId, const QImage &frame) { Q_UNUSED(callId) Q_UNUSED(frame) }
    virtual void imLocalFrame(const QString &callId, const QImage &frame) { Q_UNUSED(callId) Q_UNUSED(frame) }
};

// The instant-messaging cloud: log in, place, answer and end video calls, switch the call's
// microphone and camera, and hear the client's and calls' events. The IM library (qz_imcloud) is
// loaded at the first login (QZ_OnDemandImCloud); tests and the demo install a scripted double.
class QZ_ImCloud {
public:
    enum EndReason { EndHangup = 0, EndNoResponse = 1, EndDeclined = 2, EndBusy = 3, EndFailed = 4 };
    enum NetworkState { NetworkNormal = 0, NetworkUnstable = 1, NetworkNoData = 2 };
    // The code an answer fails with when the network is missing.
    static constexpr int kErrorNetwork = 2;

    using Completion = std::function<void(const QZ_ImError &error)>;

    virtual ~QZ_ImCloud() = default;

    virtual void start(const QZ_ImCloudOptions &options) = 0;
    virtual void addDelegate(QZ_ImCloudDelegate *delegate) = 0;
    virtual void removeDelegate(QZ_ImCloudDelegate *delegate) = 0;

    virtual bool isLoggedIn() const = 0;
    virtual QString currentUserName() const = 0;
    // Logs in without blocking; done runs once on the main thread. The password is never kept.
    virtual void login(const QString &userName, const QString &password, Completion done) = 0;
    virtual void setAutoLogin(bool autoLogin) = 0;
    // The steps a login is followed by on the vendor's cloud; ours has nothing to migrate or fetch.
    virtual void migrateData() = 0;
    virtual void fetchPushOptions() = 0;
    // Logs out; the push token stays bound.
    virtual void logout() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Places a call; an empty call id when none could be placed. A receive-only call negotiates
    // no outgoing picture or sound at all.
    virtual QZ_ImCall placeCall(const QString &userName, bool video, bool receiveOnly) = 0;
    // Non-zero while the call is in progress (ringing, connected or accepted).
    virtual int callStatus(const QString &callId) const = 0;
    virtual void endCall(const QString &callId, int reason) = 0;
    // done runs once on the main thread, with an error when the call could not be answered.
    virtual void answerCall(const QString &callId, Completion done) = 0;
    virtual void pauseVoiceAndVideo(const QString &callId) = 0;
    virtual void resumeVoiceAndVideo(const QString &callId) = 0;
    virtual void setMuted(const QString &callId, bool muted) = 0;
    virtual void switchCamera(const QString &callId, bool back) = 0;
    // The camera whose preview frames a call sends (none: calls send no picture).
    virtual void setCamera(QZ_CameraCapture *camera) = 0;

    // The installed cloud, else the IM library's (QZ_OnDemandImCloud).
    static QZ_ImCloud &instance();
    // Installs a cloud (not owned); nullptr returns to the library's.
    static void setInstance(QZ_ImCloud *cloud);
};
