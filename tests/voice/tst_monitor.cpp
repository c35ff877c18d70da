#include "AppOnDemoWorld.h"
#include "QZ_MonitorViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_SocketWatchDo.h"

#include <QPointer>
#include <QPushButton>

namespace {
const QString kGuardian = QStringLiteral("13800000000");

bool waitForExchange(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, QZTest::kEventMsecs);
}

QStringList alertTexts()
{
    return QZTestWorld::notifier().textsOfKind(QStringLiteral("alert"));
}

const QString kFnsPrompt = QStringLiteral("回拨监听号码必须是亲情号码,请设置亲情号码!");
} // namespace

// Remote listening against the simulated server: the family-number check of each list form, the
// list refreshed a second after loading, the prompts, and the replies that close the screen.
class TstMonitor : public QObject {
    Q_OBJECT
    AppOnDemoWorld app;
    QPointer<QZ_NavigationController> navigation;
    QPointer<QZ_MonitorViewController> monitor;

    QVariantMap watchOf(const QString &productId, const QString &userMobile = kGuardian) const
    {
        for (const QVariant &entry : QZ_GlobalData::shareQZData()->getTotalDeviceArray())
            if (entry.toMap().value("productId").toString().compare(productId, Qt::CaseInsensitive) == 0) {
                QVariantMap device = entry.toMap();
                device.insert("userMobile", userMobile);
                return device;
            }
        return {};
    }
    // The screen above a root screen, so that closing it shows as the stack going back to one.
    QZ_MonitorViewController *open(const QVariantMap &device)
    {
        navigation = new QZ_NavigationController(new QZ_BaseViewController);
        navigation->presentIn(QZ_KeyWindow::window());
        monitor = new QZ_MonitorViewController;
        monitor->setMDeviceInfo(device);
        navigation->pushViewController(monitor);
        return monitor;
    }
    QStringList framesOf(const QString &word) const
    {
        QStringList frames;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == word)
                frames << QString::fromUtf8(frame.payload);
        return frames;
    }
    static void cacheNumbers(const QVariantMap &device, const QString &number)
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        const QString imei = device.value("imei").toString();
        data->deleteOneDeviceFamilyNumWithImei(imei);
        data->saveOneDeviceContactInfoWithImei({}, imei);
        if (number.isEmpty())
            return;
        const QVariantList list{QVariantMap{{"mobile", number}}};
        if (device.value("productId") == "p3708")
            data->saveOneDeviceContactInfoWithImei({{"ctts", list}}, imei);
        else
            data->addOneDeviceFamilyNumWithImei(list, imei);
    }

private slots:
    void initTestCase() { QVERIFY(app.start()); }
    void init()
    {
        app.setUp();
        QVERIFY(app.logIn(kGuardian, "demo1234"));
        app.server.clearReceived();
    }
    void cleanup()
    {
        delete navigation.data();
        app.tearDown();
    }

    void callBackOnlyForAnExactListedNumber_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("sends");
        QTest::newRow("family numbers") << "vq18w" << kGuardian << true;
        QTest::newRow("extended family numbers") << "vq71" << kGuardian << true;
        QTest::newRow("contacts") << "p3708" << kGuardian << true;
        QTest::newRow("with a space") << "vq71" << "138 00000000" << false;
        QTest::newRow("country prefix") << "vq71" << "+8613800000000" << false;
        QTest::newRow("contacts' number in the family list") << "p3708" << QString() << false;
    }
    void callBackOnlyForAnExactListedNumber()
    {
        QFETCH(QString, productId);
        QFETCH(QString, listed);
        QFETCH(bool, sends);
        const QVariantMap device = watchOf(productId);
        cacheNumbers(device, listed);
        if (listed.isEmpty()) // the number among the family numbers does not count for a contacts watch
            QZ_GlobalData::shareQZData()->addOneDeviceFamilyNumWithImei({QVariantMap{{"mobile", kGuardian}}}, device.value("imei"));
        open(device)->startMonitorBtnAction();
        const QString imei = device.value("imei").toString();
        if (sends) {
            QVERIFY(waitForExchange([&] { return !framesOf("CMD").isEmpty(); }));
            QCOMPARE(framesOf("CMD").first().section('&', 1), QStringLiteral("8008&%1&vq*dhjt*%2*1*%1*").arg(imei, kGuardian));
            QVERIFY(!monitor->startButton()->isEnabled());
            QVERIFY(monitor->isBusy());
        } else {
            QCOMPARE(alertTexts(), QStringList{kFnsPrompt});
            QTest::qWait(50); // nothing goes out on the wire meanwhile
            QVERIFY(framesOf("CMD").isEmpty());
        }
    }

    void emptyCacheIsRefreshedAfterASecond()
    {
        const QVariantMap device = watchOf("vq71");
        cacheNumbers(device, {});
        open(device);
        QZ_Timing::advance(QZ_MonitorViewController::kCheckDelayMsecs - 1);
        QVERIFY(framesOf("Q_FN_EX").isEmpty());
        QZ_Timing::advance(1);
        QVERIFY(monitor->isBusy());
        QVERIFY(waitForExchange([&] { return app.readWords.contains("R_Q_FN_EX"); }));
        QVERIFY(!monitor->isBusy());
        // The demo world's family numbers hold the guardian's number: no prompt.
        QVERIFY(alertTexts().isEmpty());
    }

    void refreshedListStillLackingTheNumberPromptsWhileVisible_data()
    {
        QTest::addColumn<bool>("covered");
        QTest::newRow("visible") << false;
        QTest::newRow("covered by another screen") << true;
    }
    void refreshedListStillLackingTheNumberPromptsWhileVisible()
    {
        QFETCH(bool, covered);
        const QVariantMap device = watchOf("vq71", QStringLiteral("13811112222"));
        cacheNumbers(device, {});
        open(device);
        QZ_Timing::advance(QZ_MonitorViewController::kCheckDelayMsecs);
        if (covered)
            navigation->pushViewController(new QZ_BaseViewController);
        QVERIFY(waitForExchange([&] { return app.readWords.contains("R_Q_FN_EX"); }));
        QCOMPARE(alertTexts(), covered ? QStringList() : QStringList{kFnsPrompt});
    }

    void repliesThatCloseTheScreen_data()
    {
        QTest::addColumn<QString>("reply"); // %1: the screen's IMEI
        QTest::addColumn<bool>("closes");
        QTest::newRow("taken, this watch") << "ACM&0&8008&%1&ok" << true;
        QTest::newRow("taken, four fields") << "ACM&0&8008&%1" << true;
        QTest::newRow("taken, another watch") << "ACM&0&8008&860000000000099&ok" << false;
        QTest::newRow("refused") << "ACM&1&8008&%1" << false;
        QTest::newRow("another request") << "ACM&0&8016&%1&ok" << false;
    }
    void repliesThatCloseTheScreen()
    {
        QFETCH(QString, reply);
        QFETCH(bool, closes);
        const QVariantMap device = watchOf("vq71");
        cacheNumbers(device, kGuardian);
        open(device)->startMonitorBtnAction();
        QVERIFY(!monitor->startButton()->isEnabled());
        QZ_SocketWatchDo::parseWatchDoResponse(reply.arg(device.value("imei").toString()));
        QCOMPARE(navigation->viewControllers().size(), closes ? 1 : 2);
        if (!closes) {
            QVERIFY(monitor->startButton()->isEnabled());
            QVERIFY(!monitor->isBusy());
        }
    }
};

QZ_TEST_REGISTER(TstMonitor)
#include "tst_monitor.moc"
