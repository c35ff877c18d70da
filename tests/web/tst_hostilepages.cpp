// Pages that try to flood or exhaust the application, on QtWebEngine from hosts on 127.0.0.1: a
// story page that alerts 2,000 times, a news page whose body never ends, and a news page whose
// renderer is killed.

#include "QZTest.h"

#include "EnginePage.h"
#include "QZTestDeployment.h"
#include "QZ_AlertQueue.h"
#include "QZ_BoundedWebView.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DesktopNotifications.h"
#include "QZ_NewsViewController.h"
#include "QZ_WebViewFactory.h"
#include "QZ_WidgetNotifier.h"
#include "StoryWebWorld.h"
#include "WebScreenFixture.h"

#include <QDBusConnection>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>

namespace {
constexpr int kFloodAlerts = 2000; // the simulator's flooding page

// A host on 127.0.0.1 whose news pages never end: it answers each page request with a page's
// headers and then sends a little more of its body at every tick, for as long as the peer keeps
// the connection. Other addresses are not found. Its connections close with it.
class EndlessPageHost : public QObject {
public:
    static constexpr int kTickMsecs = 20;

    bool start()
    {
        connect(&mServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = mServer.nextPendingConnection())
                serve(socket);
        });
        return mServer.listen(QHostAddress::LocalHost);
    }
    QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(mServer.serverPort()); }
    // Pages whose body is still being sent.
    int sending() const { return mSending; }

private:
    void serve(QTcpSocket *socket)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (socket->property("answered").toBool() || !socket->canReadLine())
                return;
            socket->setProperty("answered", true);
            if (!socket->readLine().startsWith("GET /news/")) {
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                          "Connection: close\r\n\r\n<!DOCTYPE html><html><head><title>endless</title></head><body>");
            ++mSending;
            connect(socket, &QTcpSocket::disconnected, this, [this] { --mSending; });
            auto *tick = new QTimer(socket);
            connect(tick, &QTimer::timeout, socket, [socket] { socket->write(QByteArray("<p>more</p>\n").repeated(40)); });
            tick->start(kTickMsecs);
        });
    }

    QTcpServer mServer;
    int mSending = 0;
};

// The news tab on its own page host.
struct NewsOnHost {
    QTemporaryDir dir;
    std::unique_ptr<WebScreenFixture> fixture;
    QZ_NewsViewController *screen = nullptr;

    bool open(const EndlessPageHost &host)
    {
        const QJsonObject root{{"hosts", QJsonObject{{"N1", host.hostAndPort()}}}, {"httpScheme", "http"}};
        if (!loadTestDeployment(dir.path(), root))
            return false;
        fixture = std::make_unique<WebScreenFixture>();
        screen = new QZ_NewsViewController;
        fixture->navigation()->pushViewController(screen);
        fixture->settle();
        return screen->mShowWebView();
    }
};
} // namespace

class TestHostilePages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QZTestWorld::reset();
        // The first view of a process starts the engine's own processes, which on a loaded small
        // machine under the sanitizers takes longer than a page: here, once.
        const std::unique_ptr<QZ_WebView> first = QZ_WebViewFactory::create();
        QVERIFY2(first, "the web engine did not load");
        QSignalSpy loaded(first->widget(), SIGNAL(loadFinished(bool)));
        first->loadHtml(QStringLiteral("<title>-</title>"), QUrl(QStringLiteral("https://127.0.0.1/")));
        QVERIFY(loaded.wait(QZTest::kEventMsecs));
    }

    // The story page's alerts wait in the application's notifier: one card on screen, the queue's
    // bound behind it, each alert past it dropped with a line in the log, and the page goes on.
    void aStoryPageFloodingAlertsStaysWithinTheBound()
    {
        StoryWebWorld w;
        QVERIFY(w.setUp());
        const auto tearDown = qScopeGuard([&w] { w.tearDown(); });
        QZ_WidgetNotifier notifier(new QZ_DesktopNotifications(QDBusConnection(QString()), this));
        QZ_Notifier::setInstance(&notifier);
        const auto restore = qScopeGuard([] { QZ_Notifier::setInstance(&QZTestWorld::notifier()); });
        for (int i = 0; i < kFloodAlerts - 1 - QZ_AlertQueue::kPlainAlertBound; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^alert dropped")));

        const QString page = w.page(QStringLiteral("test/alert-flood.html"));
        auto *screen = w.openSale(page);
        QVERIFY(screen);
        QTRY_COMPARE_WITH_TIMEOUT(StoryWebWorld::pageTitle(screen), QStringLiteral("after-flood"), StoryWebWorld::kLoadMsecs);
        QCOMPARE(StoryWebWorld::run(screen, QStringLiteral("6 * 7")).toInt(), 42);

        QCOMPARE(w.window->findChildren<QZ_CustomTitleAlertView *>().size(), 1);
        const QZ_AlertQueue &alerts = notifier.alerts();
        QCOMPARE(alerts.current()->title, QUrl(page).host());
        QCOMPARE(alerts.current()->message, QStringLiteral("来自页面的提示 0"));
        QCOMPARE(alerts.waiting().size(), QZ_AlertQueue::kPlainAlertBound);
        QCOMPARE(alerts.waiting().last().message, QStringLiteral("来自页面的提示 %1").arg(kFloodAlerts - 1));
    }

    // A body that never ends is stopped at the bound: the host sees its connection closed and the
    // tab's busy view goes.
    void aNeverEndingNewsPageIsStoppedAtTheBound()
    {
        QZTestWorld::reset();
        EndlessPageHost host;
        QVERIFY(host.start());
        NewsOnHost news;
        QVERIFY(news.open(host));
        QTRY_VERIFY_WITH_TIMEOUT(host.sending() == 1 && news.screen->mNetHud(), QZTest::kEventMsecs);

        QZ_Timing::advance(QZ_BoundedWebView::kLoadTimeoutMsecs - 1);
        QVERIFY(news.screen->mNetHud());
        QZ_Timing::advance(1);
        QVERIFY(!news.screen->mNetHud());
        QTRY_COMPARE_WITH_TIMEOUT(host.sending(), 0, QZTest::kEventMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(!EnginePage(news.screen->mShowWebView()).isLoading(), QZTest::kEventMsecs);
    }

    // A renderer killed while its page loads ends the load as a failure, told by the view itself
    // (the engine may tell of the load too): the busy view goes at once, not at its own time-out.
    void aKilledRendererFailsTheLoad()
    {
        QZTestWorld::reset();
        EndlessPageHost host;
        QVERIFY(host.start());
        NewsOnHost news;
        QVERIFY(news.open(host));
        const EnginePage page(news.screen->mShowWebView());
        QVERIFY(page.object());
        QTRY_VERIFY_WITH_TIMEOUT(host.sending() == 1 && news.screen->mNetHud() && page.renderProcessPid() > 0,
                                 QZTest::kEventMsecs);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^web page renderer ended")));
        QCOMPARE(::kill(pid_t(page.renderProcessPid()), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!news.screen->mNetHud(), QZTest::kEventMsecs);
    }
};

QZ_TEST_REGISTER(TestHostilePages)
#include "tst_hostilepages.moc"
