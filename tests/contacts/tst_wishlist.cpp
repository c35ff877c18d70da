/*
 * Checks the wish list from cached wishes to sound and read mark. storeWishes() puts the wishes
 * into QZ_GlobalData before openList() shows them, and tapRow() then opens a text or starts a
 * voice. A voice passes through the local web server, the folder of voice files and the audio
 * recorder of the test world, and its id ends up in the read list of the watch. These places
 * outlive a single case, so init() empties the fetched names, the folder and the recorded calls
 * before the next one.
 */
#include "DevServerCertificates.h"
#include "DevServerChat.h"
#include "DevServerHttpServices.h"
#include "FamilyNumbersFixture.h"
#include "QZTestWorld.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_Timing.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_WishListViewController.h"
#include "QZ_WishTextTableCell.h"
#include "QZ_WishVoiceDownload.h"
#include "QZ_WishVoiceTableViewCell.h"

#include <QDir>
#include <QFileInfo>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QLabel>
#include <QScrollArea>

// The p3708's wishes as a guardian hears them: text wishes in an alert, voice wishes downloaded
// over verified TLS from the simulated web server, converted, played and marked read once, and
// every answer that is not a voice file leaving nothing behind.
class TstWishList : public QObject {
    Q_OBJECT
    FamilyNumbersFixture f;
    // Started once for the whole class; init() merely clears its record of fetched files.
    std::unique_ptr<DevServerHttpServices> services;
    QString imei;
    QPointer<QZ_WishListViewController> screen;

    // wishesType 1 is a text wish and 0 a voice wish.
    static QVariantMap textWish(const QVariant &id, const QString &text)
    {
        return {{"id", id}, {"wishesType", 1}, {"wishesTxt", text}, {"datetime", "2026-12-13 19:30"}};
    }
    // Without a url the path follows from the id: 2 gives wishes/2.amr, relative to the image
    // server's address. A case can pass its own url to combine a working path with an odd id.
    static QVariantMap voiceWish(const QVariant &id, const QString &url = {})
    {
        return {{"id", id}, {"wishesType", 0}, {"wishesUrl", url.isEmpty() ? "wishes/" + id.toString() + ".amr" : url},
                {"datetime", "2026-12-14 07:45"}};
    }
    // Adds the watch's imei to each wish and stores the list together with the server address the
    // voice paths belong to. An empty server means the simulator's own web server.
    void storeWishes(const QVariantList &list, const QString &server = {})
    {
        QVariantList withImei;
        for (const QVariant &wish : list) {
            QVariantMap entry = wish.toMap();
            entry.insert("imei", imei);
            withImei << entry;
        }
        QZ_GlobalData::shareQZData()->saveWishesListWithImei(
            {{"list", withImei}, {"imageServerUrl", server.isEmpty() ? services->webBase() : server}}, imei);
    }
    QZ_WishListViewController *openList()
    {
        screen = f.open<QZ_WishListViewController>("QZ_WishListViewController", {});
        return screen;
    }
    // Scrolls the row into view and taps 20 px from its right edge, 60 px down, which is inside
    // the row height of 108.
    void tapRow(int row)
    {
        QZ_WishTableCell *cell = screen->cellForRow(row);
        screen->mWishesTableView()->ensureWidgetVisible(cell);
        WindowInput::tap(cell, QPoint(cell->width() - 20, 60));
    }
    static QString folder() { return QZ_GlobalData::shareQZData()->getLuvetraVoicePath(); }
    static bool voiceFile(const QString &name) { return QFileInfo(QDir(folder()).filePath(name)).isFile(); }
    QStringList audio() const { return QZTestWorld::audio().calls; }
    bool isRead(const QVariant &id) const { return QZ_GlobalData::shareQZData()->isReadThisWishForImei(id, imei); }
    // The stored list itself. Unlike isRead() it would show an id that was saved twice.
    QVariantList readIds() const { return QZ_PreferenceDictionary("qz_wishread").value(imei).toList(); }
    // Null for a text row, because the cast succeeds for voice cells only.
    QZ_WishVoiceTableViewCell *voiceCell(int row) const { return qobject_cast<QZ_WishVoiceTableViewCell *>(screen->cellForRow(row)); }

private slots:
    void initTestCase()
    {
        QVERIFY(f.start());
        services = std::make_unique<DevServerHttpServices>(QStringLiteral("wish-test-key"));
        QVERIFY(services->start(QHostAddress::LocalHost));
    }
    void init()
    {
        QVERIFY(f.setUp());
        // Everything the login chain asked for (the wishes among it) has been answered.
        QVERIFY(f.app.roundTrip(QStringLiteral("Q_WEARER&20261214000000000"), QStringLiteral("R_Q_WEARER")));
        QZ_VoiceManagerment::install();
        const QVariantMap p3708 = FamilyNumbersFixture::watchOf("p3708");
        imei = p3708.value("imei").toString();
        QZ_GlobalData::shareQZData()->setMCurDeviceInfo(p3708);
        QZTestWorld::audio().calls.clear();
        services->wishVoices().clearFetched();
        // A WAV file left by an earlier case would be played without a request.
        // removeRecursively() deletes the folder too, so it is created again afterwards.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
    }
    void cleanup() { f.tearDown(); }

    void rowsOfOneHeightWithReadMarks()
    {
        storeWishes({textWish(1, "想要一个新书包"), voiceWish(2), textWish(3, "")});
        openList();
        QCOMPARE(screen->title(), QString("TA的心愿"));
        QCOMPARE(screen->mCellHeigthArray(), (QList<int>{108, 108, 108}));
        // Row 1 begins where row 0 ends, at 108.
        QCOMPARE(screen->cellForRow(1)->geometry(), QRect(0, 108, screen->cellForRow(1)->width(), 108));
        QCOMPARE(screen->cellForRow(0)->nameLabel()->text(), QString("小红"));
        QVERIFY(screen->cellForRow(0)->titleLabel()->text().contains("2026-12-13 19:30"));
        // The title follows the name at a distance of 5 px, so its position depends on how wide
        // the name is.
        QCOMPARE(screen->cellForRow(0)->titleLabel()->x(),
                 screen->cellForRow(0)->nameLabel()->x() + screen->cellForRow(0)->nameLabel()->width() + 5);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(screen->cellForRow(row)->readMarkColor(), QColor(55, 169, 248));

        tapRow(0);
        QCOMPARE(f.app.alertTexts(), QStringList{"TA的心愿|想要一个新书包"});
        // Read from now on, grey at the next reload.
        QCOMPARE(screen->cellForRow(0)->readMarkColor(), QColor(55, 169, 248));
        QVERIFY(isRead(1));
        QVERIFY(f.app.notifier.pressAlertButton(0)); // "我知道了"
        // A wish that was read can be opened again and shows its alert once more.
        tapRow(0);
        QVERIFY(f.app.notifier.pressAlertButton(0));
        QCOMPARE(readIds(), QVariantList{1}); // stored once
        QCOMPARE(screen->cellForRow(0)->readMarkColor(), QColor(204, 204, 204));

        // An empty text shows nothing and still counts as read.
        tapRow(2);
        // No alert is open, so there is no button to press and the call returns false.
        QVERIFY(!f.app.notifier.pressAlertButton(0));
        QVERIFY(isRead(3));
    }

    void firstPlayDownloadsConvertsAndMarksRead()
    {
        storeWishes({textWish(1, "书包"), voiceWish(2)});
        openList();
        tapRow(1);
        // Download and conversion finish later in the event loop, hence the polling instead of a
        // direct comparison.
        QTRY_COMPARE(screen->playingRow(), 1);
        QCOMPARE(services->wishVoices().fetched(), QStringList{"2.amr"});
        // Both the downloaded AMR file and the converted WAV file stay, while the temporary file
        // must be gone.
        QVERIFY(voiceFile("2.amr"));
        QVERIFY(voiceFile("2.wav"));
        QVERIFY(!voiceFile("temp.amr"));
        QCOMPARE(audio().constLast(), "play:" + QDir(folder()).filePath("2.wav"));
        QVERIFY(voiceCell(1)->isPlaying());
        QVERIFY(!voiceCell(1)->playIcon()->isVisible());
        QVERIFY(isRead(2));

        // The tone lasts two seconds: then the animation ends and the mark shows read.
        QZ_Timing::advance(2500);
        QCOMPARE(screen->playingRow(), -1);
        QVERIFY(!voiceCell(1)->isPlaying());
        QCOMPARE(screen->cellForRow(1)->readMarkColor(), QColor(204, 204, 204));

        // Played again from its WAV file, with no request.
        tapRow(1);
        QCOMPARE(screen->playingRow(), 1);
        // Still the one fetch from the first play.
        QCOMPARE(services->wishVoices().fetched().size(), 1);
        QCOMPARE(readIds(), QVariantList{2});

        // A tap on the playing row stops it and starts nothing.
        QZTestWorld::audio().calls.clear();
        tapRow(1);
        QCOMPARE(screen->playingRow(), -1);
        QCOMPARE(audio(), QStringList{"stop"});
        QVERIFY(!voiceCell(1)->isPlaying());
    }

    void secondVoiceRowStopsTheFirst()
    {
        storeWishes({voiceWish(2), voiceWish(3)});
        openList();
        tapRow(0);
        QTRY_COMPARE(screen->playingRow(), 0);
        tapRow(1);
        // Checked without waiting: the first row has to fall silent with the tap itself, before
        // the second voice has been downloaded.
        QVERIFY(!voiceCell(0)->isPlaying());
        QTRY_COMPARE(screen->playingRow(), 1);
        QVERIFY(voiceCell(1)->isPlaying());
        QVERIFY(audio().contains("stop"));
        QCOMPARE(audio().constLast(), "play:" + QDir(folder()).filePath("3.wav"));
    }

    // The id becomes the file name, so it has to be a plain whole number. "../1" would lead out of
    // the folder, and "7a", -3, 1.5 and the empty text are refused as well.
    void idsThatNameNoFileDownloadNothing_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::newRow("a path") << QVariant("../1");
        QTest::newRow("hex-like") << QVariant("7a");
        QTest::newRow("negative") << QVariant(-3);
        QTest::newRow("fraction") << QVariant(1.5);
        QTest::newRow("empty") << QVariant("");
    }
    void idsThatNameNoFileDownloadNothing()
    {
        QFETCH(QVariant, id);
        // The path is a usable one, which leaves the id as the reason for not downloading.
        storeWishes({voiceWish(id, "wishes/9.amr")});
        openList();
        tapRow(0);
        QVERIFY(!screen->isDownloading());
        // Gives a request that was started after all the time to show up at the web server.
        QTest::qWait(100);
        QVERIFY(services->wishVoices().fetched().isEmpty());
        QVERIFY(QDir(folder()).entryList(QDir::Files).isEmpty());
        QCOMPARE(screen->playingRow(), -1);
        QVERIFY(!isRead(id));
    }

    void answersThatAreNoVoiceLeaveNoFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("untrusted");
        QTest::newRow("404") << 404 << QByteArray("not here") << false;
        QTest::newRow("a page, not AMR") << 200 << QByteArray("<html>moved</html>") << false;
        // The file header is the six bytes #!AMR and a line feed; this body stops after four.
        QTest::newRow("AMR header cut short") << 200 << QByteArray("#!AM") << false;
        // Begins with a proper header and is six bytes longer than the cap, so its size alone
        // rules it out.
        QTest::newRow("larger than the cap")
            << 200 << (QByteArray("#!AMR\n") + QByteArray(QZ_WishVoiceDownload::kMaxVoiceBytes, '\x3c')) << false;
        QTest::newRow("untrusted certificate") << 200 << QByteArray() << true;
    }
    void answersThatAreNoVoiceLeaveNoFile()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, untrusted);
        QHttpServer stranger;
        QString server;
        if (untrusted) {
            // This second server offers a real AMR tone under a certificate it signed itself. The
            // connection is thus the one thing that can make the download fail.
            const DevServerCertificates self = DevServerCertificates::selfSigned();
            stranger.sslSetup(self.serverCertificate(), self.serverKey(), QSsl::TlsV1_2OrLater);
            stranger.route("/wishes/<arg>", [](const QString &) { return QHttpServerResponse("audio/amr", DevServerChat::amrTone(1)); });
            // Port 0 lets the system choose a free port, which is then built into the address.
            const quint16 port = stranger.listen(QHostAddress::LocalHost, 0);
            QVERIFY(port != 0);
            server = QStringLiteral("https://127.0.0.1:%1").arg(port);
        } else {
            // Sets the status and body for the next voice request to the simulator's web server.
            services->wishVoices().scriptNext(status, body);
        }
        storeWishes({voiceWish(2)}, server);
        openList();
        tapRow(0);
        // Must hold before the wait below, which would otherwise succeed at once if no download
        // had ever begun.
        QVERIFY(screen->isDownloading());
        QTRY_VERIFY(!screen->isDownloading());
        QVERIFY(QDir(folder()).entryList(QDir::Files).isEmpty());
        QCOMPARE(screen->playingRow(), -1);
        QVERIFY(!isRead(2));
        QCOMPARE(screen->mSelectPlayVoiceRow(), 0); // waits until the next tap forgets it
        // Searches the joined record, so a play call for whatever file would be found.
        QVERIFY(!audio().join(' ').contains("play:"));
    }

    void pushesOfThisWatchAppendAtTheEnd()
    {
        storeWishes({textWish(1, "书包")});
        openList();
        const QString vq71 = FamilyNumbersFixture::watchOf("vq71").value("imei").toString();
        // The wish names the other watch. Once the push has been read, the list must still have
        // its single row.
        f.app.simulation->peoplePlaces().pushWishes(vq71, {QVariantMap{{"imei", vq71}, {"id", 7}, {"wishesType", 1}, {"wishesTxt", "滑板"}}});
        QVERIFY(f.app.waitForRead("P_WISHES"));
        QCOMPARE(screen->wishes().size(), 1);
        QVERIFY(!screen->cellForRow(1));
        f.app.simulation->peoplePlaces().pushWishes(imei, {QVariantMap{{"imei", imei}, {"id", 8}, {"wishesType", 1}, {"wishesTxt", "风筝"}}});
        QVERIFY(f.app.waitForRead("P_WISHES", 2));
        QCOMPARE(screen->wishes().size(), 2);
        // The cast also checks that a pushed wish of type 1 gets a text cell.
        auto *pushed = qobject_cast<QZ_WishTextTableCell *>(screen->cellForRow(1));
        QVERIFY(pushed);
        QCOMPARE(pushed->detailLabel()->text(), QString("风筝"));
    }
};

QZ_TEST_REGISTER(TstWishList)
#include "tst_wishlist.moc"
