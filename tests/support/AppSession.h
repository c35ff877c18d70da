#pragma once

#include "QZLib.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Preferences.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketSession.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"

#include <QWidget>
#include <memory>

// The application, started through its facade with a saved account, against whatever simulated
// service the deployment file names. Network I/O waits on the event loop; the application's
// delays run on virtual time.
class AppSession {
public:
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    QStringList readWords; // words the application parsed ("QZ_SocketReadData" cmd), in order

    // Before each test: a fresh application world reading the deployment.
    void setUp(const QString &deployment)
    {
        QZTestWorld::reset();
        QZ_DeploymentConfig::shared().loadFile(deployment);
        QZ_SystemConfig::resetShared();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        mWindow->show();
        readWords.clear();
        QZ_NotificationCenter::defaultCenter()->addObserver(
            mWindow.get(), QStringLiteral("QZ_SocketReadData"),
            [this](const QZ_Notification &n) { readWords << n.userInfo.value(QStringLiteral("cmd")).toString(); });
    }

    void tearDown()
    {
        QZLib::destoryLib();
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
    }

    // The facade's automatic login with the guardian's saved account, through the wearer list and
    // the latest data that follow it. False when a step did not come.
    bool logIn(const QString &loginName, const QString &password)
    {
        QZ_Preferences::standard().setValue("qz_loginName", loginName);
        QZ_Preferences::standard().setValue("qz_autoLogin", true);
        QZ_Preferences::standard().setValue("qz_loginType", 1);
        QZTestWorld::secrets().writeSecret("qz_loginPassword", password, {});
        QZLib::shareQZ();
        QZ_Timing::advance(QZLib::kAutoLoginDelayMsecs);
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // The first handshake of a process loads the system's CAs.
        if (!QTest::qWaitFor([data] { return data->mLoginSuccess; }, QZTest::kEventMsecs))
            return false;
        QZ_Timing::advance(QZ_SocketSession::kFollowUpDelayMsecs);
        if (!waitForRead(QStringLiteral("R_Q_WEARER")))
            return false;
        QZ_Timing::advance(QZ_SocketSession::kFollowUpDelayMsecs);
        return waitForRead(QStringLiteral("R_Q_TLD"));
    }

    // Waits until the application has parsed this many frames of the word.
    bool waitForRead(const QString &word, int count = 1)
    {
        return QTest::qWaitFor([&] { return readWords.count(word) >= count; }, QZTest::kEventMsecs);
    }

    // Sends a request and waits for the application to parse its reply: everything the server
    // sent this connection before that reply has been read by then.
    bool roundTrip(const QString &request, const QString &replyWord)
    {
        const int before = int(readWords.count(replyWord));
        QZ_SocketPackageSender::send(request);
        return waitForRead(replyWord, before + 1);
    }

    // "title|text" of every alert shown.
    QStringList alertTexts() const
    {
        QStringList texts;
        for (const auto &shown : notifier.shownOfKind(QStringLiteral("alert")))
            texts << shown.title + QLatin1Char('|') + shown.text;
        return texts;
    }

private:
    std::unique_ptr<QWidget> mWindow;
};
