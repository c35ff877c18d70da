#pragma once

#include "QZ_ImCloud.h"
#include "QZ_ImMediaCall.h"
#include "QZ_ImSignal.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <functional>
#include <memory>

class QTimer;
class QWebSocket;

// Size: one class because login, calls and their media all follow the one WebSocket and its messages; the
// cloud interface it serves has some twenty calls of a few lines each.
// The IM cloud on our own signalling: JSON messages over a TLS WebSocket to the deployment's
// endpoint, trusting the system's CAs and the deployment's CA file, never anything else. The
// calls' media run beside it (QZ_ImMediaCall). A keep-alive notices a dead link in bounded time;
// a lost link is reported (imConnectionStateChanged), and logging in again is the caller's. Nothing
// of a message's content is logged; a message the codec drops costs one log line.
class QZ_SignalImCloud : public QObject, public QZ_ImCloud {
    Q_OBJECT
public:
    QZ_SignalImCloud();
    ~QZ_SignalImCloud() override;

    void start(const QZ_ImCloudOptions &options) override;
    void addDelegate(QZ_ImCloudDelegate *delegate) override;
    void removeDelegate(QZ_ImCloudDelegate *delegate) override;
    bool isLoggedIn() const override { return !mUser.isEmpty(); }
    QString currentUserName() const override { return mUser; }
    void login(const QString &userName, const QString &password, Completion done) override;
    void setAutoLogin(bool) override {}
    void migrateData() override {}
    void fetchPushOptions() override {}
    void logout() override;
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    QZ_ImCall placeCall(const QString &userName, bool video, bool receiveOnly) override;
    int callStatus(const QString &callId) const override;
    void endCall(const QString &callId, int reason) override;
    void answerCall(const QString &callId, Completion done) override;
    void pauseVoiceAndVideo(const QString &callId) override;
    void resumeVoiceAndVideo(const QString &callId) override;
    void setMuted(const QString &callId, bool muted) override;
    void switchCamera(const QString &callId, bool back) override;
    void setCamera(QZ_CameraCapture *camera) override { mCamera = camera; }

private:
    struct Call {
        QZ_ImCall call;
        int status = 1; // 1 ringing, 2 accepted
        bool caller = false;
        bool receiveOnly = false;
        bool paused = false;
        std::unique_ptr<QZ_ImMediaCall> media;
    };

    void send(const QZ_ImSignal &signal);
    void received(const QString &text);
    void disconnected();
    // A link that stays silent past the keep-alive's limit is given up.
    void linkSilent();
    void startMedia(Call &call);
    void dropCall(const QString &callId);
    void stopPreview(const QString &callId);
    template <typename Event>
    void each(Event event)
    {
        const QList<QZ_ImCloudDelegate *> delegates = mDelegates;
        for (QZ_ImCloudDelegate *delegate : delegates)
            event(delegate);
    }
    // Runs on the next turn of the event loop, unless this cloud is gone by then.
    void later(std::function<void()> action);

    QZ_ImCloudOptions mOptions;
    QSslConfiguration mSsl;
    QWebSocket *mSocket = nullptr;
    // While the link is open: a keep-alive at every tick, and the link given up when nothing at all
    // came for three ticks.
    QTimer *mKeepAlive = nullptr;
    QTimer *mSilence = nullptr;
    QList<QZ_ImCloudDelegate *> mDelegates;
    QString mUser;
    QString mPendingUser;
    Completion mPendingLogin;
    QByteArray mQueuedLogin;
    QHash<QString, std::shared_ptr<Call>> mCalls;
    bool mToldNoEndpoint = false;
    bool mToldClearEndpoint = false;
    QZ_CameraCapture *mCamera = nullptr;
    // The call whose picture the camera's preview feeds.
    QString mPreviewCall;
};
