/*
 * Drives the shared socket engine against a DevServer object living in the same process. Requests
 * leave through QZ_SocketPackageSender, whose sink notes them in the capture and passes them to
 * the engine; the tests then wait for the notification that a reply or push causes. init() builds
 * this chain and cleanup() takes it down around each test, so simulator data does not carry over.
 * Results are checked in the posted notifications, in QZ_GlobalData and in what the simulator
 * holds.
 */
#include "DevServer.h"
#include "DevServerPeoplePlaces.h"
#include "PeoplePlacesCapture.h"
#include "QZTest.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_Paths.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_SocketAlertArea.h"
#include "QZ_SocketBlueBuddy.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketFamilyNum.h"
#include "QZ_SocketHistoryLoc.h"
#include "QZ_SocketLocMark.h"
#include "QZ_SocketModifyWiFi.h"
#include "QZ_SystemConfig.h"
#include "SimulatorDeployment.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

namespace {
// The trailing slash lets a caller append a file name directly: the picture of wearer 7 is the
// file "7", without an extension.
QString headFolder()
{
    return QZ_Paths::documentsFolder() + "/qzPortrait/";
}

constexpr int kWaitMs = QZTest::kEventMsecs;
const QString kTom = QStringLiteral("863000000000007");

// One flat colour in a lossless format, so a pixel read back after the trip can be compared
// exactly.
QByteArray png(QRgb colour)
{
    QImage image(QSize(3, 3), QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

// One word of each command family through the engine and the simulator, over verified TLS.
class TstPeoplePlacesRoundTrip : public QObject {
    Q_OBJECT
    PeoplePlacesCapture capture;
    QTemporaryDir dir;
    // places is built on a reference to *server, so it is declared after it and must be released
    // before it.
    std::unique_ptr<DevServer> server;
    std::unique_ptr<DevServerPeoplePlaces> places;
    // The engine is given a pointer to this table, so the table has to outlive the connection made
    // in init().
    QZ_SocketCommandTable table;
    QZ_SocketEngine *engine = nullptr; // the shared one: records leave through the sender

    // The notification of a word, once it arrived (empty when it never did).
    QVariantMap waitFor(const QString &cmd)
    {
        QVariantMap found;
        const auto arrived = [&] {
            // The loop does not stop at the first match, so the latest notification of a word
            // wins. One posted before the call counts too, which is why a test that waits twice
            // for the same word clears posted in between.
            for (const QVariantMap &posted : std::as_const(capture.posted)) {
                if (posted.value("cmd").toString() == cmd)
                    found = posted;
            }
            return !found.isEmpty();
        };
        // A time-out only logs the word. The empty map returned then makes the caller's own
        // comparison fail.
        if (!QTest::qWaitFor(arrived, kWaitMs))
            qWarning() << cmd << "never arrived";
        return found;
    }

private slots:
    void init()
    {
        capture.start(); // the engine's connect time-out waits for virtual time: the handshake never races it
        QZ_SocketLocMark::forgetPendingQueries();
        server = std::make_unique<DevServer>();
        QVERIFY2(server->listen(), qPrintable(server->errorString()));
        places = std::make_unique<DevServerPeoplePlaces>(*server);
        // The deployment carries this server's certificates and port, so it is written after
        // listen() and loaded before the engine connects.
        QVERIFY(SimulatorDeployment::load(SimulatorDeployment::write(dir.path(), server->certificates(), server->hostPort(), {}, "127.0.0.1")));

        table.clear();
        QZ_SocketCommandRegistry::registerAll(table);
        engine = QZ_SocketEngine::shareQZSocket();
        engine->setCommandTable(&table);
        // The sink reports success whatever the engine does with the payload, so delivery is shown
        // only by the waits that follow a send.
        QZ_SocketPackageSender::setSink([this](const QString &payload) {
            capture.sent << payload;
            engine->socketSendPackageStr(payload);
            return true;
        });
        engine->connectSocket();
        // The tests send at once, so init() holds them back until the engine can take packages.
        QTRY_VERIFY_WITH_TIMEOUT(engine->getSocketConnectable(), kWaitMs);
        // Area 301 in this record is what ties the fence pushed in fences() to Tom's watch.
        PeoplePlacesCapture::bindTom({{"wearPicID", 5}, {"areas", QVariantList{QVariantMap{{"id", 301}}}}});
    }

    void cleanup()
    {
        // The sink's lambda uses engine, so it is removed before the engine is destroyed and the
        // pointer cleared.
        QZ_SocketPackageSender::setSink({});
        QZ_SocketEngine::destoryShareSocket();
        engine = nullptr;
        places.reset();
        server.reset();
        capture.stop();
    }

    void avatarDownloadAndUpload()
    {
        places->setAvatar("7", png(qRgb(200, 10, 10)));
        QVERIFY(QZ_SocketPackageSender::sendRecord({{"id", 8025}, {"cmd", "G_WEARER_AVATAR"}, {"para", QVariantMap{{"wearID", 7}}}}));
        QCOMPARE(waitFor("R_G_WEARER_AVATAR").value("para").toMap().value("wearID").toString(), QString("7"));
        // Read only after the notification has arrived; the centre pixel of the 3 by 3 picture
        // must have the simulator's colour.
        QCOMPARE(QImage(headFolder() + "7", "PNG").pixel(1, 1), qRgb(200, 10, 10));

        // The upload frame carries header and picture in one length: the server gets every byte.
        const QByteArray upload = png(qRgb(10, 200, 10));
        QVERIFY(QZ_SocketPackageSender::uploadImage(upload, {{"id", 8024}, {"para", QVariantMap{{"wearID", 7}}}}));
        QTRY_COMPARE_WITH_TIMEOUT(places->avatar("7"), upload, kWaitMs);
        // The portrait id is kept under the imei, not under wearer id 7, and only its length is
        // checked.
        QTRY_VERIFY_WITH_TIMEOUT(QZ_PreferenceDictionary("portraitId").value(kTom).toString().size() == 12, kWaitMs);
    }

    void extendedNumberRefusalReachesTheScreen()
    {
        QVariantList tooMany;
        // Runs one past the limit to force the refusal. The last digit is i % 10, so i = 10 ends
        // in 0 and each mobile stays 11 digits long.
        for (int i = 1; i <= DevServerPeoplePlaces::kMaxExtendedNumbers + 1; ++i)
            tooMany << QVariantMap{{"no", i}, {"name", "n"}, {"mobile", "1380000000" + QString::number(i % 10)}};
        // Packing succeeds even with too many numbers; the refusal comes back as a reply.
        QVERIFY(QZ_SocketFamilyNum::packageNewSetFamilyPhone({{"imei", kTom}, {"fns", tooMany}}));
        const QVariantMap refused = waitFor("R_S_FN_EX");
        QCOMPARE(refused.value("para").toMap(), (QVariantMap{{"status", "1"}, {"msg", "too many numbers"}}));
        QCOMPARE(capture.alerts(), QStringList{"too many numbers"});

        places->setExtendedNumbers(kTom, {QVariantMap{{"no", 1}, {"name", "Mum"}, {"mobile", "13800000001"}}});
        places->pushExtendedNumbers(kTom);
        // Nothing was queried here, yet the push is announced under the query's word and id, so
        // listeners handle both alike.
        const QVariantMap pushed = waitFor("R_Q_FN_EX");
        QCOMPARE(pushed.value("id").toInt(), 8043);
        QCOMPARE(QZ_GlobalData::shareQZData()->queryOneDeviceFamilyNumWithImei(kTom).toList().size(), 1);
    }

    void friends()
    {
        places->setFriends(kTom, {QVariantMap{{"id", 5}, {"imei", "863000000000008"}, {"name", "Ann"}}});
        QVERIFY(QZ_SocketBlueBuddy::socketQueryBlueBuddy());
        const QVariantList lists = waitFor("R_Q_FRI").value("para").toMap().value("friends").toList();
        QCOMPARE(lists.size(), 1);
        // The entry carries the imei of the watch that was asked about, not Ann's, which ends in
        // 8.
        QCOMPARE(lists.first().toMap().value("imei").toString(), kTom);
    }

    void savedPlacesAndGoHome()
    {
        // The ampersand also separates the fields of a frame, so the name compared at the end
        // shows that it survives the trip.
        places->addMark({{"name", "Park & pond"}, {"locationType", 0}, {"wearerId", 7}, {"imei", kTom}});
        places->addMark({{"name", "home"}, {"locationType", 3}, {"wearerId", 7}, {"imei", kTom}});
        QVERIFY(QZ_SocketLocMark::packageQueryLocMark({{"wearerId", "7"}, {"locationTypes", QVariantList{0}}}));
        QCOMPARE(waitFor("R_Q_LOC_MARK").value("id").toInt(), 8030);
        // Two marks exist, but only the one of type 0 was asked for.
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceArrivaMark("7").size(), 1);

        // The next reply uses the same word, and waitFor() would otherwise return the old one at
        // once.
        capture.posted.clear();
        QVERIFY(QZ_SocketLocMark::packageQueryLocMark({{"imei", kTom}, {"locationType", 3}}));
        const QVariantMap goHome = waitFor("R_Q_LOC_MARK");
        QCOMPARE(goHome.value("id").toInt(), 8038);
        QCOMPARE(goHome.value("para").toMap().value("locationMarks").toList().size(), 1);
        // The go-home reply, id 8038, must leave the stored places as the first query, id 8030,
        // filled them.
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceArrivaMark("7").first().toMap().value("name").toString(),
                 QString("Park & pond"));
    }

    void fences()
    {
        // Three corners despite the name, each a latitude and longitude pair.
        const QVariantList square{QVariantList{22.5, 113.9}, QVariantList{22.5, 114.0}, QVariantList{22.6, 114.0}};
        QVERIFY(QZ_SocketPackageSender::sendRecord({{"id", 8052}, {"para", QVariantMap{{"wearID", 7}, {"name", "school"}, {"cors", square}}}}));
        const qint64 created = waitFor("R_C_ALERT_AREA").value("para").toMap().value("areaID").toLongLong();
        // A reply that never came would read as 0 and stop here.
        QVERIFY(created > 0);
        QCOMPARE(places->fence(created).value("type").toString(), QString("0"));

        // A fence pushed for an area never asked for: its watch is found through the device record.
        places->setFence(301, {{"name", "park"}, {"enabled", true}, {"geometries", QVariantList{QVariantMap{{"coordinates", square}, {"shape", "PG"}}}}});
        places->pushFence(301);
        QCOMPARE(waitFor("P_ALERT").value("para").toMap().value("alertAreas").toList().size(), 1);
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceAlertData(7).first().toMap().value("cors").toList().size(), 3);
        QCOMPARE(capture.deviceUpdates.last().imei, kTom);

        places->pushFenceAlarm(kTom, "left the park", "20160102030405");
        // The digits 20160102030405 become a readable time, followed by a line break, the quoted
        // watch name and the text.
        QTRY_COMPARE_WITH_TIMEOUT(capture.alerts(), QStringList{"2016-01-02 03:04:05\r\n\"Tom\"left the park"}, kWaitMs);
    }

    void trackAndWifiBelongToTheWatchAsked()
    {
        // Point times have a two-digit year: 160229083000 comes back as 20160229083000. The second
        // point lies exactly on the end of the requested day.
        places->setTrack(kTom, {QVariantMap{{"time", "160229083000"}, {"locateType", 0}, {"lat", 22.5}, {"lon", 113.9}},
                                QVariantMap{{"time", "160301000000"}, {"locateType", 0}, {"lat", 22.6}, {"lon", 114.0}}});
        places->setWifis(kTom, {QVariantMap{{"m", "aa:bb"}, {"i", "home"}, {"s", -60}}});
        QVERIFY(QZ_SocketPackageSender::sendRecord({{"id", 8063}, {"para", QVariantMap{{"imei", kTom}, {"date", "20160229000000"}}}}));
        QVERIFY(QZ_SocketPackageSender::sendRecord({{"id", 8056}, {"para", QVariantMap{{"imei", kTom}}}}));
        // The user selects another watch before the replies arrive.
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo({{"imei", "863000000000099"}});

        // The replies are handled while this wait runs the event loop, after the selection has
        // changed, so the imei must come from the request or reply and not from the current
        // device.
        const QVariantMap track = waitFor("R_Q_LOCATION").value("para").toMap();
        QCOMPARE(track.value("imei").toString(), kTom);
        const QVariantList locs = track.value("locs").toList();
        QCOMPARE(locs.size(), 1); // the next day's midnight point is not in this day
        QCOMPARE(locs.first().toMap().value("time").toString(), QString("20160229083000"));
        const QVariantMap wifis = waitFor("R_G_TRACKER_WIFI").value("para").toMap();
        QCOMPARE(wifis.value("imei").toString(), kTom);
        // The short keys m and i arrive as mac and ssid, while s keeps its name.
        QCOMPARE(wifis.value("wifis").toList(), (QVariantList{QVariantMap{{"mac", "aa:bb"}, {"ssid", "home"}, {"s", -60}}}));
    }
};

QZ_TEST_REGISTER(TstPeoplePlacesRoundTrip)
#include "tst_peopleplacesroundtrip.moc"
