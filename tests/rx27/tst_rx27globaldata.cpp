/*
 * Runs the second family's device list against a simulated service and watches both the stored
 * records and the QZ_DeviceChanged events it posts. The fixture logs a guardian in and subscribes
 * a recorder before each test, so mUpdates holds the posted changes in order. A reload is
 * asynchronous: a test starts it, waits until its request object is gone and only then reads the
 * list. The later tests change the simulated world through a bind call or control commands, read
 * the queued pushes back as JSON lines, and in one case feed such a push to the push service to
 * see a reload follow.
 */
#include "AppDelegate.h"
#include "DevServerSecondFamilyControl.h"
#include "QZTest.h"
#include "QZ_DeviceNotices.h"
#include "QZ_HxGlobal.h"
#include "QZ_NotificationCenter.h"
#include "QZ_PushService.h"
#include "QZ_RX27DeviceOps.h"
#include "RX27ServiceWorld.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
using What = QZ_DeviceChanged::What;

// Gives one entry per device in list order, an empty string where the imei is missing, so
// comparing the result checks count and order as well as the imeis.
QStringList imeisOf(const QVariantList &devices)
{
    QStringList imeis;
    for (const QVariant &device : devices)
        imeis << device.toMap().value("imei").toString();
    return imeis;
}
} // namespace

// The second family's device list: reloaded from the simulated service, kept on failures, hidden
// and emptied at logout, changed by binds and pushes.
class TstRX27GlobalData : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    // Filled by the subscription made in init. A test that first prepares the list clears it, so
    // that only the changes of the checked step are compared.
    QList<What> mUpdates;
    // Context of the subscription, made anew for each test so that one test's recorder does not
    // serve the next.
    std::unique_ptr<QObject> mObserver;

    QZ_RX27GlobalData *family() { return QZ_RX27GlobalData::shareRX27Data(); }

    // Waits for the reload in flight (if any) to end.
    bool waitForReload()
    {
        // The running request is looked up as a child of the list object. No child means no reload
        // is running, and the answer is false at once instead of after a timeout.
        auto *job = family()->findChild<QZ_RX27Request *>();
        if (!job)
            return false;
        // Waits for the object's destruction, so a later lookup cannot find the old request again.
        // The spy has to exist before events are processed, or the signal could be missed.
        QSignalSpy done(job, &QObject::destroyed);
        return done.wait(QZTest::kEventMsecs);
    }

    // False means either that no request was started or that it did not end within kEventMsecs. A
    // failed reply still counts as an ended reload.
    bool reload()
    {
        family()->loadRX27Array();
        return waitForReload();
    }

private slots:
    void initTestCase() { QVERIFY(world.start()); }
    void init()
    {
        // The subscription comes last, after the world is set up and the login is done, so changes
        // posted by these steps do not end up in mUpdates.
        world.setUp();
        RX27ServiceWorld::logIn();
        mUpdates.clear();
        mObserver = std::make_unique<QObject>();
        QZ_AppEvent<QZ_DeviceChanged>::subscribe(mObserver.get(), [this](const QZ_DeviceChanged &change) { mUpdates << change.what; });
    }
    void cleanup()
    {
        // The observer goes before the world, so that tearing the world down is not recorded.
        mObserver.reset();
        world.tearDown();
    }

    // An empty "scripted" lets the service answer from its own data; otherwise it replaces the
    // reply to operation 2. "failure" is a regular expression, and an empty one means no warning
    // is expected.
    void reloadOutcomes_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QByteArray>("scripted");
        QTest::addColumn<QVariantMap>("current");
        QTest::addColumn<QStringList>("imeis");
        QTest::addColumn<QList<What>>("updates");
        QTest::addColumn<bool>("imLogin");
        QTest::addColumn<QVariantMap>("currentAfter");
        QTest::addColumn<QString>("failure"); // what the failed reload logs
        // The watch's imei is not among the demo devices, so a reload must leave it alone. The
        // stale device shares its imei with the first demo device but has an old name, so a reload
        // must overwrite it.
        const QVariantMap watch{{"imei", "860000000000011"}, {"wearName", "小明"}};
        const QVariantMap staleDevice{{"imei", "868000000000017"}, {"wearName", "旧名"}};
        const QStringList demo{"868000000000017", "868000000000025", "868000000000033"};
        QTest::newRow("the guardian's devices; a current watch stays current")
            << "10001" << QByteArray() << watch << demo << QList{What::Added} << true << watch << "";
        // The name must change from "旧名" to "乐乐", and relationshipName, which the stale record
        // lacks, must appear. Renaming alone would not be enough.
        QTest::newRow("a current device of the family is refreshed")
            << "10001" << QByteArray() << staleDevice << demo << QList{What::Added} << true
            << QVariantMap{{"wearName", "乐乐"}, {"relationshipName", "爸爸"}} << "";
        QTest::newRow("an empty list still posts add, no messaging login")
            << "10077" << QByteArray() << watch << QStringList() << QList{What::Added} << false << watch << "";
        // The expected imei ending in 099 is the device the test adds beforehand. Finding it
        // afterwards shows that the failed reload did not touch the list.
        QTest::newRow("error 1 keeps the list and posts nothing")
            << "10001" << QByteArray(R"({"error":1,"msg":"忙"})") << watch << QStringList{"868000000000099"} << QList<What>()
            << false << watch << "failed: error 1";
        QTest::newRow("a record without nickName gets no wearName")
            << "10001" << QByteArray(R"({"error":0,"list":[{"imei":"868000000000058"}]})") << watch
            << QStringList{"868000000000058"} << QList{What::Added} << true << watch << "";
        // A reply is taken whole or not at all: the valid record at index 0 is not adopted because
        // index 1 holds the number 7. The message names that first wrong element, not the text at
        // index 2.
        QTest::newRow("a list holding what is no record keeps the list and posts nothing")
            << "10001" << QByteArray(R"({"error":0,"list":[{"imei":"868000000000058"},7,"x"]})") << watch
            << QStringList{"868000000000099"} << QList<What>() << false << watch
            << "failed: reply of operation 2: \"list\\[1\\]\" is a number, not a record$";
    }
    void reloadOutcomes()
    {
        QFETCH(QString, uid);
        QFETCH(QByteArray, scripted);
        QFETCH(QVariantMap, current);
        QFETCH(QStringList, imeis);
        QFETCH(QList<What>, updates);
        QFETCH(bool, imLogin);
        QFETCH(QVariantMap, currentAfter);
        QFETCH(QString, failure);
        RX27ServiceWorld::logIn(uid);
        // This imei is not in the demo world, so a replaced list can be told from a kept one.
        // Adding it posts a change too, which the next line drops.
        family()->addOneNewRX27({{"imei", "868000000000099"}});
        mUpdates.clear();
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo(current);
        if (!scripted.isEmpty())
            world.service.scriptRawReply(2, scripted);
        // Has to be announced before the reload. Qt Test also fails a test whose announced message
        // never arrives, so this checks the logged text and does not merely silence it.
        if (!failure.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(failure));
        QVERIFY(reload());

        QCOMPARE(world.service.received().size(), 1);
        QCOMPARE(world.service.received().first().problem, QString());
        QCOMPARE(world.service.received().first().info.value("memberId").toString(), uid);
        QCOMPARE(imeisOf(family()->getRX27Array()), imeis);
        QCOMPARE(mUpdates, updates);
        // Comparing with a bool makes the rows that expect false fail if a messaging login was
        // made.
        QCOMPARE(QZTestWorld::imCloud().calls.contains("login " + uid), imLogin);
        const QVariantMap now = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
        // Only the keys named in the row are compared; the current device may hold more.
        for (auto it = currentAfter.begin(); it != currentAfter.end(); ++it)
            QCOMPARE(now.value(it.key()), it.value());
        // wearName is a copy of nickName. Where nickName is absent, the key wearName must be
        // absent too, not present with an empty text.
        for (const QVariant &device : family()->getRX27Array()) {
            const QVariantMap record = device.toMap();
            QCOMPARE(record.contains("wearName"), record.contains("nickName"));
            QCOMPARE(record.value("wearName"), record.value("nickName"));
        }
    }

    void logoutHidesThenEmptiesTheList()
    {
        QVERIFY(reload());
        QCOMPARE(family()->getRX27Array().size(), 3);
        // Clearing the login flag alone must already hide the three devices, before logoutForRX27
        // is called.
        QZ_GlobalData::shareQZData()->setMLoginSuccess(false);
        QVERIFY(family()->getRX27Array().isEmpty());
        family()->logoutForRX27();
        // The next account, whose reload fails, sees none of the last account's devices.
        RX27ServiceWorld::logIn("10002", "13800000002");
        // With an account logged in again the list is no longer hidden by the login flag, so an
        // empty answer here shows that the devices are really gone.
        QVERIFY(family()->getRX27Array().isEmpty());
    }

    void addReplacesTheSameImeiAndChangesFindTheirDevice()
    {
        family()->addOneNewRX27({{"imei", "868000000000041"}, {"nickName", "甲"}});
        family()->addOneNewRX27({{"imei", "868000000000058"}});
        // The second record with this imei takes the place of the first: "乙" replaces "甲" and the
        // device stays ahead of the one ending in 058.
        family()->addOneNewRX27({{"imei", "868000000000041"}, {"nickName", "乙"}});
        QCOMPARE(imeisOf(family()->getRX27Array()), QStringList({"868000000000041", "868000000000058"}));
        QCOMPARE(family()->getDeviceInfoByImei("868000000000041").value("wearName").toString(), QStringLiteral("乙"));
        // An imei that is not in the list changes nothing and posts nothing in these three calls,
        // so the count below stays at the three additions.
        family()->deleteOneRX27("860000000000000");
        family()->updateRX27Info({{"imei", "860000000000000"}});
        family()->transferAdminForImei("860000000000000");
        // Replacing a record posts Added as well, not Modified, hence three entries for a list of
        // two devices.
        QCOMPARE(mUpdates, QList({What::Added, What::Added, What::Added}));
        // Giving the administration away sets isAdmin to false in the stored record and posts
        // Modified.
        family()->transferAdminForImei("868000000000058");
        QCOMPARE(family()->getDeviceInfoByImei("868000000000058").value("isAdmin"), QVariant(false));
        family()->deleteOneRX27("868000000000041");
        QCOMPARE(imeisOf(family()->getRX27Array()), QStringList({"868000000000058"}));
        QCOMPARE(mUpdates, QList({What::Added, What::Added, What::Added, What::Modified, What::Deleted}));
    }

    void anAuthorisationPushThroughThePushLayerReloads()
    {
        AppDelegate app;
        // After the push is fed, the test never calls the family itself, so the installed parts
        // have to carry the push to it.
        QZ_SecondFamily::install(family());
        QVERIFY(reload());
        world.service.clearReceived();
        // Another guardian asks to bind the device this guardian administers.
        QZ_RX27Bind::Info asked;
        asked.relationshipId = QStringLiteral("10002");
        asked.imei = QStringLiteral("868000000000017");
        asked.relationshipName = QStringLiteral("奶奶");
        asked.relationshipMobile = QStringLiteral("13800000002");
        QZ_RX27Call<QZ_RX27Bind> bind(asked, QZ_RX27Request::Feedback::Silent);
        QVERIFY(RX27ServiceWorld::run(bind));
        QVERIFY(bind.status().good());
        QVERIFY(bind.result().relation);
        QCOMPARE(bind.result().relation->value("relationshipEnable").toInt(), 0);
        // The control channel answers the pushes queued for this guardian as JSON lines.
        const QStringList answer = DevServerSecondFamilyControl::execute(world.service, {"outbox"});
        // One line for the single queued push and a closing "ok". A second push would make it
        // three.
        QCOMPARE(answer.size(), 2);
        QCOMPARE(answer.last(), QStringLiteral("ok"));
        const QJsonObject push = QJsonDocument::fromJson(answer.first().toUtf8()).object();
        QCOMPARE(push.value("to").toString(), QStringLiteral("10001"));
        const QJsonObject payload = push.value("payload").toObject();
        QCOMPARE(payload.value("key2").toString(), QStringLiteral("RX27Auth:868000000000017"));
        // Forgets the bind request, so that the single request counted at the end can only be the
        // reload.
        world.service.clearReceived();
        QZ_PushService::shared()->feedRemoteNotification(payload.toVariantMap());
        // Nothing here calls loadRX27Array. The wait answers false when no request is running, so
        // it also proves that the push started one.
        QVERIFY(waitForReload());
        QCOMPARE(world.service.received().size(), 1);
        QCOMPARE(world.service.received().first().opt, 2);
    }

    // An empty "to" marks a command that must be refused; "key2" is not read then. Approving and
    // refusing differ in the last word of the command but announce the same key2.
    void controlCommandsChangeTheWorldAndAnswerThePushes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("key2");
        QTest::newRow("approve") << "approve 868000000000033 10001 1" << "10001" << "RX27Approval:868000000000033";
        QTest::newRow("refuse") << "approve 868000000000033 10001 2" << "10001" << "RX27Approval:868000000000033";
        QTest::newRow("unbind") << "unbind 868000000000025 10001" << "10001" << "RX27Delete:868000000000025";
        QTest::newRow("video") << "video 868000000000017" << "10001" << "RX27Video:868000000000017";
        QTest::newRow("a member not bound") << "unbind 868000000000017 10099" << "" << "";
        QTest::newRow("unknown") << "dance 868000000000017" << "" << "";
    }
    void controlCommandsChangeTheWorldAndAnswerThePushes()
    {
        QFETCH(QString, command);
        QFETCH(QString, to);
        QFETCH(QString, key2);
        const QStringList answer = DevServerSecondFamilyControl::execute(world.service, command.split(' '));
        // A refused command answers a single line that begins with "error: ", with neither a push
        // nor a closing "ok".
        if (to.isEmpty()) {
            QCOMPARE(answer.size(), 1);
            QVERIFY(answer.first().startsWith("error: "));
            return;
        }
        QCOMPARE(answer.last(), QStringLiteral("ok"));
        const QJsonObject push = QJsonDocument::fromJson(answer.first().toUtf8()).object();
        QCOMPARE(push.value("to").toString(), to);
        QCOMPARE(push.value("payload").toObject().value("key2").toString(), key2);
        QCOMPARE(push.value("payload").toObject().value("key1").toString(), QStringLiteral("go_custom"));
    }
};

QZ_TEST_REGISTER(TstRX27GlobalData)
#include "tst_rx27globaldata.moc"
