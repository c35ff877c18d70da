/*
 * Runs the discovery tab against a local account service and follows which pages its scripted web
 * view is told to load. initTestCase() starts the service once and writes a deployment that points
 * to it; open() loads that file, sets login and watch records and builds the screen. The request
 * is then answered through the event loop, so tests look at the first page before waitForReply()
 * and at the effect of the reply after it.
 */
#include "AccountServiceSimulator.h"
#include "DevServerCertificates.h"
#include "DevServerDeployment.h"
#include "DevServerWorld.h"
#include "InfoScreenFixture.h"
#include "QZTest.h"
#include "QZ_AccountRequest.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_DiscoveryPartnerTitle.h"
#include "QZ_DiscoveryViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_NewsWebHost.h"
#include "QZ_SystemConfig.h"
#include "SimulatorDeployment.h"

#include <QTemporaryDir>

namespace {
const QString kGuardian = QStringLiteral("13800000000");

// An empty phone gives the page without a number, "find-.html".
QUrl findPage(const QString &phone)
{
    return QUrl(QZ_NewsWebHost::pageUrl(QStringLiteral("find-%1.html").arg(phone)));
}
} // namespace

// The discovery tab against the simulated account service answering "/member_info" from the demo
// world: which page it loads, when it asks, what a reply changes, and the partner titles.
class TstDiscoveryTab : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    // Path of the deployment written once in initTestCase(); each open() loads it again after its
    // reset.
    QString mDeployment;
    DevServerWorld mWorld = DevServerWorld::demo();
    AccountServiceSimulator mAccount;
    QZ_DiscoveryViewController *mScreen = nullptr;
    std::unique_ptr<InfoScreenFixture> mFixture;

    QZ_ScriptedWebView *page() const { return InfoScreenFixture::rootPage(mScreen->mShowWebView()); }
    // Pending requests are children of the screen, so none left means the reply, or a failure, has
    // been dealt with.
    bool requestInFlight() const { return !mScreen->findChildren<QZ_AccountRequest *>().isEmpty(); }

    static void logIn(bool in)
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->setMLoginSuccess(in);
        data->setMLoginUidStr(in ? QStringLiteral("10001") : QString());
    }

    // Stores a single watch whose "userMobile" is the number the tab can take for its page.
    static void deviceRecordsWith(const QString &mobile)
    {
        QZ_GlobalData::shareQZData()->saveNewDeviceArray(
            {QVariantMap{{"imei", "860000000000011"}, {"wearName", "小明"}, {"userMobile", mobile}}});
    }

    // The order matters: the deployment is loaded after the reset, and login and records are in
    // place before the screen is built, because it reads the number when its view loads. Requests
    // of earlier tests are cleared so that the counts below start at zero.
    void open(bool loggedIn, const QString &recordsMobile)
    {
        QZTestWorld::reset();
        QZ_DeploymentConfig::shared().loadFile(mDeployment);
        QZ_SystemConfig::resetShared();
        mAccount.clearReceived();
        logIn(loggedIn);
        deviceRecordsWith(recordsMobile);
        mScreen = new QZ_DiscoveryViewController;
        mFixture = std::make_unique<InfoScreenFixture>(mScreen);
    }

    // Runs the event loop until the request is gone, and fails the test at the time limit.
    void waitForReply() { QTRY_VERIFY_WITH_TIMEOUT(!requestInFlight(), QZTest::kEventMsecs); }

private slots:
    void initTestCase()
    {
        QVERIFY(mDir.isValid() && mAccount.start());
        const QJsonObject base = DevServerDeployment::readBase(QZ_SOURCE_DIR "/resources/deployment.json");
        // The service gets the same key as the base deployment, from which the test's deployment
        // is made.
        mAccount.setVerifyKey(base.value("httpVerifyKey").toString());
        mAccount.serveWorld(mWorld);
        // The port is known only once the service has started, so the deployment has to be written
        // after that.
        const QMap<QString, QString> roles{{"A1", QStringLiteral("127.0.0.1:%1").arg(mAccount.port())}};
        mDeployment = SimulatorDeployment::write(mDir.path(), DevServerCertificates::shared(), "127.0.0.1:1", roles);
        QVERIFY(!mDeployment.isEmpty());
    }

    void cleanup() { mFixture.reset(); }

    void loggedOutLoadsThePageWithoutNumberAndAsksNothing()
    {
        // The records do hold a number here; being logged out is what keeps it off the page and
        // stops the request.
        open(false, kGuardian);
        QCOMPARE(page()->loads(), QList<QUrl>{findPage({})});
        QVERIFY(!requestInFlight());
        QVERIFY(mAccount.received().isEmpty());
    }

    void newLoginShowsThePageWithoutNumberUntilTheReply()
    {
        open(false, QString());
        logIn(true);
        deviceRecordsWith(kGuardian); // read only when the view loaded
        // Coming back to the tab after the login loads the page again and sends the request, with
        // the number from the time the view loaded, which was empty.
        mFixture->reappear();
        QCOMPARE(page()->loads().last(), findPage({}));
        waitForReply();
        QCOMPARE(mAccount.received().size(), 1);
        const AccountServiceSimulator::Received &post = mAccount.received().first();
        QCOMPARE(post.path.endsWith("/member_info"), true);
        QStringList names;
        for (const auto &field : post.fields)
            names << field.first;
        QCOMPARE(names, (QStringList{"memberId", "opt", "auth", "info"}));
        QCOMPARE(post.field("opt"), QStringLiteral("3"));
        // One load at opening, one on return, and the last with the number from the reply.
        QCOMPARE(page()->loads(), (QList<QUrl>{findPage({}), findPage({}), findPage(kGuardian)}));
    }

    void replyDecidesTheNumber_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shownPhone");
        QTest::addColumn<QString>("verifyKey"); // empty: unchanged
        // A valid number other than the one shown loads the page a second time.
        QTest::newRow("ret 0 with another phone: its page") << QByteArray(R"({"ret":0,"data":{"phone":"13900000001"}})")
                                                            << "13900000001" << "";
        // This answer brings a new key: it is stored, and the page stays as it is.
        QTest::newRow("-107 with key: key stored, no reload") << QByteArray(R"({"ret":-107,"key":"Renewed-Key-42"})")
                                                              << kGuardian << "Renewed-Key-42";
        // The number becomes part of a page name, so text with slashes or dots must not get into
        // it.
        QTest::newRow("path in the phone: unused") << QByteArray(R"({"ret":0,"data":{"phone":"1/../x"}})") << kGuardian << "";
        // The phone is a JSON number here, and only text is accepted.
        QTest::newRow("phone not text: unused") << QByteArray(R"({"ret":0,"data":{"phone":13900000001}})") << kGuardian << "";
        QTest::newRow("not JSON: ignored") << QByteArray("<html>busy</html>") << kGuardian << "";
        QTest::newRow("other ret: ignored") << QByteArray(R"({"ret":5,"msg":"no"})") << kGuardian << "";
    }

    void replyDecidesTheNumber()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shownPhone);
        QFETCH(QString, verifyKey);
        // Scripted before open(), which already sends the request when logged in. The 3 is the
        // "opt" value of that request.
        mAccount.scriptRawReply(3, reply);
        open(true, kGuardian);
        // Read after open(), whose reset comes first, and before the reply is waited for, so it is
        // the key to compare with.
        const QString keyBefore = QZ_GlobalData::shareQZData()->mHttpVerifyKey;
        waitForReply();
        QCOMPARE(mAccount.received().size(), 1);
        QCOMPARE(page()->loads().first(), findPage(kGuardian));
        QCOMPARE(page()->loads().last(), findPage(shownPhone));
        // The same number means no second load: 1 when the page stays, 2 when it changes.
        QCOMPARE(page()->loads().size(), shownPhone == kGuardian ? 1 : 2);
        QCOMPARE(QZ_GlobalData::shareQZData()->mHttpVerifyKey, verifyKey.isEmpty() ? keyBefore : verifyKey);
        // Even replies that are refused or unreadable stay silent for the user.
        QVERIFY(QZTestWorld::notifier().shownOfKind("alert").isEmpty());
    }

    void partnerTitles_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("title");
        // The shipped deployment's partner values.
        QTest::newRow("story site") << "https://www.listen.partner.example/album/7" << "听故事";
        // The same address as above but over http gets no title.
        QTest::newRow("story site over http") << "http://www.listen.partner.example/album/7" << "";
        QTest::newRow("ask a doctor") << "https://m.doctor.partner.example/ask?id=3" << "问医生";
        // "/hezuodisease" also begins with "/hezuo", so the longer path has to be tried first or
        // this page would get the title of the next row.
        QTest::newRow("/hezuodisease before /hezuo") << "https://hezuo.health.partner.example/hezuodisease/cold" << "健康百科";
        QTest::newRow("/hezuo") << "https://hezuo.health.partner.example/hezuo/find" << "找医生";
        QTest::newRow("no partner") << "https://news.luvetra.example/news/article-1.html" << "";
    }

    void partnerTitles()
    {
        QFETCH(QString, address);
        QFETCH(QString, title);
        QZTestWorld::reset();
        QCOMPARE(QZ_DiscoveryPartnerTitle::titleForAddress(address), title);
    }

    void tappedPartnerLinkIsPushedUnderItsTitle()
    {
        open(false, QString());
        const QUrl link(QZ_DeploymentConfig::shared().partnerPage("healthCooperation").prepend("https://")
                        + "/hezuo/find.html");
        // False means the tab's own view does not follow the link. It opens on a pushed page
        // instead, and the load count at the end stays at 1.
        QVERIFY(!page()->tapLink(link));
        InfoScreenFixture::settle();
        QZ_WebViewController *pushed = mFixture->pushedPage();
        QVERIFY(pushed);
        QCOMPARE(pushed->mWebTitle(), QStringLiteral("找医生"));
        QCOMPARE(pushed->mShowType(), 0);
        QCOMPARE(page()->loads().size(), 1);
    }
};

QZ_TEST_REGISTER(TstDiscoveryTab)
#include "tst_discoverytab.moc"
