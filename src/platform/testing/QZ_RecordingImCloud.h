#pragma once

#include "QZ_ImCloud.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

// A scripted IM cloud for tests and the demo. It remembers each operation as one line ("start
// <key>", "login <user>", "autoLogin off", "migrate", "pushOptions", "logout", "place <user>
// video|voice[ receive-only]", "end <id> <reason>", "answer <id>", "pause <id>", "resume <id>",
// "mute <id> on|off", "camera <id> back|front", "background", "foreground"), never a password.
// Logins and answers complete on the next turn of virtual time with the scripted error; the test
// plays the other end's events (ring, connected, accepted, ended, network, frames). A call the
// phone ends comes back as an end event on the next turn, as the cloud reports every end.
class QZ_RecordingImCloud : public QZ_ImCloud {
public:
    QStringList calls;
    // Scripts: the error the next logins (and answers) end with; whether a call can be placed.
    QZ_ImError loginError;
    QZ_ImError answerError;
    bool placeFails = false;

    void start(const QZ_ImCloudOptions &options) override { calls << QStringLiteral("start ") + options.appKey; }
    void addDelegate(QZ_ImCloudDelegate *delegate) override
    {
        if (!mDelegates.contains(delegate))
            mDelegates.append(delegate);
    }
    void removeDelegate(QZ_ImCloudDelegate *delegate) override { mDelegates.removeAll(delegate); }
    int delegateCount() const { return mDelegates.size(); }

    bool isLoggedIn() const override { return !mUser.isEmpty(); }
    QString currentUserName() const override { return mUser; }
    void login(const QString &userName, const QString &password, Completion done) override;
    void setAutoLogin(bool autoLogin) override
    {
        calls << (autoLogin ? QStringLiteral("autoLogin on") : QStringLiteral("autoLogin off"));
    }
    void migrateData() override { calls << QStringLiteral("migrate"); }
    void fetchPushOptions() override { calls << QStringLiteral("pushOptions"); }
    void logout() override
    {
        calls << QStringLiteral("logout");
        mUser.clear();
    }
    void applicationDidEnterBackground() override { calls << QStringLiteral("background"); }
    void applicationWillEnterForeground() override { calls << QStringLiteral("foreground"); }

    QZ_ImCall placeCall(const QString &userName, bool video, bool receiveOnly) override;
    int callStatus(const QString &callId) const override { return mStatus.value(callId, 0); }
    // As the cloud does, the end is reported back on the next turn of virtual time.
    void endCall(const QString &callId, int reason) override;
    void answerCall(const QString &callId, Completion done) override;
    void pauseVoiceAndVideo(const QString &callId) override { calls << QStringLiteral("pause ") + callId; }
    void resumeVoiceAndVideo(const QString &callId) override { calls << QStringLiteral("resume ") + callId; }
    void setMuted(const QString &callId, bool muted) override
    {
        calls << QStringLiteral("mute %1 %2").arg(callId, muted ? QStringLiteral("on") : QStringLiteral("off"));
    }
    void setCamera(QZ_CameraCapture *camera) override { mCamera = camera; }
    QZ_CameraCapture *camera() const { return mCamera; }
    void switchCamera(const QString &callId, bool back) override
    {
        calls << QStringLiteral("camera %1 %2").arg(callId, back ? QStringLiteral("back") : QStringLiteral("front"));
    }

    // ---- The other end and the service ----
    // A device rings the phone: the new call (its id "in<n>").
    QZ_ImCall ring(const QString &from, int type = 1);
    void connectCall(const QZ_ImCall &call);
    void acceptCall(const QZ_ImCall &call);
    // The call ends (any call, current or not); its status drops to 0.
    void endedCall(const QZ_ImCall &call, int reason, const QZ_ImError &error = {});
    void networkChanged(const QZ_ImCall &call, int state);
    void remoteFrame(const QZ_ImCall &call, const QImage &frame);
    // The sound devices an accepted call found, its media breaking down, and the levels of its sound.
    void sound(const QZ_ImCall &call, const QZ_ImCallSound &sound);
    void mediaFailed(const QZ_ImCall &call);
    void soundLevels(const QZ_ImCall &call, float sent, float received);
    void loggedInElsewhere();
    void removedFromServer();
    // The last call placed (empty before any).
    QZ_ImCall lastPlaced() const { return mLastPlaced; }

private:
    template <typename Event>
    void each(Event event)
    {
        const QList<QZ_ImCloudDelegate *> delegates = mDelegates;
        for (QZ_ImCloudDelegate *delegate : delegates)
            event(delegate);
    }

    QList<QZ_ImCloudDelegate *> mDelegates;
    QString mUser;
    QHash<QString, int> mStatus;
    QHash<QString, QZ_ImCall> mCalls;
    QZ_ImCall mLastPlaced;
    QObject mClock; // the pending answers end with the cloud
    QZ_CameraCapture *mCamera = nullptr;
    int mNextCall = 0;
};
