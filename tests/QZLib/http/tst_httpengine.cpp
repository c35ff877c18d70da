/*
 * Pins the exact text that QZ_HttpEngine puts into the metadata block of a request, and the MD5
 * check value that goes with it. init() brings the shared singletons and the clock to a known
 * state before each test row; a test then sets login, key or edition on them and compares the
 * block built from that state. The tests move from the parts, digest and time stamp, to the
 * account and family blocks. Some expected check values are joined by hand here and others come
 * from checkValue(), so the hand-made ones anchor the formula.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_Clock.h"
#include "QZ_DeviceInfo.h"
#include "QZ_GlobalData.h"
#include "QZ_HttpEngine.h"
#include "QZ_SystemConfig.h"

#include <QCryptographicHash>

namespace {
// Hashes raw bytes with Qt directly, so the expected check values do not depend on QZ_MD5(), which
// is itself under test. The result is 32 lowercase hex characters.
QString md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
} // namespace

class TstHttpEngine : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QZTestWorld::reset();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionMain);
        // 15:04:05 gives the stamp 20261213030405, which several tests below spell out, so a
        // change of this time has to be carried into them.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 13), QTime(15, 4, 5)));
    }

    void md5MatchesRfc1321_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << "" << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("a") << "a" << "0cc175b9c0f1b6a831c399e269772661";
        QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("message digest") << "message digest" << "f96b697d7cb7938d525a2f31aaf161d0";
        QTest::newRow("alphabet") << "abcdefghijklmnopqrstuvwxyz" << "c3fcd3d76192e4007dfb496cca67e13b";
        // These four characters become twelve UTF-8 bytes, so the row fails if the text is hashed
        // in another encoding. The ASCII rows cannot show that, as their bytes are the same in
        // Latin-1 and UTF-8.
        QTest::newRow("chinese as utf-8") << QString::fromUtf8("温馨提示") << "947d983961bd9a8fcc2ea78818fbd5f1";
    }
    void md5MatchesRfc1321()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(QZ_HttpEngine::QZ_MD5(text), digest);
    }

    // The stamp is the date, an hour from 01 to 12, minutes and seconds, with no mark for morning
    // or afternoon. 03:04:05 and 15:04:05 therefore share one stamp, and stamps of one day do not
    // sort by time.
    void timeStampUsesTwelveHourClock_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("afternoon 15:04:05 reads 03") << QTime(15, 4, 5) << "20261213030405";
        // Hour 0 has to be written as 12; a plain hour modulo 12 would give 00 here and at noon.
        QTest::newRow("midnight reads 12") << QTime(0, 30, 0) << "20261213123000";
        QTest::newRow("noon reads 12") << QTime(12, 0, 59) << "20261213120059";
        QTest::newRow("morning keeps its hour") << QTime(9, 59, 1) << "20261213095901";
        QTest::newRow("last minute of the day") << QTime(23, 59, 59) << "20261213115959";
    }
    void timeStampUsesTwelveHourClock()
    {
        QFETCH(QTime, time);
        QFETCH(QString, stamp);
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 13), time));
        QCOMPARE(QZ_HttpEngine::getCurrentDateString(), stamp);
    }

    // The check value is the MD5 of five parts joined without separators: stamp, device
    // identifier, uid, the key's own MD5 as hex text, and the JSON of the request record. A
    // different order, or the key digest as 16 raw bytes, would give another value.
    void accountBlockBindsStampDeviceUidKeyAndInfo()
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->mLoginSuccess = true;
        data->mLoginUidStr = "20481";
        data->mLoginType = 3;
        data->setMHttpVerifyKey("Ab3dEf6hIj9kLm2nOp5qRs8tUv1wXy4z");
        const QVariantMap info{{"loginId", "13800138000"}, {"clientId", "nimbrose"}};

        const QVariantMap auth = QZ_HttpEngine::createAuthDicWithRequestInfo(info);
        const QString device = QZ_DeviceInfo::deviceIdentifier();
        // QVariantMap keeps its keys sorted, so clientId comes first although info lists loginId
        // first. The check value covers these exact bytes, so added whitespace would change it
        // too.
        const QByteArray infoText = R"({"clientId":"nimbrose","loginId":"13800138000"})";
        QCOMPARE(QZ_HttpEngine::jsonText(info), infoText);
        const QString expectedCrc =
            md5("20261213030405" + device.toUtf8() + "20481" + md5("Ab3dEf6hIj9kLm2nOp5qRs8tUv1wXy4z").toLatin1() + infoText);

        QCOMPARE(auth.value("crc").toString(), expectedCrc);
        QCOMPARE(auth.value("time_stamp").toString(), "20261213030405");
        QCOMPARE(auth.value("imei").toString(), device);
        QCOMPARE(auth.value("uid").toString(), "20481");
        QCOMPARE(auth.value("loginType").toString(), "3");
        QCOMPARE(auth.value("app_key").toString(), QZ_SystemConfig::shareSystemConfig()->getNimbroseKey());
        QCOMPARE(auth.value("ver").toString(), "4.0");
        QCOMPARE(auth.value("versionType").toString(), "1");
        QCOMPARE(auth.value("os").toString(), QZ_DeviceInfo::systemName());
        QCOMPARE(auth.value("os_version").toString(), QZ_DeviceInfo::systemVersion());
        QCOMPARE(auth.value("app_version").toString(), QZ_DeviceInfo::appShortVersion());
        // The key stays out of the block and takes part only through its digest inside crc.
        QVERIFY(!auth.contains("key"));
        // The comparisons above go through toString(), which would also accept the number 3 for
        // loginType. This loop requires each value to be stored as a string.
        for (const QVariant &value : auth)
            QCOMPARE(value.typeId(), QMetaType::QString);
    }

    // A record without entries still adds the two bytes {} to the check value instead of adding
    // nothing.
    void emptyRecordIsPostedAndCheckedAsBraces()
    {
        QCOMPARE(QZ_HttpEngine::jsonText({}), QByteArray("{}"));
        // Takes the key as reset() left it and sets no login, hence the uid -1 in the expected
        // value.
        const QString key = QZ_GlobalData::shareQZData()->mHttpVerifyKey;
        const QVariantMap auth = QZ_HttpEngine::createAuthDicWithRequestInfo({});
        const QString expected = md5("20261213030405" + QZ_DeviceInfo::deviceIdentifier().toUtf8() + "-1"
                                     + md5(key.toUtf8()).toLatin1() + "{}");
        QCOMPARE(auth.value("crc").toString(), expected);
    }

    // A stored uid counts only while mLoginSuccess is set, and a login without a uid counts as
    // none. In the second row 777 is still stored after logout, yet the block has to say -1.
    void uidIsMinusOneUnlessLoggedInWithAUid_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("storedUid");
        QTest::addColumn<QString>("uid");
        QTest::newRow("logged in with uid") << true << "777" << "777";
        QTest::newRow("logged out with a stored uid") << false << "777" << "-1";
        QTest::newRow("logged in without uid") << true << "" << "-1";
        QTest::newRow("never logged in") << false << "" << "-1";
    }
    void uidIsMinusOneUnlessLoggedInWithAUid()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QString, storedUid);
        QFETCH(QString, uid);
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->mLoginSuccess = loggedIn;
        data->mLoginUidStr = storedUid;
        const QVariantMap auth = QZ_HttpEngine::createAuthDicWithRequestInfo({{"uid", storedUid}});
        QCOMPARE(auth.value("uid").toString(), uid);
        const QByteArray infoText = QZ_HttpEngine::jsonText({{"uid", storedUid}});
        // The check value has to be built from the uid the block reports, not the stored one. In
        // the logged-out row that is -1, while the record inside infoText still carries 777.
        QCOMPARE(auth.value("crc").toString(),
                 QZ_HttpEngine::checkValue(auth.value("time_stamp").toString(), QZ_DeviceInfo::deviceIdentifier(),
                                           uid, data->mHttpVerifyKey, infoText));
    }

    // Both blocks reduce the edition to 1 with locale cn or 2 with locale en, so a customer
    // edition has to fall on one of the two sides: customer 3 gives 2 and en, customer 5 gives 1
    // and cn.
    void editionSetsTheVersionFlags_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("versionType");
        QTest::addColumn<QString>("locale");
        QTest::newRow("main") << int(QZ_SystemConfig::kEditionMain) << "1" << "cn";
        QTest::newRow("oversea") << int(QZ_SystemConfig::kEditionOversea) << "2" << "en";
        QTest::newRow("customer 3 is oversea") << int(QZ_SystemConfig::kEditionCustomer3) << "2" << "en";
        QTest::newRow("customer 5 is domestic") << int(QZ_SystemConfig::kEditionCustomer5) << "1" << "cn";
    }
    void editionSetsTheVersionFlags()
    {
        QFETCH(int, edition);
        QFETCH(QString, versionType);
        QFETCH(QString, locale);
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        QCOMPARE(QZ_HttpEngine::createAuthDicWithRequestInfo({}).value("versionType").toString(), versionType);
        const QVariantMap family = QZ_HttpEngine::createAuthDicForHttpsRequest({});
        QCOMPARE(family.value("version_type").toString(), versionType);
        QCOMPARE(family.value("locale").toString(), locale);
    }

    void familyBlockHidesDeviceAndUidButStillChecksThem()
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->mLoginSuccess = true;
        data->mLoginUidStr = "31";
        data->mLoginType = 5;
        const QVariantMap info{{"imei", "860000000000001"}};
        const QVariantMap auth = QZ_HttpEngine::createAuthDicForHttpsRequest(info);
        // Comparing the whole key set makes an added field fail as surely as a lost one. Neither
        // uid nor imei is in it, even though the record passed in has an imei entry. The extra
        // parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(QSet<QString>(auth.keyBegin(), auth.keyEnd()),
                 (QSet<QString>{"os", "os_version", "client_version", "crc", "time_stamp", "version_type", "locale",
                                "login_type", "client_type"}));
        QCOMPARE(auth.value("login_type").toString(), "5");
        QCOMPARE(auth.value("client_type").toString(), "1");
        // The device identifier and uid 31 are absent from the block but still go into its check
        // value.
        QCOMPARE(auth.value("crc").toString(),
                 QZ_HttpEngine::checkValue("20261213030405", QZ_DeviceInfo::deviceIdentifier(), "31",
                                           data->mHttpVerifyKey, QZ_HttpEngine::jsonText(info)));
    }
};

QZ_TEST_REGISTER(TstHttpEngine)
#include "tst_httpengine.moc"
