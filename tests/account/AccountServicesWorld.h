/*
 * Runs the login flow against two local simulators, one for devices and one for accounts. start()
 * brings both up once and writes a deployment file holding their addresses; setUp() then loads
 * that file for each test, chooses the edition and presents the login screen, and tearDown() takes
 * the flow, socket and window apart again. Tests drive the screens through top(), field() and
 * button(), and read what was shown from the shared recording notifier.
 */
#pragma once

#include "AccountServiceSimulator.h"
#include "DevServer.h"
#include "DevServerAccountWords.h"
#include "DevServerDeployment.h"
#include "QZTestWorld.h"
#include "QZ_BaseViewController.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_KeyWindow.h"
#include "QZ_LoginViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketSession.h"
#include "QZ_SystemConfig.h"
#include "SimulatorDeployment.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

// The account screens on the login flow, against the simulated account service answering from
// the world that the simulated device server logs in against (the demo world), both over verified
// TLS on 127.0.0.1.
class AccountServicesWorld {
public:
    DevServer server;
    AccountServiceSimulator account;
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    QPointer<QZ_NavigationController> flow;

    // Once per test class.
    bool start()
    {
        // Both simulators must be listening before the deployment is written, since their ports go
        // into it.
        if (!server.listen() || !account.start() || !mDir.isValid())
            return false;
        const QJsonObject base = DevServerDeployment::readBase(QZ_SOURCE_DIR "/resources/deployment.json");
        // The account simulator gets the verify key from the same base deployment file that ships
        // with the application.
        account.setVerifyKey(base.value("httpVerifyKey").toString());
        account.serveWorld(server.world());
        mWords = std::make_unique<DevServerAccountWords>(server);
        // The oversea editions reach the account service through their own server role.
        const QString accountHost = QStringLiteral("127.0.0.1:%1").arg(account.port());
        // Both roles lead to the one simulator, so a request reaches it whichever of the two an
        // edition uses.
        const QMap<QString, QString> roles{{"A1", accountHost}, {"O1", accountHost}};
        mDeployment = SimulatorDeployment::write(mDir.path(), server.certificates(), server.hostPort(), roles);
        return !mDeployment.isEmpty();
    }

    // Before each test: a fresh application of the edition, a fresh world and the login screen on top.
    void setUp(int edition)
    {
        QZTestWorld::reset();
        QZ_DeploymentConfig::shared().loadFile(mDeployment);
        // The old shared configuration is dropped first, so the edition is set on a fresh one made
        // after the deployment was loaded.
        QZ_SystemConfig::resetShared();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        QZ_SocketCommandRegistry::registerAll(QZ_SocketCommandTable::shared());
        QZ_SocketSession::install(QZ_SocketCommandTable::shared());
        // Undoes whatever an earlier test changed in the world that start() handed to the account
        // simulator.
        server.world() = DevServerWorld::demo();
        account.clearReceived();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        // The key window is set before any screen is created.
        QZ_KeyWindow::setWindow(mWindow.get());
        mWindow->show();
        login = new QZ_LoginViewController;
        flow = new QZ_NavigationController(login);
        flow->presentIn(mWindow.get());
    }

    void tearDown()
    {
        // The flow goes first, while the socket engine and its window still exist. If it is
        // already gone the pointer is null and the delete does nothing.
        delete flow.data();
        QZ_SocketEngine::destoryShareSocket();
        server.dropConnections();
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
    }

    QZ_BaseViewController *top() const { return flow ? flow->topViewController() : nullptr; }
    QWidget *window() const { return mWindow.get(); }

    // Looks the widget up by object name among all descendants; null when the screen has none of
    // that name and type.
    static QLineEdit *field(QWidget *screen, const char *name) { return screen->findChild<QLineEdit *>(name); }
    static QPushButton *button(QWidget *screen, const char *name) { return screen->findChild<QPushButton *>(name); }

    // The texts of one kind of notice, in the order the notifier lists them.
    QStringList shown(const QString &kind) const
    {
        QStringList texts;
        for (const auto &item : notifier.shownOfKind(kind))
            texts << item.text;
        return texts;
    }

    // Turns null by itself once the screen is deleted.
    QPointer<QZ_LoginViewController> login;

private:
    // Holds the written deployment file, so it must live as long as tests keep loading it.
    QTemporaryDir mDir;
    QString mDeployment;
    std::unique_ptr<DevServerAccountWords> mWords;
    std::unique_ptr<QWidget> mWindow;
};
