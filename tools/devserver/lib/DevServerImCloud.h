#pragma once

#include "DevServerWatchCamera.h"
#include "QZ_ImMediaCall.h"
#include "QZ_ImSignal.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QWebSocket;
class QWebSocketServer;
class DevServerSecondFamily;

// The IM cloud's service on a loopback port, over TLS with the shared test CA: the signalling of
// QZ_ImSignal as WebSocket text messages at "wss://127.0.0.1:<port>/im". The guardians of the
// second family's world log in with their uid as name and password; the devices are their
// "chatId"s, played here: a device a phone calls rings ("ringing"), then accepts after a moment,
// declines, is busy or stays silent as scripted; a device rings its guardians on command (ring()).
// The device end of a call sends a moving test picture and a tone through the IM library's own
// media (QZ_ImMediaCall, from the library qz_imcloud built beside it, loaded with the first call).
// Each phone's "ping" is answered with a "pong". Faults: every phone's link dropped, or a stalled
// service that keeps the links open and answers nothing. The commands of the control channel:
// "im ring <chatId>", "im elsewhere <uid>", "im net <state>", "im answer <chatId>
// accept|decline|busy|silent", "im drop", "im stall on|off".
class DevServerImCloud : public QObject {
    Q_OBJECT
public:
    enum class Answer { Accept, Decline, Busy, Silent };
    // A device rings a while before it answers.
    static constexpr int kAnswerMsecs = 4000;

    explicit DevServerImCloud(DevServerSecondFamily &family, QObject *parent = nullptr);
    ~DevServerImCloud() override;

    bool start();
    quint16 port() const;
    QString endpoint() const;

    void setAnswer(const QString &chatId, Answer answer) { mAnswers.insert(chatId, answer); }
    void setAnswerDelay(int msecs) { mAnswerMsecs = msecs; }
    // The device calls every logged-in guardian of it; the number of phones it rang.
    int ring(const QString &chatId, bool video = true);
    // The uid's session is closed as logged in elsewhere; false when it has none.
    bool loggedInElsewhere(const QString &uid);
    // Every call in progress hears the network state.
    int setNetwork(int state);
    // Closes every phone's link at once, as a network that goes away does; the number closed.
    int dropLinks();
    // While stalled the links stay open and nothing that comes is read or answered.
    void setStalled(bool stalled) { mStalled = stalled; }
    QStringList execute(const QStringList &words);
    static QString help();

    // Calls as "<caller> -> <callee> <state>", state ringing, accepted or "ended <reason>".
    const QStringList &calls() const { return mLog; }
    QStringList loggedIn() const { return mSessions.keys(); }

    // Whether the device end sends its camera's picture of the child and its tone (on by default).
    void setMedia(bool media) { mMediaOn = media; }
    // Whether the device end's sound is its tone (by default) or silence, from the next call on.
    void setSounding(bool sounding) { mSounding = sounding; }
    // Remote frames the device end received from phones, over all calls.
    int framesFromPhones() const { return mFramesFromPhones; }

signals:
    void signalled(const QString &user, const QString &type);

private:
    struct Call {
        QString id;
        QString phoneUser;
        QString device;
        bool deviceIsCaller = false;
        bool video = true;
        bool accepted = false;
        std::unique_ptr<QZ_ImMediaCall> media;
        // The watch's camera and the clock that sends its frames, in video calls.
        std::unique_ptr<DevServerWatchCamera> camera;
        std::unique_ptr<QTimer> frames;
    };
    void newConnection();
    void received(QWebSocket *socket, const QString &text);
    void send(QWebSocket *socket, const QZ_ImSignal &signal);
    void sendTo(const QString &user, const QZ_ImSignal &signal);
    void endCall(const QString &callId, int reason, bool tellPhone);
    void accept(Call &call);
    // Sends the watch camera's picture into the call's media, fifteen frames a second.
    void startCamera(Call &call, const QSize &size);
    static constexpr int kCameraFrameMsecs = 66;
    bool isGuardianOf(const QString &uid, const QString &chatId) const;
    static std::unique_ptr<QZ_ImMediaCall> createMedia(const QString &callId, const QZ_ImMediaCall::Options &options,
                                                       QZ_ImMediaCall::Hooks hooks);

    DevServerSecondFamily &mFamily;
    QWebSocketServer *mServer = nullptr;
    QHash<QString, QPointer<QWebSocket>> mSessions; // logged-in user -> socket
    QHash<QString, std::shared_ptr<Call>> mCalls;
    QHash<QString, Answer> mAnswers;
    QStringList mLog;
    bool mMediaOn = true;
    bool mSounding = true;
    int mFramesFromPhones = 0;
    int mAnswerMsecs = kAnswerMsecs;
    int mNextCall = 1;
    bool mStalled = false;
};
