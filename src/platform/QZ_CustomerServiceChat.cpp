/*
 * Plays the chat service locally from one shared object: it answers starts, holds the receiver
 * that feedNewMessage() calls, and hands page requests to whatever pages are installed.
 */
#include "QZ_CustomerServiceChat.h"

#include "QZ_CustomerServicePages.h"

#include <QTimer>

QZ_CustomerServiceChat *QZ_CustomerServiceChat::shared()
{
    static QZ_CustomerServiceChat service;
    return &service;
}

void QZ_CustomerServiceChat::startWithAppKey(const QString &appKey, StartCompletion completion)
{
    mAppKey = appKey;
    // The scripted error is used up by this start, so the following one succeeds. The answer is
    // captured by value, and a reset() before it is delivered neither changes nor cancels it.
    const QString error = mStartError;
    mStartError.clear();
    const QString clientId = error.isEmpty() ? QStringLiteral("local-client") : QString();
    QTimer::singleShot(0, this, [clientId, error, completion = std::move(completion)] {
        if (completion)
            completion(clientId, error);
    });
}

void QZ_CustomerServiceChat::setClientOnline(MessageReceiver receiver)
{
    mReceiver = std::move(receiver);
}

void QZ_CustomerServiceChat::showChatScreen(QObject *navigation)
{
    // Counted even when no pages are installed and nothing appears.
    ++mShown;
    if (QZ_CustomerServicePages *pages = QZ_CustomerServicePages::installed())
        pages->pushPage(navigation);
}

void QZ_CustomerServiceChat::removeChatScreen()
{
    ++mRemoved;
    if (QZ_CustomerServicePages *pages = QZ_CustomerServicePages::installed())
        pages->removePage();
}

void QZ_CustomerServiceChat::feedNewMessage()
{
    if (mReceiver)
        mReceiver();
}

void QZ_CustomerServiceChat::reset()
{
    mAppKey.clear();
    mStartError.clear();
    mReceiver = nullptr;
    mToken.clear();
    mSentTexts.clear();
    mShown = 0;
    mRemoved = 0;
}
