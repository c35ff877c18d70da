/*
 * Tests the hooks of two integrations: QZ_SorvikCustom posts wearer lists and positions, dials
 * watches and sends voice files, while QZ_QuenbyCustom posts new bindings to a web service.
 * Notifications are collected in mPosted through observe(); opened links, alerts and voice calls
 * are read from the fixture. The binding tests talk to a local TLS server and wait on the event
 * loop, whereas the others check the outcome right after the call.
 */
#include "DevServerCertificates.h"
#include "PartnerServer.h"
#include "QZTest.h"
#include "ShellFixture.h"
#include "QZTestDeployment.h"
#include "QZ_Clock.h"
#include "QZ_QuenbyCustom.h"
#include "QZ_SorvikCustom.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

class TstCustomHooks : public QObject {
    Q_OBJECT

    ShellFixture fx;
    QList<QZ_Notification> mPosted;
    // The identity all observers are registered under, so cleanup() can remove them without
    // knowing which names a test observed.
    QObject mObserver;

    void observe(const QString &name)
    {
        QZ_NotificationCenter::defaultCenter()->addObserver(&mObserver, name,
                                                            [this](const QZ_Notification &n) { mPosted << n; });
    }

private slots:
    void init()
    {
        fx.setUp();
        mPosted.clear();
    }

    void cleanup()
    {
        // Removed before the fixture goes down, so that nothing posted during the teardown reaches
        // mPosted.
        QZ_NotificationCenter::defaultCenter()->removeObserver(&mObserver);
        fx.tearDown();
    }

    void wearerListPostsTheImeis()
    {
        observe("qznoti_postImeis");
        QZ_SorvikCustom::QZZQ_HandleQWear({QVariantMap{{"imei", "860000000000001"}}, QVariantMap{{"name", "x"}}});
        // An empty list is still posted, with empty content, so observers learn that no watch is
        // left. In the call above, the record without an imei is skipped: two records give one
        // entry.
        QZ_SorvikCustom::QZZQ_HandleQWear({});
        QCOMPARE(mPosted.size(), 2);
        QCOMPARE(mPosted[0].userInfo.value("content").toList(), QVariantList{"860000000000001"});
        QVERIFY(mPosted[1].userInfo.value("content").toList().isEmpty());
    }

    void positionsSkipTheOrigin_data()
    {
        QTest::addColumn<QVariantMap>("latest");
        QTest::addColumn<bool>("posted");
        QTest::newRow("0,0 is no position") << QVariantMap{{"imei", "1"}, {"loc", QVariantMap{{"lat", 0}, {"lon", 0}}}} << false;
        // Only both coordinates at zero mean "no position"; a latitude of 0 alone is a place on
        // the equator.
        QTest::newRow("lat 0 with a longitude") << QVariantMap{{"imei", "1"}, {"loc", QVariantMap{{"lat", 0}, {"lon", 113.9}}}} << true;
        QTest::newRow("no imei") << QVariantMap{{"loc", QVariantMap{{"lat", 22.5}, {"lon", 113.9}}}} << false;
        QTest::newRow("empty record") << QVariantMap() << false;
    }

    void positionsSkipTheOrigin()
    {
        QFETCH(QVariantMap, latest);
        QFETCH(bool, posted);
        observe("qznoti_updateWearLoc");
        QZ_SorvikCustom::QZZQ_HandleTLD(latest);
        QCOMPARE(mPosted.size(), posted ? 1 : 0);
        if (posted)
            QVERIFY(!mPosted.first().userInfo.value("content").toMap().contains("address"));
    }

    void dialling()
    {
        QVariantMap shortNumber = ShellFixture::watch("860000000000002", "vq71");
        // A two-digit number is treated like a missing one: it must end in the "not set" alert and
        // open no link.
        shortNumber["mobile"] = "12";
        ShellFixture::logIn({ShellFixture::watch("860000000000001", "vq71"), shortNumber});
        QZ_SorvikCustom::callWearPhone("860000000000001");
        QCOMPARE(fx.opened, QList<QUrl>{QUrl("tel:13800000001")});
        QZ_SorvikCustom::callWearPhone("860000000000002");
        fx.notifier.pressAlertButton(0); // the same alert again while one is on show would be merged
        // An imei that is not in the device list raises an alert as well, which makes the count
        // below two. The list of alerts keeps the one already answered.
        QZ_SorvikCustom::callWearPhone("999");
        QCOMPARE(fx.alerts().size(), 2);
        QCOMPARE(fx.alerts().first().text, QStringLiteral("未设置手表的电话号码,无法拨打电话!"));
    }

    void voiceFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("copiedAs");
        // The copy's name is "zq", the base name, an underscore, the time and the extension in
        // lower case: "abc.AMR" at 2024-01-02 03:04:05 becomes "zqabc_20240102030405.amr".
        QTest::newRow("upper-case AMR") << "abc.AMR" << QByteArray("#!AMR\n1234") << "" << "zqabc_20240102030405.amr";
        QTest::newRow("wav") << "clip.wav" << QByteArray("RIFF1234") << "" << "zqclip_20240102030405.wav";
        QTest::newRow("mp3") << "song.mp3" << QByteArray("ID3") << "语音文件格式不正确" << "";
        // With no file name the test creates nothing and passes the path "gone.wav", whose
        // extension is accepted, so the missing file is what gets reported.
        QTest::newRow("missing file") << "" << QByteArray() << "语音文件不存在" << "";
        QTest::newRow("empty file") << "empty.wav" << QByteArray() << "语音文件不完整" << "";
    }

    void voiceFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, alert);
        QFETCH(QString, copiedAs);
        // Fixed before the send, because the time goes into both the copy's name and the recorded
        // call.
        QZ_Clock::setFixedNow(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
        QTemporaryDir dir;
        QString path = dir.filePath(fileName.isEmpty() ? QStringLiteral("gone.wav") : fileName);
        if (!fileName.isEmpty()) {
            // The file object ends with this block, which closes it and writes the bytes out
            // before the hook reads the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        fx.installSubsystems();
        // A reference, so it also shows the calls recorded after this line.
        const QStringList &calls = fx.voice.calls;
        QZ_SorvikCustom::sendChatVoiceWithVoiceFilePathWithVoiceLength("860000000000001", path, 4);
        QCOMPARE(fx.alerts().size(), alert.isEmpty() ? 0 : 1);
        if (!alert.isEmpty()) {
            QCOMPARE(fx.alerts().first().text, alert);
            // A refused file must stop at the alert and never reach the voice subsystem.
            QVERIFY(calls.isEmpty());
            return;
        }
        QFile copied(QZ_SorvikCustom::voiceFolder() + "/" + copiedAs);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), bytes);
        // An .amr copy is sent under the .wav name; for a .wav the replacement finds nothing and
        // the name stays.
        const QString wav = QString(copiedAs).replace(".amr", ".wav");
        QCOMPARE(calls.last(), QStringLiteral("send:860000000000001:%1:20240102030405:4").arg(wav));
        // An .amr leaves two recorded calls, the send being the last; a .wav leaves only the send.
        QCOMPARE(calls.size(), copiedAs.endsWith(".amr") ? 2 : 1);
    }

    void partnerBody()
    {
        const QVariantMap device{{"wearName", "Lily"}, {"gender", 0}, {"imei", "860000000000001"},
                                 {"mobile", "13800000001"}, {"relationshipName", "妈妈"}};
        const QJsonObject body = QZ_QuenbyCustom::bindBody(device);
        // Gender is recoded: 0 goes out as 2 and 1 stays 1. An unknown value such as 7 reads back
        // as 0, which is also what toInt() gives for an absent key.
        QCOMPARE(body.value("gender").toInt(), 2);
        QCOMPARE(body.value("nickname").toString(), QStringLiteral("Lily"));
        QCOMPARE(body.value("watch_phone").toString(), QStringLiteral("13800000001"));
        // The device has no height, and its key is left out rather than sent empty. The watch's
        // number appears only as "watch_phone", not as "phone".
        QVERIFY(!body.contains("phone") && !body.contains("height"));
        QCOMPARE(QZ_QuenbyCustom::bindBody({{"gender", 1}}).value("gender").toInt(), 1);
        QCOMPARE(QZ_QuenbyCustom::bindBody({{"gender", 7}}).value("gender").toInt(), 0);
    }

    void partnerRetries()
    {
        const DevServerCertificates &certificates = DevServerCertificates::shared();
        PartnerServer server;
        server.sslSetup(certificates.serverCertificate(), certificates.serverKey());
        // No port is given, so the system picks a free one; the service URL below is built from
        // it.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QZ_QuenbyCustom *partner = QZ_QuenbyCustom::shareInstance();
        partner->setServiceUrl(QUrl(QStringLiteral("https://127.0.0.1:%1/quenbyS/watch/bind.do").arg(server.serverPorts().first())));
        QTemporaryDir dir;
        // Names the test CA file, so that the partner's TLS check can accept this server's
        // certificate.
        QVERIFY(loadTestDeployment(dir.path(), {{"caFile", DevServerCertificates::sharedCaFile()}}));
        int finished = 0;
        connect(partner, &QZ_QuenbyCustom::postFinished, this, [&](bool) { ++finished; });
        const auto postsUnderWay = [partner] {
            // A reply released with deleteLater() stays a child of the partner until its deletion
            // event is handled; without this flush, finished replies would be counted as under
            // way.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // answered posts go
            return partner->findChildren<QNetworkReply *>().size();
        };

        // Three failures: the first post and exactly two reposts.
        partner->postNewBindToQuenby({{"imei", "860000000000001"}});
        // The script is empty, so the server answers errno 1 each time. postFinished comes once
        // per attempt: 1 post + 2 reposts = 3.
        QTRY_COMPARE(finished, 3);
        QCOMPARE(postsUnderWay(), 0);
        QCOMPARE(server.bodies.size(), 3);
        // A new binding gets retries of its own.
        partner->postNewBindToQuenby({{"imei", "860000000000002"}});
        // 3 + 3 = 6: the first binding's used-up retries do not count against the second.
        QTRY_COMPARE(finished, 6);
        QCOMPARE(server.bodies.size(), 6);
        QCOMPARE(server.bodies.last().value("imei").toString(), QStringLiteral("860000000000002"));
        // A success ends the binding's posts.
        server.errnos = {1, 0};
        partner->postNewBindToQuenby({{"imei", "860000000000003"}});
        // The first answer is 1 and the repost gets 0, so this binding adds two attempts: 6 + 2 =
        // 8.
        QTRY_COMPARE(finished, 8);
        QCOMPARE(postsUnderWay(), 0);
        QCOMPARE(server.bodies.size(), 8);
        // The counter is back at 0 after the success, ready for the next binding.
        QCOMPARE(partner->mUploadTime(), 0);
    }

    void partnerRefusesAnUntrustedServer()
    {
        // This certificate is signed by itself, not by the test CA, so the client has no ground to
        // accept it.
        const DevServerCertificates untrusted = DevServerCertificates::selfSigned();
        PartnerServer server;
        server.sslSetup(untrusted.serverCertificate(), untrusted.serverKey());
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QZ_QuenbyCustom *partner = QZ_QuenbyCustom::shareInstance();
        partner->setServiceUrl(QUrl(QStringLiteral("https://127.0.0.1:%1/quenbyS/watch/bind.do").arg(server.serverPorts().first())));
        QList<bool> results;
        connect(partner, &QZ_QuenbyCustom::postFinished, this, [&](bool ok) { results << ok; });
        partner->postNewBindToQuenby({{"imei", "860000000000001"}});
        QTRY_COMPARE(results.size(), 3);
        // A failed handshake counts like a refused post: one attempt and two repeats, each
        // reported as false.
        QCOMPARE(results, (QList<bool>{false, false, false}));
        // No body arrived, so the binding's data was never handed to a server that failed the
        // certificate check.
        QVERIFY(server.bodies.isEmpty());
    }
};

QZ_TEST_REGISTER(TstCustomHooks)
#include "tst_customhooks.moc"
