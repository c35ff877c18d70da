/*
 * Runs the hub's firmware check against a local TLS service and follows it to its result. A check
 * reads the manager's state, asks the service for an image address, downloads to a temporary file,
 * verifies the bytes, stores the image and hands its name, the watch and the digest to the manager
 * before the upgrade page opens. The tests script the service's reply or the file it serves, call
 * check(), then compare toasts, requests, files on disk and what RecordingUpgradeManager was
 * given. The service lives for the whole class, while the hub, the recorded values and the request
 * log start afresh for each test.
 */
#include "DevServerCertificates.h"
#include "DevServerHttpServices.h"
#include "HubFixture.h"
#include "QZTest.h"
#include "QZTestDeployment.h"
#include "QZTestWorld.h"
#include "QZ_BluetoothScreens.h"
#include "QZ_Paths.h"
#include "QZ_SystemConfig.h"
#include "QZ_WatchBluetoothName.h"
#include "QZ_WatchFirmwareImage.h"
#include "QZ_WatchUpgradeDetailViewController.h"
#include "QZ_WatchUpgradeManager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

namespace {
// The update manager as the Bluetooth feature would install it, remembering what it was given.
class RecordingUpgradeManager : public QZ_WatchUpgradeManager {
public:
    // Returned by model(); busyManager sets it, together with the name, to imitate an update
    // already under way.
    int state = kStateIdle;
    QString name;
    QString hexName;
    QString imei;
    QString digest;
    int model() const override { return state; }
    QString deviceName() const override { return name; }
    void setDeviceName(const QString &deviceName) override { name = deviceName; }
    void setHexName(const QString &fileName) override { hexName = fileName; }
    void setWatchImei(const QString &watchImei) override { imei = watchImei; }
    void setImageDigest(const QString &imageDigest) override { digest = imageDigest; }
};

// Lower-case hex text of 64 characters, the form in which the service's reply carries
// btFileSha256.
QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Repeatable bytes that start 7, 38, 69 and repeat only after 251 positions. A piece that is lost,
// doubled or joined at the wrong offset therefore shows up in a comparison, unless the shift is a
// multiple of 251.
QByteArray binaryImage(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char((i * 31 + 7) % 251));
    return bytes;
}
} // namespace

// The hub's firmware check (row 22) against the simulated TMS service over verified TLS: the
// check's answers, the download into its temporary file with its resumption, the image checks,
// and the hand-over to the update manager and its page.
class TstWatchFirmware : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    std::unique_ptr<DevServerHttpServices> mServices;
    HubFixture mHub;
    RecordingUpgradeManager mManager;
    int mPagesOpened = 0;
    const QString vq71 = QStringLiteral("860000000000011");

    DevServerFirmwareService &service() { return mServices->firmware(); }
    // Points the "T1" host at the given address and names the CA file that the test service's
    // certificate is checked against. Called by init() for the working service and again by
    // checkWithoutService for a dead port.
    bool deployTms(const QString &hostPort)
    {
        const bool loaded = loadTestDeployment(
            mDir.path(), QJsonObject{{"hosts", QJsonObject{{"T1", hostPort}}}, {"caFile", DevServerCertificates::sharedCaFile()}});
        // Dropped after the new deployment is loaded, so the shared configuration set up on the
        // next line is not the one from the previous host.
        QZ_SystemConfig::resetShared();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionMain); // as the facade does
        return loaded;
    }
    // Runs the check with whatever download follows it, to its end.
    void check()
    {
        // Toasts and alerts of an earlier check would otherwise count for this one;
        // cutDownloadResumes runs a failing and then a good check in the same test.
        QZTestWorld::notifier().clear();
        mHub.hub->firmwareUpdate()->updateBluetooth();
        QTRY_VERIFY_WITH_TIMEOUT(!mHub.hub->isBusy(), QZTest::kEventMsecs);
    }
    // Counts requests for image files and leaves out the check request itself, which goes to
    // another path. A resumed download counts as a request too.
    int downloads() const
    {
        int count = 0;
        for (const auto &received : mServices->firmware().received())
            count += received.path.startsWith("/firmware/") ? 1 : 0;
        return count;
    }
    // The folder of finished images; unfinished downloads live in WatchHexDownloads.
    QString stored(const QString &name) const { return QZ_Paths::documentsFolder() + "/WatchHex/" + name; }

private slots:
    void initTestCase()
    {
        mServices = std::make_unique<DevServerHttpServices>(QStringLiteral("firmware-test-key"));
        QVERIFY(mServices->start(QHostAddress::LocalHost));
    }
    void init()
    {
        QZTestWorld::reset();
        QVERIFY(deployTms(mServices->roleHosts().value("T1")));
        mHub.showKeyWindow();
        // Assigning a fresh value clears what the last test recorded but keeps the object's
        // address, which is the pointer installed below.
        mManager = RecordingUpgradeManager();
        // The application's own page; the manager beside it records what the check hands over.
        QZ_BluetoothScreens::registerScreens();
        QZ_WatchUpgradeManager::install(&mManager);
        selectWatch(vq71, "vq71", "VQ71_SV74_SMS_20261201");
        mHub.open();
        mPagesOpened = 0;
        // Counts arrivals at the upgrade page only. Going back to the hub also changes the top
        // controller, but the cast then yields null and adds 0.
        connect(mHub.navigation, &QZ_NavigationController::topViewControllerChanged, this, [this](QZ_BaseViewController *top) {
            mPagesOpened += qobject_cast<QZ_WatchUpgradeDetailViewController *>(top) ? 1 : 0;
        });
        // Starts the request log empty, so the counts in a test cover its own checks.
        service().clearReceived();
    }
    void cleanup()
    {
        mHub.close();
        mHub.dropKeyWindow();
    }

    // The name is six upper-case hex digits taken from the MD5 of the watch number; an empty
    // number gives an empty name instead of the digest of nothing.
    void bluetoothName_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QString>("name");
        QTest::newRow("vq71") << "860000000000011" << "A5856D";
        QTest::newRow("p3708") << "860000000000029" << "624DD2";
        QTest::newRow("empty imei") << "" << "";
    }
    void bluetoothName()
    {
        QFETCH(QString, imei);
        QFETCH(QString, name);
        QCOMPARE(QZ_WatchBluetoothName::md5Tosubstring(imei), name);
        // The well-known MD5 test value for "abc", in upper case, checks the digest apart from the
        // cutting.
        QCOMPARE(QZ_WatchBluetoothName::md5Encrypt("abc"), "900150983CD24FB0D6963F7D28E17F72");
    }

    // The toast tells where a check stopped. Replies that are refused outright give the
    // check-failed toast and 0 downloads; images that arrive but do not verify give the
    // download-failed toast and 1 download. An empty toast marks the rows in which the image is
    // handed over.
    void checkOutcome_data()
    {
        QTest::addColumn<QByteArray>("reply"); // "FW/" stands for the service's image folder; empty: its own answer
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("downloads");
        const QByteArray hex = DevServerFirmwareService::intelHex(binaryImage(40));
        QByteArray badHex = hex;
        // The first record reads 10 (16 bytes), 0000 (address), 00 (data), then 07, the first byte
        // of binaryImage. Turning it into 08 makes the sum disagree with the record's checksum.
        badHex.replace(":1000000007", ":1000000008"); // a data byte changed, the checksum kept
        const QByteArray bin = binaryImage(3000);
        QTest::newRow("offered hex image") << QByteArray() << "" << QByteArray() << "" << 1;
        // An address is present, yet the error code wins and nothing is fetched.
        QTest::newRow("error not 0") << QByteArray("{\"error\":3,\"data\":{\"btFileUrl\":\"FW/VQ71_BT_F2.hex\"}}") << "" << QByteArray()
                                     << "检查更新失败" << 0;
        QTest::newRow("up to date: data {}") << QByteArray("{\"error\":0,\"data\":{}}") << "" << QByteArray() << "已经是最新版" << 0;
        QTest::newRow("empty address") << QByteArray("{\"error\":0,\"data\":{\"btFileUrl\":\"\"}}") << "" << QByteArray() << "已经是最新版" << 0;
        QTest::newRow("reply not JSON") << QByteArray("<html>busy</html>") << "" << QByteArray() << "检查更新失败" << 0;
        // The file is really served, so 0 downloads shows that the name's ending was refused
        // before any request.
        QTest::newRow("zip name") << QByteArray("{\"error\":0,\"data\":{\"btFileUrl\":\"FW/w.zip\"}}") << "w.zip" << bin
                                  << "检查更新失败" << 0;
        // Decoded, %2F is a slash and the name becomes ../../w.hex, which would be stored outside
        // the image folder.
        QTest::newRow("name escaping the folder") << QByteArray("{\"error\":0,\"data\":{\"btFileUrl\":\"FW/..%2F..%2Fw.hex\"}}") << ""
                                                  << QByteArray() << "检查更新失败" << 0;
        QTest::newRow("plain http address") << QByteArray("{\"error\":0,\"data\":{\"btFileUrl\":\"http://127.0.0.1:9/w.hex\"}}") << ""
                                            << QByteArray() << "检查更新失败" << 0;
        QTest::newRow("hex with a bad record checksum") << QByteArray("{\"error\":0,\"data\":{\"btFileUrl\":\"FW/bad.hex\"}}") << "bad.hex"
                                                        << badHex << "下载更新失败" << 1;
        // A bin image has no record checksums; without a digest in the reply, a complete download
        // is accepted.
        QTest::newRow("bin without digest, whole")
            << QByteArray("{\"error\":0,\"data\":{\"btFileUrl\":\"FW/w.bin\"}}") << "w.bin" << bin << "" << 1;
        QTest::newRow("bin with its digest")
            << QByteArray("{\"error\":0,\"data\":{\"btFileUrl\":\"FW/d.bin\",\"btFileSha256\":\"" + sha256(bin) + "\"}}") << "d.bin" << bin
            << "" << 1;
        // The hex file is sound in itself, but the digest belongs to the bin bytes. Both checks
        // have to pass, so it is rejected after the download.
        QTest::newRow("hex whose digest differs")
            << QByteArray("{\"error\":0,\"data\":{\"btFileUrl\":\"FW/h.hex\",\"btFileSha256\":\"" + sha256(bin) + "\"}}") << "h.hex" << hex
            << "下载更新失败" << 1;
        // Three characters cannot be a SHA-256 digest, so the reply is refused before the
        // download.
        QTest::newRow("digest not SHA-256") << QByteArray("{\"error\":0,\"data\":{\"btFileUrl\":\"FW/h.hex\",\"btFileSha256\":\"abc\"}}")
                                            << "h.hex" << hex << "检查更新失败" << 0;
    }
    void checkOutcome()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, toast);
        QFETCH(int, downloads);
        // replace() edits the local copy in place; the later search for btFileSha256 still works,
        // since only the folder mark changes.
        if (!reply.isEmpty())
            service().scriptCheckReply(reply.replace("FW/", service().fileUrl(QString()).toUtf8()));
        if (!file.isEmpty())
            service().serveFile(file, bytes);
        check();
        // The fetched column hides the method of the same name, hence this->.
        QCOMPARE(this->downloads(), downloads);
        const bool handedOver = toast.isEmpty();
        QCOMPARE(toastTexts(), handedOver ? QStringList() : QStringList{toast});
        QCOMPARE(mPagesOpened, handedOver ? 1 : 0);
        QCOMPARE(mManager.hexName, handedOver ? mHub.hub->firmwareUpdate()->watchHexName() : QString());
        QCOMPARE(mManager.name, handedOver ? QStringLiteral("A5856D") : QString());
        QCOMPARE(mManager.imei, handedOver ? vq71 : QString());
        // The manager gets a digest only when the reply carried one; otherwise it stays empty.
        QCOMPARE(mManager.digest, handedOver && reply.contains("btFileSha256") ? QString::fromLatin1(sha256(bytes)) : QString());
        const QStringList images = QDir(QZ_Paths::documentsFolder() + "/WatchHex").entryList(QDir::Files);
        // A failed check must leave no image behind, as a later check could take it for a good
        // one.
        QCOMPARE(images, handedOver ? QStringList{mHub.hub->firmwareUpdate()->watchHexName()} : QStringList());
        if (handedOver) {
            QFile image(stored(mHub.hub->firmwareUpdate()->watchHexName()));
            QVERIFY(image.open(QIODevice::ReadOnly));
            // Rows without a file of their own use the image the service offers by default.
            QCOMPARE(image.readAll(), file.isEmpty() ? service().file("VQ71_BT_F2.hex") : bytes);
        }
        // Nothing is left to resume from a whole download, good or bad.
        QCOMPARE(QDir(QZ_Paths::documentsFolder() + "/WatchHexDownloads").entryList(QDir::Files), QStringList());
    }

    // The first check loses its connection part-way and keeps the partial file; the second asks
    // for the rest, joins the two and carries on as if uninterrupted.
    void cutDownloadResumes()
    {
        const QByteArray bin = binaryImage(6000);
        service().serveFile("r.bin", bin);
        const QByteArray reply = "{\"error\":0,\"data\":{\"btFileUrl\":\"" + service().fileUrl("r.bin").toUtf8() + "\"}}";
        service().scriptCheckReply(reply);
        service().cutNextDownloadAfter(2500);
        check();
        QCOMPARE(toastTexts(), QStringList{"下载更新失败"});
        QCOMPARE(mPagesOpened, 0);
        QVERIFY(!QFile::exists(stored("r.bin")));
        const QString part = QZ_WatchFirmwareImage::temporaryPathFor(QUrl(service().fileUrl("r.bin")));
        const qint64 kept = QFileInfo(part).size();
        // The exact size is not assumed: of the 2500 bytes sent, some may not have been written
        // when the connection broke.
        QVERIFY(kept > 0 && kept <= 2500);

        service().scriptCheckReply(reply);
        check();
        // The range starts at the first byte not yet held: with 2500 bytes kept, numbers 0 to
        // 2499, it is "bytes=2500-".
        QCOMPARE(service().received().last().range, "bytes=" + QByteArray::number(kept) + "-");
        QCOMPARE(toastTexts(), QStringList());
        QCOMPARE(mPagesOpened, 1);
        QFile image(stored("r.bin"));
        QVERIFY(image.open(QIODevice::ReadOnly));
        QCOMPARE(image.readAll(), bin);
        QVERIFY(!QFile::exists(part));
    }

    void storedImageIsReused()
    {
        check();
        QCOMPARE(mPagesOpened, 1);
        QCOMPARE(downloads(), 1);
        // Back to the hub, so that the next check has to open the upgrade page anew and is
        // counted.
        mHub.navigation->popViewController();
        check();
        // The second check still opens the page, but the stored image passes and no file request
        // is made.
        QCOMPARE(downloads(), 1);
        QCOMPARE(mPagesOpened, 2);
        // A stored image that no longer verifies is fetched again.
        QFile image(stored("VQ71_BT_F2.hex"));
        QVERIFY(image.open(QIODevice::Append));
        // The record announces three data bytes, but only 01 02 0A follow its type, which leaves
        // no byte for the checksum. The stored file therefore fails to verify.
        image.write(":0300000001020A\r\n");
        // Closing writes out the buffered bytes before the check reads the file.
        image.close();
        check();
        QCOMPARE(downloads(), 2);
        QCOMPARE(mPagesOpened, 3);
    }

    // A check is refused only when both conditions hold: an update is in progress, here state
    // 1005, and it belongs to a watch with another Bluetooth name. The same name, or the idle
    // state 1002, lets it through.
    void busyManager_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("updating");
        QTest::addColumn<bool>("refused");
        QTest::newRow("another watch in progress") << 1005 << "624DD2" << true;
        QTest::newRow("this watch in progress") << 1005 << "A5856D" << false;
        QTest::newRow("idle with another watch's name") << 1002 << "624DD2" << false;
    }
    void busyManager()
    {
        QFETCH(int, state);
        QFETCH(QString, updating);
        QFETCH(bool, refused);
        mManager.state = state;
        mManager.name = updating;
        check();
        // The refusal comes before anything is asked of the service, so its log stays empty.
        QCOMPARE(service().received().isEmpty(), refused);
        const auto alerts = QZTestWorld::notifier().shownOfKind("alert");
        QCOMPARE(alerts.size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(alerts.first().text, "同时只能有一个设备升级，请等待其他设备升级完成！");
            QCOMPARE(mManager.name, updating); // the running update is not touched
        }
        QCOMPARE(mPagesOpened, refused ? 0 : 1);
    }

    void checkWithoutService()
    {
        // Listening for a moment obtains a free port; once closed again, nothing answers there and
        // the connection fails.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        // init() had already deployed the working host and opened the hub, so the failure shows
        // that the check uses the host in force when it runs.
        QVERIFY(deployTms(QStringLiteral("127.0.0.1:%1").arg(port)));
        check();
        QCOMPARE(toastTexts(), QStringList{"检查更新失败"});
        QCOMPARE(mPagesOpened, 0);
    }

    void checkQueryIsEncoded()
    {
        // The version holds characters with a meaning in a query. Sent raw, "&x=1" would become a
        // parameter of its own and "#" would end the query.
        selectWatch(vq71, "vq71", "VQ71_SV74_SMS_20261201", true, QStringLiteral("F1&x=1 +#"));
        service().scriptCheckReply("{\"error\":0,\"data\":{}}");
        check();
        QCOMPARE(service().received().size(), 1);
        const DevServerFirmwareService::Received asked = service().received().first();
        QCOMPARE(asked.path, "/drovel-tms/bluetoothUpdate");
        QCOMPARE(asked.query.queryItemValue("trackerType", QUrl::FullyDecoded), "vq71");
        // The number after "SV" in VQ71_SV74_SMS_20261201.
        QCOMPARE(asked.query.queryItemValue("trackerSoftVersion", QUrl::FullyDecoded), "74");
        QCOMPARE(asked.query.queryItemValue("btVersion", QUrl::FullyDecoded), "F1&x=1 +#");
        QCOMPARE(asked.query.queryItems().size(), 3);
    }
};

QZ_TEST_REGISTER(TstWatchFirmware)
#include "tst_watchfirmware.moc"
