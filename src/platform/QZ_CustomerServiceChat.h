#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// The customer-service chat service. There is no Linux library for it: this layer answers a start
// with a client id of its own, keeps the online receiver and the device token, shows the chat page
// the application installed (QZ_CustomerServicePages) and counts the chat screens it is asked to
// show and take away. No agent answers on this machine: the texts the user sends are kept. A test
// (or the embedding program) can feed in a new message, which reaches the receiver as the real
// service's callback would.
class QZ_CustomerServiceChat : public QObject {
    Q_OBJECT
public:
    using StartCompletion = std::function<void(const QString &clientId, const QString &error)>;
    using MessageReceiver = std::function<void()>;

    static QZ_CustomerServiceChat *shared();

    // Answers later on the main loop.
    void startWithAppKey(const QString &appKey, StartCompletion completion);
    void setClientOnline(MessageReceiver receiver);
    void registerDeviceToken(const QByteArray &token) { mToken = token; }
    void showChatScreen(QObject *navigation);
    void removeChatScreen();
    void sendText(const QString &text) { mSentTexts << text; }

    // What the service would deliver.
    void feedNewMessage();
    // The next start answers with this error (empty: success).
    void scriptStartError(const QString &error) { mStartError = error; }

    QString appKey() const { return mAppKey; }
    bool isOnline() const { return bool(mReceiver); }
    QByteArray registeredToken() const { return mToken; }
    int chatScreensShown() const { return mShown; }
    int chatScreensRemoved() const { return mRemoved; }
    QStringList sentTexts() const { return mSentTexts; }
    void reset();

private:
    QZ_CustomerServiceChat() = default;

    QString mAppKey;
    QString mStartError;
    MessageReceiver mReceiver;
    QByteArray mToken;
    QStringList mSentTexts;
    int mShown = 0;
    int mRemoved = 0;
};
