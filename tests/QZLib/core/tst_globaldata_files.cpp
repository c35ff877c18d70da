/*
 * Tests how the shared QZ_GlobalData object keeps head images, voice files, emoticons, relation
 * names and local notices. init() resets the test world before each test and data row, sets user
 * 1001 as logged in and lists two watches. The tests act through data() and check the outcome from
 * outside: files on disk, rows counted through QZ_FMDBEngine, or entries in QZ_Preferences. The
 * wearer id ties these together, since it names the image file, selects the message rows and keys
 * the custom relations.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_HeadImageStore.h"
#include "QZ_HttpMapTileSource.h"
#include "QZ_Paths.h"
#include "QZ_Preferences.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SystemConfig.h"
#include "TestPictures.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {
const QString kListedImei = "861234567890123";
// A second watch, of wearer 456, used to show what work on one watch does to the other, or as an
// unlisted one.
const QString kOtherImei = "869999999999999";

QZ_GlobalData *data()
{
    return QZ_GlobalData::shareQZData();
}

// Creates the parent folders first, since QFile does not. A QVERIFY failing here leaves only this
// helper: the test counts as failed but runs on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Builds a received message of user 1001, the login that init() sets. Both path arguments are
// stored as given, so tests can pass names that leave the voice folder; in a "TX" row the first
// one carries the message's JSON text instead of a file name. All rows share one voice time.
QZ_LuvetraVoiceMode row(const QString &id, const QString &type, const QString &amr, const QString &wav,
                        const QString &imei = kListedImei, const QString &wearId = "123")
{
    QZ_LuvetraVoiceMode v;
    v.mUserId = "1001";
    v.mWearId = wearId;
    v.mImei = imei;
    v.mVoiceTime = "20240101120000";
    v.mVoiceId = id;
    v.mSourceType = type;
    v.mVoiceAmrPath = amr;
    v.mVoiceWavPath = wav;
    v.mVoiceState = QZ_LuvetraVoiceMode::State::Received;
    return v;
}

// Small enough to be stored unscaled, and of one colour, so a single pixel proves the content.
QImage redSquare()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}
} // namespace

class TstGlobalDataFiles : public QObject {
    Q_OBJECT

    QString documents() const { return QZ_Paths::documentsFolder(); }
    QString voiceFolder() const { return data()->getLuvetraVoicePath(); }
    int voiceRows(const QString &imei = kListedImei, const QString &wearId = "123")
    {
        return int(QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoiceWithWearIDWithImei(wearId, imei).size());
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        data()->mLoginUidStr = "1001";
        // The wearer id is a number here, while the image file, the memory copy and the message
        // rows use its text "123".
        const QVariantMap watch{{"imei", kListedImei}, {"wearID", 123}, {"wearName", "Tom"}, {"wearPicID", 5}};
        const QVariantMap other{{"imei", kOtherImei}, {"wearID", 456}, {"wearName", "Ann"}};
        data()->saveNewDeviceArray({watch, other});
        data()->setMCurDeviceInfo(watch);
    }

    // Follows one picture through its life. With nothing stored a download is needed; saving
    // writes the file 123 and notes picture 5 for the IMEI under "portraitId", which ends the
    // need. When the record moves to picture 6, the noted 5 no longer matches and a download is
    // due again.
    void headImageIsAFileNamedByTheWearerKey()
    {
        QVERIFY(data()->needDownloadHeadImg(123));
        QVERIFY(data()->saveOneDeviceHeadImgWithWearID(redSquare(), 123));
        QVERIFY(QFileInfo::exists(documents() + "/qzPortrait/123"));
        QCOMPARE(QZ_Preferences::standard().value("portraitId").toMap().value(kListedImei).toInt(), 5);
        QVERIFY(!data()->needDownloadHeadImg(123));
        QVERIFY(!data()->needDownloadHeadImg("123"));

        data()->headImageStore().mDevicePortraitImgDic.clear(); // as after a restart
        // With the memory copy gone this has to come from the file, and the reading fills the
        // memory copy again.
        const QImage read = data()->getOneDeviceHeadImg(123);
        QCOMPARE(read.size(), QSize(8, 8));
        QCOMPARE(read.pixelColor(0, 0), QColor(Qt::red));
        QVERIFY(data()->headImageStore().mDevicePortraitImgDic.contains("123"));

        QVariantMap changed = data()->getOneDeviceInfoByImei(kListedImei);
        changed["wearPicID"] = 6;
        data()->updateOneDeviceInfoWithImei(changed, kListedImei);
        QVERIFY(data()->needDownloadHeadImg(123));
    }

    // Decoding a map tile bounds that decode alone: a large head image file (as an earlier
    // version stored it) read after it still reads back, at the size it is shown.
    void aStoredHeadImageReadsBackAfterAMapTile()
    {
        // A tile is decoded before the file is written and again just before it is read, so a
        // limit left behind by either decode would spoil the reading below.
        QVERIFY(!QZ_HttpMapTileSource::tileLimits().decode(pngOfColour(QSize(256, 256), Qt::gray)).isNull());
        QVERIFY(QDir().mkpath(documents() + "/qzPortrait"));
        QFile file(documents() + "/qzPortrait/123");
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(pngOfColour(QSize(1200, 1200), Qt::red)) > 0);
        file.close();
        QVERIFY(!QZ_HttpMapTileSource::tileLimits().decode(pngOfColour(QSize(256, 256), Qt::gray)).isNull());
        const int side = QZ_HeadImageStore::kShownSide;
        QCOMPARE(data()->getOneDeviceHeadImg(123).size(), QSize(side, side));
    }

    // A picture larger than any screen draws it is kept, in memory and on disk, at the shown size.
    void aSavedHeadImageIsKeptAtTheShownSize()
    {
        // Twice as wide as high, so the check also proves that scaling keeps the proportions: the
        // longer side becomes kShownSide, the shorter one half of it.
        QImage large(1200, 600, QImage::Format_RGB32);
        large.fill(Qt::red);
        QVERIFY(data()->saveOneDeviceHeadImgWithWearID(large, 123));
        const QSize shown(QZ_HeadImageStore::kShownSide, QZ_HeadImageStore::kShownSide / 2);
        QCOMPARE(data()->getOneDeviceHeadImg(123).size(), shown);
        QCOMPARE(QImage(documents() + "/qzPortrait/123", "PNG").size(), shown);
    }

    // A file in the head images' folder that is no PNG or JPEG picture (an SVG put there) or
    // claims a huge canvas is not read as a head image.
    void aStoredHeadImageIsReadWithinItsBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        // The one accepted row proves that folder and file name are right, so the refusals below
        // come from the bytes.
        QTest::newRow("png") << pngOfColour(QSize(8, 8), Qt::red) << true;
        QTest::newRow("svg") << svgDrawing() << false;
        QTest::newRow("svgz") << gzipOf(svgDrawing()) << false;
        QTest::newRow("png claiming 60000 x 60000") << pngClaimingSize(QSize(60000, 60000)) << false;
    }
    void aStoredHeadImageIsReadWithinItsBounds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QVERIFY(QDir().mkpath(documents() + "/qzPortrait"));
        QFile file(documents() + "/qzPortrait/123");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QCOMPARE(!data()->getOneDeviceHeadImg(123).isNull(), read);
    }

    // Only the number 0 is a girl: the text "0", another number or no record at all is plain.
    void defaultHeadsFollowTheNumericGender_data()
    {
        QTest::addColumn<QVariant>("gender");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("variant");
        QTest::newRow("number 0") << QVariant(0) << true << "_girl";
        // Numbers parsed from JSON can arrive as doubles, so 0.0 has to count as the number 0.
        QTest::newRow("double 0") << QVariant(0.0) << true << "_girl";
        QTest::newRow("text 0") << QVariant("0") << true << "";
        QTest::newRow("number 1") << QVariant(1) << true << "";
        QTest::newRow("no gender") << QVariant() << true << "";
        QTest::newRow("unknown watch") << QVariant(0) << false << "";
    }

    void defaultHeadsFollowTheNumericGender()
    {
        QFETCH(QVariant, gender);
        QFETCH(bool, listed);
        QFETCH(QString, variant);
        QVariantMap watch{{"imei", kListedImei}, {"wearID", 123}, {"wearName", "Tom"}};
        if (gender.isValid())
            watch.insert("gender", gender);
        data()->saveNewDeviceArray({watch});
        const QString imei = listed ? kListedImei : kOtherImei;
        QCOMPARE(data()->getDefaultHeadImg(imei), "qz_defaultHead" + variant + ".png");
        QCOMPARE(data()->getDefaultBorderHeadImg(imei), "qz_defaultHead" + variant + "_border.png");
        QCOMPARE(data()->getDefaultLocHeadImg(imei), "qz_defaultHead" + variant + "_hb.png");
    }

    void headImageNamesAreDigitsOnly_data()
    {
        QTest::addColumn<QVariant>("wearId");
        QTest::newRow("parent path") << QVariant("../evil");
        QTest::newRow("nested path") << QVariant("1/2");
        QTest::newRow("letters") << QVariant("12a");
        QTest::newRow("empty") << QVariant("");
        QTest::newRow("nothing") << QVariant();
    }
    void headImageNamesAreDigitsOnly()
    {
        QFETCH(QVariant, wearId);
        QVERIFY(!data()->saveOneDeviceHeadImgWithWearID(redSquare(), wearId));
        QVERIFY(data()->getOneDeviceHeadImg(wearId).isNull());
        QStringList written;
        // Starts one level above the documents folder, so that a file which escaped through "../"
        // is found as well. The .ini and .sqlite3 files are skipped as no product of saving an
        // image.
        QDirIterator it(QFileInfo(documents()).path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(".ini") && !path.endsWith(".sqlite3"))
                written << path;
        }
        QCOMPARE(written, QStringList{});
    }

    // A download is needed when the record's picture number differs from the one noted for its
    // IMEI. A missing note acts like 0: picture 0 then needs nothing, while 7 does. Number 7 and
    // the text "7" count as the same picture, and a null picture number asks for nothing even with
    // 3 noted.
    void downloadDecision_data()
    {
        QTest::addColumn<QVariant>("wearPicID"); // invalid: the record has none
        QTest::addColumn<QVariant>("stored");    // invalid: no "portraitId" entry
        QTest::addColumn<bool>("needed");
        QTest::newRow("picture 0, nothing stored") << QVariant(0) << QVariant() << false;
        QTest::newRow("picture 7, nothing stored") << QVariant(7) << QVariant() << true;
        QTest::newRow("no picture") << QVariant() << QVariant() << false;
        QTest::newRow("null picture") << QVariant::fromValue(nullptr) << QVariant(3) << false;
        QTest::newRow("same picture as text") << QVariant(7) << QVariant("7") << false;
        QTest::newRow("other picture stored") << QVariant(7) << QVariant(3) << true;
    }
    void downloadDecision()
    {
        QFETCH(QVariant, wearPicID);
        QFETCH(QVariant, stored);
        QFETCH(bool, needed);
        QVariantMap watch{{"imei", "860000000000001"}, {"wearID", 789}};
        if (wearPicID.isValid())
            watch["wearPicID"] = wearPicID;
        data()->saveNewDeviceArray({watch});
        if (stored.isValid())
            QZ_Preferences::standard().setValue("portraitId", QVariantMap{{"860000000000001", stored}});
        QCOMPARE(data()->needDownloadHeadImg(789), needed);
    }

    // Each path ends in a slash because callers, like the tests here, append file names to it
    // directly.
    void foldersAreCreatedOnDemand()
    {
        QCOMPARE(data()->getLuvetraVoicePath(), documents() + "/qzVoice/");
        QCOMPARE(data()->getLuvetraPhotoPath(), documents() + "/qzFhotoFolder/");
        QCOMPARE(data()->getChatEmoPath(), documents() + "/qzEmo/");
        QVERIFY(QFileInfo(documents() + "/qzEmo").isDir());
    }

    // Names are relative to the emoticon folder and keep their subfolder, and the suffix match is
    // case-sensitive, which leaves out LOUD.PNG. Sorting keeps the check independent of the
    // listing order.
    void emoticonListHoldsOnlyPngFiles()
    {
        const QString emo = data()->getChatEmoPath();
        touch(emo + "smile.png");
        touch(emo + "pack2/wink.png");
        touch(emo + "readme.txt");
        touch(emo + "LOUD.PNG");
        QStringList names = data()->getAllEmoticonImgFileName();
        names.sort();
        QCOMPARE(names, (QStringList{"pack2/wink.png", "smile.png"}));
    }

    void deletingAMessageRemovesOnlyItsOwnVoiceFiles()
    {
        QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();
        const QString voice = voiceFolder();
        touch(voice + "a.amr");
        touch(voice + "a.wav");
        touch(documents() + "/victim.amr");
        touch(voice + "keep.wav");
        QVERIFY(db->insertLuvetraVoiceTable(row("v1", "DF", "a.amr", "a.wav")));
        QVERIFY(db->insertLuvetraVoiceTable(row("v2", "DF", "../victim.amr", "keep.wav")));
        QVERIFY(db->insertLuvetraVoiceTable(row("v3", "TX", "{\"content\":\"../keep.wav\"}", "keep.wav")));
        QVERIFY(db->insertLuvetraVoiceTable(row("v4", "DF", "gone.amr", "")));

        QVERIFY(data()->deleteVoiceWithSoundId("v1"));
        QVERIFY(!QFileInfo::exists(voice + "a.amr"));
        QVERIFY(!QFileInfo::exists(voice + "a.wav"));

        // The refused name makes the call report failure, yet the count of 0 at the end shows that
        // the row is gone too.
        QVERIFY(!data()->deleteVoiceWithSoundId("v2")); // the name leaving the folder is refused
        QVERIFY(QFileInfo::exists(documents() + "/victim.amr"));

        // The row v2 named keep.wav as well, so the file is made anew before v3, whose row also
        // names it, is deleted.
        touch(voice + "keep.wav");
        QVERIFY(data()->deleteVoiceWithSoundId("v3")); // a text message has no files
        QVERIFY(QFileInfo::exists(voice + "keep.wav"));

        QVERIFY(data()->deleteVoiceWithSoundId("v4")); // files already gone are no failure
        QVERIFY(!data()->deleteVoiceWithSoundId("v4")); // nothing left to delete
        QCOMPARE(voiceRows(), 0);
    }

    // The number 123 has to reach rows stored under the text "123". The other watch keeps a
    // message and a file in the same folder, which proves that deletion follows the watch's own
    // rows instead of emptying the folder.
    void deletingAWatchRemovesItsMessagesAndFiles()
    {
        QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();
        const QString voice = voiceFolder();
        touch(voice + "t1.amr");
        touch(voice + "t1.wav");
        touch(voice + "o1.amr");
        QVERIFY(db->insertLuvetraVoiceTable(row("t1", "DF", "t1.amr", "t1.wav")));
        QVERIFY(db->insertLuvetraVoiceTable(row("o1", "DF", "o1.amr", "", kOtherImei, "456")));
        data()->deleteOneDeviceInfo(123);
        QCOMPARE(voiceRows(), 0);
        QVERIFY(!QFileInfo::exists(voice + "t1.amr"));
        QVERIFY(!QFileInfo::exists(voice + "t1.wav"));
        QCOMPARE(voiceRows(kOtherImei, "456"), 1);
        QVERIFY(QFileInfo::exists(voice + "o1.amr"));
    }

    // Clearing covers both watches and goes down into subfolders, where it removes files but
    // leaves the folder itself. The link has to be removed as a link: following it would delete
    // outside.amr, which lies outside the voice folder.
    void clearingAllVoiceDataStaysInTheVoiceFolder()
    {
        QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();
        const QString voice = voiceFolder();
        touch(voice + "a.amr");
        touch(voice + "old/b.wav");
        touch(documents() + "/outside.amr");
        QVERIFY(QFile::link(documents() + "/outside.amr", voice + "link.amr"));
        QVERIFY(db->insertLuvetraVoiceTable(row("v1", "DF", "a.amr", "")));
        QVERIFY(db->insertLuvetraVoiceTable(row("o1", "DF", "x.amr", "", kOtherImei, "456")));

        QVERIFY(data()->clearAllCache());
        // System and Hidden are included so that a dangling link or a dot file left behind would
        // show up as well.
        QCOMPARE(QDir(voice).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{});
        QVERIFY(!QFileInfo::exists(voice + "old/b.wav"));
        QVERIFY(QFileInfo(voice + "old").isDir());
        QVERIFY(QFileInfo::exists(documents() + "/outside.amr"));
        QCOMPARE(voiceRows(), 0);
        QCOMPARE(voiceRows(kOtherImei, "456"), 0);
    }

    void relationNames_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::newRow("20001") << 20001
                               << QStringList{"爸爸", "妈妈", "爷爷", "奶奶", "叔叔", "阿姨", "外公", "外婆", "其他"}
                               << QStringList{"爸爸", "妈妈", "爷爷", "奶奶", "外公", "外婆", "自定义1", "自定义2", "自定义3"};
        const QStringList set20004{"爸爸", "妈妈", "爷爷", "奶奶", "哥哥", "姐姐", "叔叔", "阿姨", "自定义"};
        QTest::newRow("20004") << 20004 << set20004 << set20004;
    }
    // The twelve names are the nine of the second list and three custom ones. From index 9 on, the
    // custom number is the index minus 5: 9 gives 自定义4, 11 gives 自定义6, and 20, past the list,
    // gives 自定义15.
    void relationNames()
    {
        QFETCH(int, edition);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        QCOMPARE(data()->getFirstHeadRelationNameArr(), first);
        QCOMPARE(data()->getSecondHeadRealtionNameArr(), second);
        const QStringList twelve = data()->get12HeadRealtionNameArr();
        QCOMPARE(twelve, second + QStringList({"自定义4", "自定义5", "自定义6"}));
        for (int index = 0; index < 12; ++index)
            QCOMPARE(data()->getTrackerCustomRelationWithIndex({}, index), twelve.at(index));
        QCOMPARE(data()->getTrackerCustomRelationWithIndex({}, 20), QString("自定义15"));
    }

    // Entries are keyed by wearer id while the call takes an IMEI, so the watch list has to
    // translate: kListedImei leads to 123. An empty or unlisted IMEI finds no wearer and must
    // leave "Nanny" in place.
    void customRelationEntryGoesWithTheWatch()
    {
        QZ_Preferences::standard().setValue("qz_customrs", QVariantMap{{"123", "Coach"}, {"456", "Nanny"}});
        data()->deleteTrackerCustomRelation(kListedImei);
        data()->deleteTrackerCustomRelation("");
        data()->deleteTrackerCustomRelation("860000000000000");
        QCOMPARE(QZ_Preferences::standard().value("qz_customrs").toMap(), (QVariantMap{{"456", "Nanny"}}));
    }

    // The badge is checked on the last notice: with two already waiting, the third carries 3. The
    // second argument does not appear in the shown text.
    void localNoticeBadgeCountsTheWaitingOnes()
    {
        const QZ_RecordingNotifier &rec = QZTestWorld::notifier();
        data()->localPushNotificationWithPushStr("one");
        data()->localPushNotificationWithPushStr("two");
        QVERIFY(data()->localNotificationWithAlertAction("three", "ignored"));
        const auto local = rec.shownOfKind("local");
        QCOMPARE(local.size(), 3);
        QCOMPARE(local.last().text, QString("three"));
        QCOMPARE(local.last().badgeNumber, 3);
    }
};

QZ_TEST_REGISTER(TstGlobalDataFiles)
#include "tst_globaldata_files.moc"
