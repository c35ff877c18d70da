/*
 * Feeds text frames to the socket engine as the device server would send them and checks what the
 * started application does in answer: the notices a host hears by name, the queries it sends back
 * and the post to a partner's HTTPS server. Before each test, init installs a sink that collects
 * sent payloads and observers that collect two kinds of notice, then creates the facade and
 * delivers a login reply. The tests deliver further frames and read the two collections. Sink and
 * observers sit in shared objects, so cleanup has to take them out again.
 */
#include "DevServerCertificates.h"
#include "PartnerServer.h"
#include "QZTest.h"
#include "QZTestDeployment.h"
#include "QZ_BluetoothAccompany.h"
#include "QZ_DeviceNotices.h"
#include "QZ_ApplicationState.h"
#include "QZ_DeploymentConfig.h"
#include "ShellFixture.h"
#include "QZ_FrameWriter.h"
#include "QZ_QuenbyCustom.h"
#include "QZ_SessionNotices.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SystemConfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// The login reply in init gives this watch the model p3708 and the other one vq18w. The
// weekly-range test depends on that difference: one query is expected, and it must name this
// watch.
const QString kP3708 = "860000000000029";
const QString kOldModel = "860000000000011";

// A frame as the device server sends it, handed to the engine the way the socket does.
void deliver(const QString &payload)
{
    // The text is wrapped by the application's own frame writer, so a test passes just the payload
    // and the engine still goes through its normal frame parsing.
    QZ_SocketEngine::shareQZSocket()->socketReadData(QZ_FrameWriter::frameForText(payload));
}

// The reply's records carry id, imei and name but no model, which is why init delivers the login
// reply first. Their order matters too: the host's notice is expected to list the imeis in the
// same order.
QString wearerList()
{
    return QStringLiteral("R_Q_WEARER&0&20240101120000000&[{\"id\":5001,\"imei\":\"%1\",\"name\":\"A\"},"
                          "{\"id\":5002,\"imei\":\"%2\",\"name\":\"B\"}]")
        .arg(kOldModel, kP3708);
}

// One position record: the latitude goes into "u" and the longitude into "o". Doubles are written
// in short form, so 114.0 becomes 114 and 0 stays a plain 0, which the row without a position
// needs.
QString tldRecord(const QString &imei, double lat, double lon)
{
    return QStringLiteral("{\"imei\":\"%1\",\"lct\":{\"u\":%2,\"o\":%3,\"t\":0,\"i\":\"20240101120000\"}}")
        .arg(imei)
        .arg(lat)
        .arg(lon);
}
} // namespace

// The application as started, fed the device server's frames: the host's notices, the partner's
// post and a new watch's queries come from the parsers themselves, not from a test's wiring.
class TstHostNotices : public QObject {
    Q_OBJECT

    ShellFixture fx;
    // Holds the notices in the order they were posted, limited to the two names init subscribes
    // to. Another name has to be added there before contents() can find it.
    QList<QZ_Notification> mPosted;
    QStringList mSent;
    QObject mObserver;

    // Picks the "content" value out of each recorded notice of that name. A content that is itself
    // a list stays one element, so the size of the result is the number of notices, not of the
    // values inside them.
    QVariantList contents(const QString &name) const
    {
        QVariantList found;
        for (const QZ_Notification &n : mPosted)
            if (n.name == name)
                found << n.userInfo.value("content");
        return found;
    }

    // Reduces each payload to its command word, the text before the first ampersand:
    // "Q_FORBID_RANGE&..." becomes "Q_FORBID_RANGE". Tests can then look for a command without
    // knowing its arguments.
    QStringList sentWords() const
    {
        QStringList words;
        for (const QString &payload : mSent)
            words << payload.section('&', 0, 0);
        return words;
    }

private slots:
    // The order counts: the collections are emptied and the sink and observers put in place before
    // the facade is created and the first frame delivered, so whatever these two steps send or
    // post is recorded as well.
    void init()
    {
        fx.setUp();
        mPosted.clear();
        mSent.clear();
        QZ_SocketPackageSender::setSink([this](const QString &payload) {
            mSent << payload;
            return true;
        });
        // Both registrations are filed under mObserver, which serves as their key: cleanup removes
        // the two with one call.
        for (const char *name : {"qznoti_postImeis", "qznoti_updateWearLoc"})
            QZ_NotificationCenter::defaultCenter()->addObserver(&mObserver, name,
                                                                [this](const QZ_Notification &n) { mPosted << n; });
        // Called for its effect, not its result: the facade has to exist before the login reply
        // arrives.
        QZLib::shareQZ();
        // The login reply names the models; the wearer list then completes each watch.
        deliver(QStringLiteral("ARE&0&20240101120000000&10001&token&x&[{\"imei\":\"%1\",\"productId\":\"vq18w\"},"
                               "{\"imei\":\"%2\",\"productId\":\"p3708\"}]")
                    .arg(kOldModel, kP3708));
    }

    void cleanup()
    {
        // The observers and the sink capture this test object, so both are taken out before the
        // fixture is torn down.
        QZ_NotificationCenter::defaultCenter()->removeObserver(&mObserver);
        QZ_SocketPackageSender::setSink({});
        fx.tearDown();
    }

    // The screens hear typed records; a host application still hears each by the name and the
    // words it matches.
    void typedNoticesReachAHostByTheirNames()
    {
        // Each notice becomes one string: name, user info as JSON, then the object, with a blank
        // between them. A notice without an object therefore ends in a blank, as in
        // "QZ_SocketLogout {} ".
        QStringList heard;
        QObject host;
        for (const char *name : {"QZ_SocketDisconnect", "QZ_SocketLogout", "QZ_ScanQRCodeAddDevice_Notification",
                                 "BlueToothTogether", "deviceUpdate"})
            QZ_NotificationCenter::defaultCenter()->addObserver(&host, name, [&heard](const QZ_Notification &n) {
                // QJsonObject keeps its keys sorted, so the text is the same on each run: "imei"
                // comes before "key" in the last expected line.
                const QByteArray info = QJsonDocument(QJsonObject::fromVariantMap(n.userInfo)).toJson(QJsonDocument::Compact);
                heard << n.name + ' ' + QString::fromUtf8(info) + ' ' + n.object.toString();
            });
        QZ_SessionNotices::publish(QZ_LinkDropped{"The operation timed out."});
        // A record without a reason must give empty user info, not an entry with an empty text;
        // the empty profile offer below is held to the same rule.
        QZ_SessionNotices::publish(QZ_LinkDropped{});
        QZ_SessionNotices::publish(QZ_LogoutDone{});
        // The flow state travels as the notice's object and the message as "msg" in its user info,
        // so the expected line ends in 10001.
        QZ_SessionNotices::publish(QZ_CompleteProfileOffer{QZLib::kBindWatchState, "未设置手表的电话号码"});
        QZ_SessionNotices::publish(QZ_CompleteProfileOffer{});
        QZ_BluetoothAccompany::publish(QZ_AccompanyChanged{});
        // The typed change carries an enumerator, while the host matches words: Settings has to
        // come out as the key "beltSet" beside the imei.
        QZ_DeviceNotices::publish(QZ_DeviceChanged{QZ_DeviceChanged::What::Settings, kP3708, {}});
        QCOMPARE(heard, (QStringList{
                            R"(QZ_SocketDisconnect {"NSLocalizedDescription":"The operation timed out."} )",
                            "QZ_SocketDisconnect {} ",
                            "QZ_SocketLogout {} ",
                            R"(QZ_ScanQRCodeAddDevice_Notification {"msg":"未设置手表的电话号码"} 10001)",
                            "QZ_ScanQRCodeAddDevice_Notification {} ",
                            "BlueToothTogether {} ",
                            R"(deviceUpdate {"imei":"860000000000029","key":"beltSet"} )",
                        }));
        QZ_NotificationCenter::defaultCenter()->removeObserver(&host);
    }

    void wearerListTellsTheHostAndQueriesTheWeeklyRangesOfModelsThatHaveThem()
    {
        deliver(wearerList());
        // The home-school data of every wearer is asked at once, with no manager installed.
        const QStringList homeSchool = mSent.filter(QRegularExpression("^Q_LOCATION_DATA&\\d+_8090$"));
        // The pattern is anchored at both ends, so a payload with anything after "_8090" would not
        // count. One match for two wearers means they share a single query.
        QCOMPARE(homeSchool.size(), 1);
        // One notice carries both imeis as its content; two notices with one imei each would fail
        // here.
        QCOMPARE(contents("qznoti_postImeis"), (QVariantList{QVariantList{kOldModel, kP3708}}));
        QStringList ranges;
        for (const QString &payload : mSent)
            if (payload.startsWith("Q_FORBID_RANGE&"))
                ranges << payload;
        // Both watches are in the list, yet one range query goes out, and it is for the p3708
        // watch.
        QCOMPARE(ranges.size(), 1);
        QVERIFY(ranges.first().contains(kP3708));
    }

    // Being logged in is set by hand first, so that finding the flag cleared afterwards proves the
    // frame caused the logout. With the application forced into the background, the message must
    // appear as a local notice while the alert list stays empty.
    void kotInTheBackgroundLogsOutWithALocalNoticeAndNoSound()
    {
        QZ_ApplicationState::shared()->setForcedBackground(true);
        QZ_GlobalData::shareQZData()->setMLoginSuccess(true);
        int logouts = 0;
        QObject observer;
        QZ_NotificationCenter::defaultCenter()->addObserver(&observer, "QZ_SocketLogout",
                                                            [&logouts](const QZ_Notification &) { ++logouts; });
        deliver(QStringLiteral("KOT&20240613"));
        QCOMPARE(logouts, 1); // the facade's own logout ran
        QVERIFY(!QZ_GlobalData::shareQZData()->mLoginSuccess);
        QVERIFY(fx.alerts().isEmpty());
        const auto local = fx.notifier.shownOfKind("local");
        QCOMPARE(local.size(), 1);
        QCOMPARE(local.first().text, QStringLiteral("您的账号在其他地方登录"));
        QVERIFY(QZTestWorld::audio().calls.isEmpty());
    }

    void everyPositionReachesTheHost_data()
    {
        // The two frame kinds wrap their records differently: the reply has a bare array after its
        // status and time fields, the push an object with the array under "data". Both must lead
        // to the same notices.
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("imeis");
        QTest::newRow("R_Q_TLD with two records")
            << QStringLiteral("R_Q_TLD&0&20240101120000000&[%1,%2]").arg(tldRecord(kOldModel, 22.5, 113.9), tldRecord(kP3708, 22.6, 114.0))
            << QStringList{kOldModel, kP3708};
        QTest::newRow("TLD push") << QStringLiteral("TLD&{\"data\":[%1]}").arg(tldRecord(kP3708, 22.6, 114.0))
                                  << QStringList{kP3708};
        QTest::newRow("TLD push with two watches")
            << QStringLiteral("TLD&{\"data\":[%1,%2]}").arg(tldRecord(kOldModel, 22.5, 113.9), tldRecord(kP3708, 22.6, 114.0))
            << QStringList{kOldModel, kP3708};
        QTest::newRow("0,0 is no position") << QStringLiteral("TLD&{\"data\":[%1]}").arg(tldRecord(kP3708, 0, 0))
                                            << QStringList{};
    }

    void everyPositionReachesTheHost()
    {
        QFETCH(QString, payload);
        QFETCH(QStringList, imeis);
        // The wearer list goes first, so both watches are known by the time their positions
        // arrive.
        deliver(wearerList());
        deliver(payload);
        QStringList posted;
        for (const QVariant &content : contents("qznoti_updateWearLoc"))
            posted << content.toMap().value("imei").toString();
        // Compares order as well as number: one notice per record, in the order of the frame. For
        // the 0,0 row the empty list means that nothing was posted.
        QCOMPARE(posted, imeis);
    }

    void goodBindOfTheStartClientIsPostedToThePartner_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("posts");
        QTest::newRow("start") << "start" << 1;
        QTest::newRow("other client") << "luvetra" << 0;
    }

    void goodBindOfTheStartClientIsPostedToThePartner()
    {
        QFETCH(QString, client);
        QFETCH(int, posts);
        const DevServerCertificates &certificates = DevServerCertificates::shared();
        PartnerServer server;
        server.errnos = {0};
        server.sslSetup(certificates.serverCertificate(), certificates.serverKey());
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QZ_QuenbyCustom *partner = QZ_QuenbyCustom::shareInstance();
        // No port is passed to listen, so the one in use is read back from the server. The address
        // can therefore be built only after listening has succeeded.
        partner->setServiceUrl(
            QUrl(QStringLiteral("https://127.0.0.1:%1/quenbyS/watch/bind.do").arg(server.serverPorts().first())));
        QTemporaryDir dir;
        // The deployment names the certificate authority file that belongs to the server's
        // certificate, which the client needs for the HTTPS handshake.
        QVERIFY(loadTestDeployment(dir.path(), {{"caFile", DevServerCertificates::sharedCaFile()}}));
        int finished = 0;
        connect(partner, &QZ_QuenbyCustom::postFinished, this, [&](bool) { ++finished; });
        QZ_SystemConfig::shareSystemConfig()->setNimbroseKey(client);
        const QString imei = "860000000000037";
        // What the user entered for the new watch has to be in place before the binding's reply is
        // delivered. Gender 0 here is expected as 2 in the posted body.
        QZ_GlobalData::shareQZData()->setMNewDeviceInfo({{"imei", imei}, {"wearName", "Lily"}, {"gender", 0}});

        deliver(QStringLiteral("R_C_WEARER&0&8020&{\"id\":5003,\"imei\":\"%1\",\"name\":\"L\"}").arg(imei));
        if (posts) {
            // The post crosses a real connection, so the test waits for its end before it looks at
            // the body the server received.
            QTRY_COMPARE(finished, posts);
            QCOMPARE(server.bodies.first().value("imei").toString(), imei);
            QCOMPARE(server.bodies.first().value("gender").toInt(), 2);
        } else {
            QCoreApplication::processEvents();
            // For another client the partner object must hold no binding record, so nothing is
            // left waiting to be posted.
            QCOMPARE(partner->mNewBindDevice(), QVariantMap());
        }
        // The new watch joined the cache; its model has no weekly ranges.
        QVERIFY(!sentWords().contains("Q_FORBID_RANGE"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included
// after it.
QZ_TEST_REGISTER(TstHostNotices)
#include "tst_hostnotices.moc"
