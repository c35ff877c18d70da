/*
 * Runs a login from typed text to server reply: the real fields are filled, the button is clicked,
 * and the outcome is read from the shared account data, the notifier and whether the flow still
 * exists. The server and its deployment file live for the whole class, while the window, the
 * configuration and the socket commands are set up again before each test. Replies arrive through
 * the event loop, so the tests wait for a result before they check the details.
 */
#include "DevServer.h"
#include "DevServerAccountWords.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketSession.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_LoginViewController.h"
#include "SimulatorDeployment.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

// The login screen against the device-server simulator over verified TLS on 127.0.0.1, with the
// simulator's demo guardian.
class TstLoginAgainstSimulator : public QObject {
    Q_OBJECT

    DevServer mServer;
    // Built on mServer, so it is released in cleanupTestCase() while the server still exists.
    std::unique_ptr<DevServerAccountWords> mWords;
    QTemporaryDir mDir;
    QString mDeployment;
    QZ_RecordingNotifier &mNotifier = QZTestWorld::notifier();
    std::unique_ptr<QWidget> mWindow;
    // The QPointer becomes null when the flow is deleted, which is how a test sees that the login
    // closed it.
    QPointer<QZ_NavigationController> mFlow;
    QPointer<QZ_LoginViewController> mScreen;

    void logIn(const QString &name, const QString &password)
    {
        mScreen = new QZ_LoginViewController;
        mFlow = new QZ_NavigationController(mScreen);
        mFlow->presentIn(mWindow.get());
        QTRY_VERIFY(mScreen->mIsShowing());
        mScreen->findChild<QLineEdit *>("mUsernameField")->setText(name);
        mScreen->findChild<QLineEdit *>("mPasswordField")->setText(password);
        QTest::mouseClick(mScreen->findChild<QPushButton *>("mLoginBtn"), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mServer.listen());
        // Written after listen(), because the file needs the host and port of the running server
        // as well as its certificates.
        mDeployment = SimulatorDeployment::write(mDir.path(), mServer.certificates(), mServer.hostPort());
        QVERIFY(!mDeployment.isEmpty());
        mWords = std::make_unique<DevServerAccountWords>(mServer);
    }

    void cleanupTestCase() { mWords.reset(); }

    void init()
    {
        QZTestWorld::reset();
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(mDeployment));
        QZ_SystemConfig::resetShared();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionMain);
        QZ_SocketCommandRegistry::registerAll(QZ_SocketCommandTable::shared());
        QZ_SocketSession::install(QZ_SocketCommandTable::shared());
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(mWindow.get());
        mWindow->show();
    }

    void cleanup()
    {
        // After a successful login this is already null, and deleting null does nothing. The
        // window goes last, since the flow was presented in it.
        delete mFlow.data();
        QZ_SocketEngine::destoryShareSocket();
        mServer.dropConnections();
        QZ_KeyWindow::setWindow(nullptr);
        mWindow.reset();
    }

    void demoGuardianLogsInAndTheFlowCloses()
    {
        logIn("13800000000", "demo1234");
        QTRY_VERIFY_WITH_TIMEOUT(!mFlow, QZTest::kEventMsecs);
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        QVERIFY(data->mLoginSuccess);
        QCOMPARE(data->mUserNameStr, QStringLiteral("13800000000"));
        QZ_Timing::advance(QZ_SocketSession::kFollowUpDelayMsecs); // the wearer list follows the login
        QTRY_COMPARE(mNotifier.visibleBusyCount(), 0);                // and shows busy until its reply
        QCOMPARE(data->getTotalDeviceArray().size(), 3);
    }

    void wrongPasswordKeepsTheScreen()
    {
        logIn("13800000000", "wrong-pass");
        QTRY_VERIFY_WITH_TIMEOUT(!mNotifier.shownOfKind("alert").isEmpty(), QZTest::kEventMsecs);
        // mFlow is tested before it is used, because a flow that closed by mistake would leave a
        // null pointer here.
        QVERIFY(mFlow && mFlow->isPresented());
        QVERIFY(!QZ_GlobalData::shareQZData()->mLoginSuccess);
    }
};

QZ_TEST_REGISTER(TstLoginAgainstSimulator)
#include "tst_loginagainstsimulator.moc"
