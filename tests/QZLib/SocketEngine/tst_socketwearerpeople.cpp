/*
 * Checks the socket commands about a watch wearer: avatar download and upload, member and
 * administrator requests, wishes, the guardian's number among the family numbers, and the
 * shut-down push. A test either builds a request and compares the text sent, or feeds a raw reply
 * to a parser and then looks at what was posted, alerted, cached or written to disk. They share
 * one capture object, restarted around each test, with a watch named Tom bound under imei
 * 863000000000007. Payload fields are separated by '&', so some rows put that byte inside the
 * data. Avatar pictures are stored off the main thread, so avatarReply() waits for the
 * notification before reading results.
 */
#include "PeoplePlacesCapture.h"
#include "QZTest.h"
#include "QZ_Paths.h"
#include "QZ_FrameWriter.h"
#include "QZ_GuardianFamilyNumber.h"
#include "QZ_PreferenceDictionary.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketTrackerInfo.h"
#include "QZ_SocketWearerAvatar.h"
#include "QZ_SocketWearerMembers.h"
#include "QZ_SocketWishes.h"
#include "QZ_WishStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

namespace {
QString portraitFolder()
{
    // The trailing slash is needed: headFile() and the ../x check append a name directly.
    return QZ_Paths::documentsFolder() + "/qzPortrait/";
}

QByteArray portraitPng(const QSize &size, QRgb colour)
{
    // This format has no alpha channel, so a colour given as plain 0xff is still an opaque blue.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A small PNG whose bytes hold (or do not hold) the field separator 0x26.
QByteArray pngWithAmpersand(bool wanted)
{
    // The step changes all three channels at once, which changes the compressed data and
    // checksums. It gives at most 255 colours to try, the last being 254 * 0x010203.
    for (QRgb colour = 0; colour < 0xffffff; colour += 0x010203) {
        const QByteArray bytes = portraitPng(QSize(2, 2), colour);
        if (bytes.contains('&') == wanted)
            return bytes;
    }
    // Empty means no colour matched; avatarReply_data() checks for that before it adds a row.
    return {};
}

QString headFile(const QString &name)
{
    return portraitFolder() + name;
}
} // namespace

class TstSocketWearerPeople : public QObject {
    Q_OBJECT
    PeoplePlacesCapture capture;

private slots:
    // Qt Test calls this before every test function and again before every data row. The tests
    // count on it: they compare whole lists and sizes of what was captured, so leftovers from an
    // earlier row would fail them.
    void init()
    {
        capture.start();
        // An eight-slot family-number model: the cache keeps empty slots.
        PeoplePlacesCapture::bindTom({{"wearPicID", 42}, {"productId", "vq18"}, {"sVer", "sv1"}});
    }
    void cleanup() { capture.stop(); }

    void avatarReply_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("storedAs"); // empty: no file and no notification
        QTest::addColumn<QSize>("keptSize");
        QTest::addColumn<int>("askedFor"); // a wearer the phone asked about; 0: none
        const QByteArray plain = pngWithAmpersand(false);
        const QByteArray withAmp = pngWithAmpersand(true);
        // Without one picture of each kind the two separator rows would prove nothing. A failed
        // check returns here, before any row exists.
        QVERIFY(!plain.isEmpty() && !withAmp.isEmpty());
        const QSize two(2, 2);
        // The fields are command, status, echo, JSON text and picture. The echo holds the wearer
        // id, then '_' and the request's time, so "7_2016..." is stored as "7".
        QTest::newRow("image bytes hold no 0x26") << "R_G_WEARER_AVATAR&0&7_20160229083000000&{}&" + plain << "7" << two << 0;
        // The picture is everything after the fourth '&'. Splitting at each '&' would cut it at
        // its own 0x26 byte and leave no readable image.
        QTest::newRow("image bytes hold 0x26") << "R_G_WEARER_AVATAR&0&7_20160229083000000&{\"a\":1}&" + withAmp << "7" << two << 0;
        QTest::newRow("echo without _ is the wearer id") << "R_G_WEARER_AVATAR&0&7&{}&" + plain << "7" << two << 0;
        // A 1200 x 600 picture is scaled to fit the shown side with its 2:1 ratio kept, so the
        // expected height is half the width.
        QTest::newRow("large picture kept at the shown size")
            << "R_G_WEARER_AVATAR&0&7_1&{}&" + portraitPng(QSize(1200, 600), 0xff) << "7"
            << QSize(QZ_HeadImageStore::kShownSide, QZ_HeadImageStore::kShownSide / 2) << 0;
        // Wearer 5 is accepted because avatarReply() sends a request for 5 first; compare the row
        // for 910001, where nothing was asked.
        QTest::newRow("a watch the phone asked about") << "R_G_WEARER_AVATAR&0&5_1&{}&" + plain << "5" << two << 5;
        QTest::newRow("failed status") << "R_G_WEARER_AVATAR&1&7_1&{}&" + plain << "" << QSize() << 0;
        // The wearer id becomes the file name, so an id with ../ would write outside the portrait
        // folder.
        QTest::newRow("wearer id ../x is refused") << "R_G_WEARER_AVATAR&0&../x_1&{}&" + plain << "" << QSize() << 0;
        // There is no '&' after the JSON text, hence no picture field at all.
        QTest::newRow("header of three fields") << QByteArray("R_G_WEARER_AVATAR&0&7_1&{}") << "" << QSize() << 0;
        QTest::newRow("bytes that are no image") << QByteArray("R_G_WEARER_AVATAR&0&7_1&{}&not a picture") << "" << QSize() << 0;
        // One pixel high and 5000 wide: a small file that is refused for its dimensions, not for
        // its byte count.
        QTest::newRow("image wider than allowed") << "R_G_WEARER_AVATAR&0&7_1&{}&" + portraitPng(QSize(5000, 1), 0xff) << "" << QSize() << 0;
        QTest::newRow("a watch the account does not have") << "R_G_WEARER_AVATAR&0&910001_1&{}&" + plain << "" << QSize() << 0;
        // The question about 5 allows one answer. The same payload arrives twice, and the second
        // must leave no trace.
        QTest::newRow("a second answer to one question") << "R_G_WEARER_AVATAR&0&5_1&{}&" + plain << "" << QSize() << -5;
    }

    void avatarReply()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, storedAs);
        QFETCH(QSize, keptSize);
        QFETCH(int, askedFor);
        if (askedFor != 0) {
            // Only the size of askedFor names the wearer; its sign picks the answered-twice case.
            const QVariantMap request{{"para", QVariantMap{{"wearID", qAbs(askedFor)}}}};
            QVERIFY(!QZ_SocketWearerAvatar::packageDownloadDeviceHeadImg(request).isEmpty());
        }
        // A negative number: the question was answered once already.
        if (askedFor < 0)
            QZ_SocketWearerAvatar::parseDownloadDeviceHeadImg(payload);
        QZ_HeadImageStore &store = QZ_GlobalData::shareQZData()->headImageStore();
        if (askedFor < 0) {
            // The first answer must have finished, or its late notification would be counted
            // against the second one.
            QTRY_COMPARE(capture.posted.size(), 1);
            capture.posted.clear();
            // The refusal checks below expect an empty cache and folder, so the first answer's
            // picture has to be gone before the second answer comes.
            store.forget(QString::number(-askedFor), {});
        }
        const QVariantMap userInfo = QZ_SocketWearerAvatar::parseDownloadDeviceHeadImg(payload);
        // The picture is stored off the main thread: nothing is posted at once.
        QVERIFY(userInfo.isEmpty());
        if (storedAs.isEmpty()) {
            QVERIFY(capture.posted.isEmpty());
            QVERIFY(store.mDevicePortraitImgDic.isEmpty());
            QVERIFY(QDir(portraitFolder()).entryList(QDir::Files).isEmpty());
            // Seen from the portrait folder, ../x is a file x directly in the documents folder.
            QVERIFY(!QFile::exists(portraitFolder() + "../x"));
            // The portraitId record is keyed by the watch's imei, not by the wearer id; this one
            // is Tom's.
            QVERIFY(!QZ_PreferenceDictionary("portraitId").contains("863000000000007"));
            return;
        }
        // The notification comes through the event loop, which this macro keeps running until it
        // arrives or the time is up.
        QTRY_COMPARE(capture.posted.size(), 1);
        QCOMPARE(capture.posted.first().value("cmd").toString(), QString("R_G_WEARER_AVATAR"));
        QVERIFY(!capture.posted.first().contains("id"));
        const QVariantMap para = capture.posted.first().value("para").toMap();
        QCOMPARE(para.value("status").toString(), QString("0"));
        QCOMPARE(para.value("wearID").toString(), storedAs);
        // The file name is the bare wearer id without an extension, so the format is named here.
        QVERIFY(!QImage(headFile(storedAs), "PNG").isNull());
        // The cached picture and the file must both have the reduced size, not just one of them.
        QCOMPARE(store.mDevicePortraitImgDic.value(storedAs).size(), keptSize);
        QCOMPARE(QImage(headFile(storedAs), "PNG").size(), keptSize);
        // 42 is the wearPicID given to Tom in init(). The row for wearer 5 concerns another watch,
        // so it has no such record to compare.
        if (storedAs == "7")
            QCOMPARE(QZ_PreferenceDictionary("portraitId").value("863000000000007").toInt(), 42);
    }

    void avatarRequestAndUploadFrame()
    {
        // The second field, 7_ and the time, is the echo that comes back in the reply and tells
        // the parser whose picture it holds.
        QCOMPARE(QZ_SocketWearerAvatar::packageDownloadDeviceHeadImg({{"id", 8025}, {"para", QVariantMap{{"wearID", 7}}}}),
                 QString("G_WEARER_AVATAR&7_20160229083000000&7"));
        QVERIFY(QZ_SocketWearerAvatar::packageDownloadDeviceHeadImg({{"para", QVariantMap{{"wearID", "../x"}}}}).isEmpty());

        // The upload's length field counts the text header and the picture bytes together.
        const QByteArray header = "C_WEARER_AVATAR&20160229083000000&{\"dataLength\":\"3\"}&";
        const QByteArray frame = QZ_FrameWriter::frameForHeaderAndBytes(header, QByteArray("\x89PN", 3));
        // The length is four little-endian bytes at offset 3, so 7 bytes precede the header. Here
        // the header has 53 bytes: the field says 56 and the whole frame has 63.
        QCOMPARE(qFromLittleEndian<quint32>(frame.constData() + 3), quint32(header.size() + 3));
        QCOMPARE(frame.size(), 7 + header.size() + 3);
        QVERIFY(frame.endsWith(QByteArray("\x89PN", 3)));
    }

    void uploadReplyRecordsTheStamp_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("stamp recorded") << "R_C_WEARER_AVATAR&0&1&{\"wearerId\":7,\"lut\":\"160229083000\"}" << "160229083000";
        QTest::newRow("empty lut changes nothing") << "R_C_WEARER_AVATAR&0&1&{\"wearerId\":7,\"lut\":\"\"}" << "";
        QTest::newRow("refused upload changes nothing") << "R_C_WEARER_AVATAR&1&1&no" << "";
    }

    void uploadReplyRecordsTheStamp()
    {
        QFETCH(QString, payload);
        QFETCH(QString, recorded);
        QZ_SocketWearerAvatar::parseUploadDeviceHeadImg(payload);
        // A missing record reads as an empty string, so an empty expectation means that nothing
        // was written.
        QCOMPARE(QZ_PreferenceDictionary("portraitId").value("863000000000007").toString(), recorded);
        QVERIFY(capture.posted.isEmpty());
        QVERIFY(capture.alerts().isEmpty());
    }

    void memberRequests()
    {
        // A request without an imei or without a member id returns false and must send nothing,
        // which is checked before the valid requests follow.
        QVERIFY(!QZ_SocketWearerMembers::packageGetTrackerBindMemberList(""));
        QVERIFY(!QZ_SocketWearerMembers::packageTrackerChangeAdminWithNewAdmin("863000000000007", QVariant()));
        QVERIFY(!QZ_SocketWearerMembers::packageTrackerAdminUnbundDeleteWearIdDeleteMemeberId("863000000000007", 9, QVariant()));
        QVERIFY(capture.sent.isEmpty());
        QVERIFY(QZ_SocketWearerMembers::packageTrackerChangeAdminWithNewAdmin("863000000000007", 9));
        QVERIFY(QZ_SocketWearerMembers::packageGetTrackerRelationBinding("863000000000007"));
        // The whole list is compared, so order and count matter too. The member id 9 appears as a
        // JSON number while the imei is text.
        QCOMPARE(capture.sent, (QStringList{"WEARER_CHANGE_ADMIN&863000000000007&{\"imei\":\"863000000000007\",\"wearerId\":9}",
                                            "G_TRACKER_INFO&20160229083000000&863000000000007"}));
    }

    void adminHandOverClearsTheRoleAndShowsTheServerText()
    {
        // The role has to be true beforehand; otherwise the check for false would also pass if the
        // reply changed nothing.
        PeoplePlacesCapture::bindTom({{"isAdmin", true}});
        QZ_SocketWearerMembers::parseTrackerChangeAdmin("R_WEARER_CHANGE_ADMIN&0&863000000000007&handed over");
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei("863000000000007").value("isAdmin").toBool(), false);
        QCOMPARE(capture.alerts(), QStringList{"handed over"});
        QCOMPARE(capture.posted.first().value("id").toInt(), 8096);
        QCOMPARE(capture.posted.first().value("para").toMap().value("msg").toString(), QString("handed over"));
    }

    void memberListAndRelations()
    {
        QZ_SocketWearerMembers::parseGetTrackerBindMemeberList("R_WEARER_GET_ALL_BINDINGS&0&1&[{\"wearerId\":3,\"isAdmin\":true}]");
        QZ_SocketWearerMembers::parseGetTrackerBindMemeberList("R_WEARER_GET_ALL_BINDINGS&5&1&not allowed");
        QZ_SocketWearerMembers::parseGetTrackerRelationBinding("R_G_TRACKER_INFO&0&1&{\"relationship\":[1,2]}");
        // One notification per reply, in call order, refused ones included. A refusal carries its
        // text as msg instead of content, and it alone raises an alert.
        QCOMPARE(capture.posted.size(), 3);
        QCOMPARE(capture.posted[0].value("para").toMap().value("content").toList().size(), 1);
        QCOMPARE(capture.posted[1].value("para").toMap().value("msg").toString(), QString("not allowed"));
        QCOMPARE(capture.posted[2].value("id").toInt(), 8084);
        QCOMPARE(capture.alerts(), QStringList{"not allowed"});
    }

    void wishes()
    {
        // An empty list must not create an entry for the watch.
        QZ_SocketWishes::parseTrackerWishesList("R_Q_WISHES&0&1&{\"list\":[]}");
        QVERIFY(QZ_GlobalData::shareQZData()->getOneDeviceWishes("863000000000007").isEmpty());
        // The wish text contains '&', so the JSON must be taken as the whole rest of the payload.
        QZ_SocketWishes::parseTrackerWishesList(
            "R_Q_WISHES&0&1&{\"list\":[{\"imei\":\"863000000000007\",\"id\":1,\"wishesTxt\":\"a & b\"}]}");
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceWishes("863000000000007").value("list").toList().size(), 1);
        QVERIFY(capture.posted.isEmpty());

        // A push has no status and no echo: its JSON follows the command directly. With no wish in
        // it there is nothing to announce.
        QZ_SocketWishes::parseTrackerPushWishes("P_WISHES&{\"list\":[]}");
        QVERIFY(capture.posted.isEmpty());
        QZ_SocketWishes::parseTrackerPushWishes("P_WISHES&{\"list\":[{\"imei\":\"863000000000007\",\"id\":2}]}");
        QCOMPARE(capture.posted.size(), 1);
        QCOMPARE(capture.posted.first(), (QVariantMap{{"cmd", "P_WISHES"}, {"id", 8112}, {"status", "0"}, {"imei", "863000000000007"}}));
        // The pushed wish joins the one from the list reply, 1 + 1 = 2, rather than replacing it.
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceWishes("863000000000007").value("list").toList().size(), 2);
    }

    void guardianNumberIntoTheFamilyNumbers_data()
    {
        QTest::addColumn<QStringList>("mobiles"); // the slots as they stand
        QTest::addColumn<QString>("previous");    // the guardian's number before an edit
        QTest::addColumn<int>("slot");            // 0-based slot written; -1: nothing sent
        QTest::newRow("first empty slot") << QStringList{"131", "", "133", ""} << "" << 1;
        QTest::newRow("all full, fewer than eight: appended") << QStringList{"131", "132"} << "" << 2;
        QTest::newRow("eight full slots: no room") << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << "" << -1;
        QTest::newRow("edit: the previous number's slot") << QStringList{"", "131", "132"} << "132" << 2;
        QTest::newRow("edit: previous number gone, first empty") << QStringList{"131", ""} << "999" << 1;
    }

    void guardianNumberIntoTheFamilyNumbers()
    {
        QFETCH(QStringList, mobiles);
        QFETCH(QString, previous);
        QFETCH(int, slot);
        QVariantList fns;
        // The index is 1-based text, while the slot column counts from 0.
        for (int i = 0; i < mobiles.size(); ++i)
            fns << QVariantMap{{"index", QString::number(i + 1)}, {"mobile", mobiles.at(i)}};
        const QVariantMap device{{"imei", "863000000000007"}, {"userMobile", "13900000000"}};
        // The insert call receives the slots as an argument. The update call gets only the device
        // and its old values, so the comma expression first puts the slots into the cache.
        const bool sent = previous.isEmpty()
                              ? QZ_GuardianFamilyNumber::insertFamilyNumAfterAddDevice(fns, device)
                              : (QZ_GlobalData::shareQZData()->addOneDeviceFamilyNumWithImei(fns, "863000000000007"),
                                 QZ_GuardianFamilyNumber::updateFamilyNumAfterUpdateTrackerWithOldInfo(device, {{"userMobile", previous}}));
        QCOMPARE(sent, slot >= 0);
        if (slot < 0) {
            QVERIFY(capture.sent.isEmpty());
            return;
        }
        QCOMPARE(capture.sent.size(), 1);
        // The second field carries the 0-based slot, for example 8040_1_863000000000007 for the
        // first empty slot of 131, "", 133, "".
        QCOMPARE(capture.sent.first().section('&', 1, 1), QString("8040_%1_863000000000007").arg(slot));
        // From the third field to the end, so an '&' inside the JSON would not cut it.
        const QVariantMap body = QZ_SocketCommandSupport::decodeJson(capture.sent.first().section('&', 2)).toMap();
        // value() gives an empty entry for a slot beyond the list, so a missing slot fails the
        // comparison instead of reading out of range.
        const QVariantMap written = body.value("fns").toList().value(slot).toMap();
        QCOMPARE(written.value("mobile").toString(), QString("13900000000"));
        // The body numbers slots from 1, so slot 1 is written as no "2".
        QCOMPARE(written.value("no").toString(), QString::number(slot + 1));
    }

    void shutDownPush_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("alerts");
        QTest::newRow("text of the push") << "P_TSTP&863000000000007&x&low battery" << QStringList{"\"Tom\"low battery"};
        // The last '&' leaves a fourth field that is present but empty, which selects the default
        // text. The row with only three fields raises no alert.
        QTest::newRow("empty text: the default") << "P_TSTP&863000000000007&x&" << QStringList{"\"Tom\"已关机,请检查手表电量"};
        QTest::newRow("watch not bound") << "P_TSTP&863000000000099&x&off" << QStringList{};
        QTest::newRow("fewer than four fields") << "P_TSTP&863000000000007&x" << QStringList{};
    }

    void shutDownPush()
    {
        QFETCH(QString, payload);
        QFETCH(QStringList, alerts);
        QZ_SocketTrackerInfo::parsePushTrackerShutDown(payload);
        QCOMPARE(capture.alerts(), alerts);
        QVERIFY(capture.posted.isEmpty());
    }
};

// The class is defined in a .cpp file, so the generated moc code has to be included after it.
QZ_TEST_REGISTER(TstSocketWearerPeople)
#include "tst_socketwearerpeople.moc"
