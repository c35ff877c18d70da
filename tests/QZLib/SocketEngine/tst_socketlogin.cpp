/*
 * Checks the text lines that login and password change build, and what their replies do to the
 * account state. The login-line tests load a deployment with a chosen bundle, set the system
 * config and device token, and compare the packed text with an expected tail. The reply tests fill
 * QZ_GlobalData first, pass a payload to the parser, then look at the returned value, the stored
 * account, the alerts and the posted notifications. init() resets the shared test world and starts
 * collecting QZ_SocketReadData before each test, and cleanup() stops it, so the exact counts cover
 * one test's own calls.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_DeviceInfo.h"
#include "QZ_GlobalData.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Preferences.h"
#include "QZ_SocketLogin.h"
#include "QZ_SocketModifyPassword.h"
#include "QZ_SystemConfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

class TstSocketLogin : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    // The notifier and the secret store live in QZTestWorld and are held here by reference, so the
    // checks see what the tested code leaves there.
    QZ_RecordingNotifier &mNotifier = QZTestWorld::notifier();
    QZ_MemorySecretStore &mSecrets = QZTestWorld::secrets();
    QObject mObserver;
    // Holds the userInfo maps in order of arrival, which lets a test tell an earlier reply from a
    // later one by first() and last().
    QList<QVariantMap> mPosted;

    // Copies the project's real deployment.json into the temporary directory with just the bundle
    // identifier replaced, so the other settings stay as shipped. Each call overwrites the same
    // file, because WriteOnly truncates it.
    void useBundle(const QString &bundleIdentifier)
    {
        QFile file(QZ_SOURCE_DIR "/resources/deployment.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject deployment = QJsonDocument::fromJson(file.readAll()).object();
        deployment.insert("bundleIdentifier", bundleIdentifier);
        const QString path = mDir.filePath("deployment.json");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(deployment).toJson());
        // Closing flushes the buffered text to disk. loadFile() opens the path by itself and could
        // otherwise read a file that is still empty or cut short.
        out.close();
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(path));
    }

    static QString description()
    {
        // Built from the same device values at run time, so the expected line holds on whatever
        // system version runs the test.
        return "iOS " + QZ_DeviceInfo::systemVersion() + "|" + QZ_DeviceInfo::appShortVersion() + "|vq18w";
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        mPosted.clear();
        // Registered after the reset, with a lambda that writes into this object's mPosted. It has
        // to be removed again in cleanup(), or a later test would collect each notification twice.
        QZ_NotificationCenter::defaultCenter()->addObserver(&mObserver, "QZ_SocketReadData",
                                                            [this](const QZ_Notification &n) { mPosted << n.userInfo; });
    }

    void cleanup()
    {
        QZ_NotificationCenter::defaultCenter()->removeObserver(&mObserver);
    }

    void loginLine_data()
    {
        QTest::addColumn<int>("loginType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<int>("mapType");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("tail"); // the line after the client description
        const QString main = "com.luvetra.watch";
        // The tail reads language, client, device token, map. Type 1 with a plain name adds
        // nothing after the map field.
        QTest::newRow("own account, brand client, main bundle, AMap")
            << 1 << "13800000000" << "pw" << "nimbrose" << 20001 << main << 10001 << "ab12" << "cn&nimbrose&ab12&amap";
        // A social login adds two fields, the login type and the piece of the name after "_": type
        // 2 with WX_abc gives "&2&abc".
        QTest::newRow("WeChat name WX_abc") << 2 << "WX_abc" << "pw" << "nimbrose" << 20001 << main << 10001 << "ab12"
                                            << "cn&nimbrose&ab12&amap&2&abc";
        // The name splits into WX, a and b. The second piece, a, is sent, and b appears only in
        // the full name earlier in the line.
        QTest::newRow("QQ name WX_a_b takes the second piece") << 3 << "WX_a_b" << "pw" << "nimbrose" << 20001 << main
                                                               << 10001 << "ab12" << "cn&nimbrose&ab12&amap&3&a";
        QTest::newRow("Weibo name") << 4 << "SN_99" << "pw" << "nimbrose" << 20001 << main << 10001 << "ab12"
                                    << "cn&nimbrose&ab12&amap&4&99";
        // Without "_" there is no second piece, so both the type and the piece are left out and
        // the line ends at the map field.
        QTest::newRow("social type without _") << 2 << "wxabc" << "pw" << "nimbrose" << 20001 << main << 10001
                                               << "ab12" << "cn&nimbrose&ab12&amap";
        // The underscore alone does not add the social fields; the login type must be a social one
        // too.
        QTest::newRow("own account with _") << 1 << "a_b" << "pw" << "nimbrose" << 20001 << main << 10001 << "ab12"
                                            << "cn&nimbrose&ab12&amap";
        // The empty token keeps its place as an empty field, so the map stays the fourth field of
        // the tail.
        QTest::newRow("no device token: && between client and map")
            << 1 << "n" << "pw" << "nimbrose" << 20001 << main << 10001 << "" << "cn&nimbrose&&amap";
        QTest::newRow("Google Maps") << 1 << "n" << "pw" << "nimbrose" << 20001 << main << 10002 << "ab12"
                                     << "cn&nimbrose&ab12&google";
        // Unlike an empty token, an unknown map type drops its field together with the separator,
        // so the tail ends with the token.
        QTest::newRow("other map type: no map field") << 1 << "n" << "pw" << "nimbrose" << 20001 << main << 0 << "ab12"
                                                      << "cn&nimbrose&ab12";
        // The bundle decides the prefix on the token: "scom_" here, "s_" for the second oversea
        // bundle, "com_" for the enterprise one and none for the main one.
        QTest::newRow("oversea bundle") << 1 << "n" << "pw" << "nimbrose" << 20001 << "com.luvetra.watch.global"
                                        << 10001 << "ab12" << "cn&nimbrose&scom_ab12&amap";
        QTest::newRow("second oversea bundle") << 1 << "n" << "pw" << "nimbrose" << 20001
                                               << "com.luvetra.watch.global2" << 10001 << "ab12"
                                               << "cn&nimbrose&s_ab12&amap";
        QTest::newRow("enterprise bundle") << 1 << "n" << "pw" << "nimbrose" << 20001
                                           << "com.luvetra.watch.enterprise" << 10001 << "ab12"
                                           << "cn&nimbrose&com_ab12&amap";
        // With the main bundle a client other than nimbrose puts its own name before the token,
        // giving acme_ab12. The next row shows that edition 20004 drops this prefix and changes
        // the language to en.
        QTest::newRow("other client in edition 20001") << 1 << "n" << "pw" << "acme" << 20001 << main << 10001
                                                       << "ab12" << "cn&acme&acme_ab12&amap";
        QTest::newRow("other client in edition 20004") << 1 << "n" << "pw" << "acme" << 20004 << main << 10001
                                                       << "ab12" << "en&acme&ab12&amap"; // an oversea edition
        QTest::newRow("oversea edition speaks English") << 1 << "n" << "pw" << "nimbrose" << 20002 << main << 10001
                                                        << "ab12" << "en&nimbrose&ab12&amap";
        // The fields are joined by "&" without escaping, so an "&" inside a value would shift
        // every field after it. The packer answers with an empty line instead.
        QTest::newRow("refused: & in the password") << 1 << "n" << "p&w" << "nimbrose" << 20001 << main << 10001
                                                    << "ab12" << "";
        QTest::newRow("refused: & in the login name") << 2 << "WX_a&b" << "pw" << "nimbrose" << 20001 << main
                                                      << 10001 << "ab12" << "";
        QTest::newRow("no password: no line") << 1 << "n" << "" << "nimbrose" << 20001 << main << 10001 << "ab12" << "";
    }

    void loginLine()
    {
        QFETCH(int, loginType);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, client);
        QFETCH(int, edition);
        QFETCH(QString, bundle);
        QFETCH(int, mapType);
        QFETCH(QString, token);
        QFETCH(QString, tail);
        useBundle(bundle);
        // The config is recreated after the bundle is loaded and before the setters run. Resetting
        // later would throw away the edition, client and map type of this row.
        QZ_SystemConfig::resetShared();
        QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
        config->setVersionType(edition);
        config->setNimbroseKey(client);
        config->setMapType(mapType);
        QZ_GlobalData::shareQZData()->mDeviceTokenStr = token;

        const QString line =
            QZ_SocketLogin::packageLoginDataWithLoginType(QZ_SocketLogin::loginRecord(name, password), loginType);

        // An empty tail marks a row whose login is refused. The packer then returns no text at
        // all, not even the leading REQ fields.
        if (tail.isEmpty())
            QCOMPARE(line, QString());
        else
            QCOMPARE(line, "REQ&1&1.0.2&" + name + "&" + password + "&" + description() + "&" + tail);
    }

    void aRecordWithoutCommandGivesNoText()
    {
        QVariantMap record = QZ_SocketLogin::loginRecord("n", "pw");
        // Name and password are valid here, so the missing cmd is the one reason for the empty
        // result.
        record.remove("cmd");
        QCOMPARE(QZ_SocketLogin::packageLoginDataWithLoginType(record, 1), QString());
    }

    void loginReply_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<int>("loginType");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("alerts");
        QTest::addColumn<int>("posted");
        // The device list is the seventh field. It mixes a numeric imei, an empty imei and an
        // entry without one, and the reply still counts as accepted.
        QTest::newRow("accepted with devices") << QString(R"(ARE&0&x&U1&T1&0&[{"imei":860001,"productId":"P1","sVer":"S","online":1,"fnStatus":{"fns":[{"mobile":"139"}],"imei":"860001"},"mrStatus":{"mrs":[{"s":1}]}},{"imei":""},{"productId":"x"}])")
                                               << 1 << true << 0 << 1;
        // Status 0 is enough for acceptance; the fields for uid, token and devices may be absent.
        QTest::newRow("accepted, three fields") << "ARE&0&x" << 1 << true << 0 << 1;
        QTest::newRow("refused own account") << QString("ARE&E102&x&密码错误") << 1 << false << 1 << 1;
        QTest::newRow("refused, message holding &") << QString("ARE&E102&x&密码错误&请重试") << 1 << false << 1 << 1;
        // The same E105 raises an alert for type 1 but not for type 3. Both rows still post the
        // notification, so listeners hear of the refusal either way.
        QTest::newRow("E105 of a social account: no alert") << QString("ARE&E105&x&账号不存在") << 3 << false << 0 << 1;
        QTest::newRow("E105 of an own account") << QString("ARE&E105&x&账号不存在") << 1 << false << 1 << 1;
        // With no status, or an empty one, the parser returns false without an alert or a
        // notification.
        QTest::newRow("one field: nothing") << "ARE" << 1 << false << 0 << 0;
        QTest::newRow("empty status: nothing") << "ARE&&x" << 1 << false << 0 << 0;
    }

    void loginReply()
    {
        QFETCH(QString, payload);
        QFETCH(int, loginType);
        QFETCH(bool, accepted);
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // These values must be in place before parsing: a refusal clears name and password,
        // acceptance keeps the name, and the login type decides whether E105 raises an alert.
        data->mUserNameStr = "guardian";
        data->mPasswordStr = "pw";
        data->mLoginType = loginType;
        data->saveNewDeviceArray({QVariantMap{{"imei", "old"}}});

        QCOMPARE(QZ_SocketLogin::parseLoginData(payload), accepted);

        QTEST(int(mNotifier.shownOfKind("alert").size()), "alerts");
        QTEST(int(mPosted.size()), "posted");
        QCOMPARE(data->mLoginSuccess, accepted);
        // Ignored payloads post nothing, and first() may not be called on an empty list.
        if (!mPosted.isEmpty()) {
            QCOMPARE(mPosted.first().value("cmd").toString(), QString("ARE"));
            QCOMPARE(mPosted.first().value("id").toInt(), 8001);
        }
        if (accepted) {
            QCOMPARE(data->mUserNameStr, QString("guardian"));
            QVERIFY(QZ_Preferences::standard().boolValue("qz_autoLogin"));
        } else if (!mPosted.isEmpty()) {
            // A refusal that was posted also wipes the name and password held in memory. The
            // ignored rows skip this check.
            QCOMPARE(data->mUserNameStr, QString());
            QCOMPARE(data->mPasswordStr, QString());
            // section() from field 3 runs to the end of the payload, so a message holding "&" is
            // expected whole: "密码错误&请重试", not just its first half.
            QCOMPARE(mPosted.first().value("para").toMap().value("msg").toString(), payload.section('&', 3));
        }
    }

    void anAcceptedReplyStoresTheAccountAndItsWatches()
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // Four entries arrive and the one with the empty imei is dropped, which leaves three
        // devices.
        QVERIFY(QZ_SocketLogin::parseLoginData(
            R"(ARE&0&x&U1&T1&0&[{"imei":860001,"productId":"P1","sVer":"S","online":1,"fnStatus":{"fns":[{"mobile":"139"}],"imei":"860001"}},{"imei":""},{"imei":"860002","mrStatus":{"mrs":[{"s":1}]}},{"imei":"860003","mrStatus":null}])"));
        QCOMPARE(data->mLoginUidStr, QString("U1"));
        QCOMPARE(data->mMemeberId, QString("U1"));
        QCOMPARE(data->mLoginTokenStr, QString("T1"));
        const QVariantList devices = data->getTotalDeviceArray();
        QCOMPARE(devices.size(), 3);
        // The numeric imei 860001 is stored as text. The fnStatus part is not kept in the device
        // record; its numbers are looked up by imei in the next check.
        QCOMPARE(devices.at(0).toMap(), (QVariantMap{{"imei", "860001"}, {"productId", "P1"}, {"sVer", "S"}, {"online", 1}}));
        QCOMPARE(data->queryOneDeviceFamilyNumWithImei("860001").toList().size(), 1);
        // Silent ranges under the entry's own imei even without family numbers.
        QCOMPARE(data->getOneDeviceSlientTime("860002").toList().size(), 1);
        // A null mrStatus stores no silent ranges, so the lookup gives an invalid variant rather
        // than an empty list.
        QVERIFY(!data->getOneDeviceSlientTime("860003").isValid());
    }

    void anAcceptedReplyOfThreeFieldsKeepsTheDeviceList()
    {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // Seeds one device so that a reply without a list can be told from one that empties it:
        // the size must still be 1 afterwards.
        data->saveNewDeviceArray({QVariantMap{{"imei", "old"}}});
        QVERIFY(QZ_SocketLogin::parseLoginData("ARE&0&x"));
        QCOMPARE(data->mLoginTokenStr, QString());
        QCOMPARE(data->getTotalDeviceArray().size(), 1);
    }

    void passwordChange()
    {
        // section() drops the first two fields and keeps the rest uncut, so the "&" in the new
        // password survives. The text comparison relies on JSON objects writing their keys in
        // sorted order, newPassword before oldPassword.
        QCOMPARE(QZ_SocketModifyPassword::packageModifyPassword(
                     {{"id", 8003}, {"para", QVariantMap{{"newPassword", "n&1"}, {"oldPassword", "o"}}}})
                     .section('&', 2),
                 QString(R"({"newPassword":"n&1","oldPassword":"o"})"));
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->mUserNameStr = "guardian";
        data->mPasswordStr = "old";
        // Logging in stores the password in the secret store. The check below confirms that, since
        // its later absence would otherwise prove nothing.
        data->loginSuccessWithToken("t");
        QVERIFY(mSecrets.contains("qz_loginPassword"));

        // A failed change shows the message and leaves the stored password alone; the successful
        // one below removes it and turns automatic login off.
        QZ_SocketModifyPassword::parseModifyPassword("R_U_PASSWORD&E401&s&原密码错误");
        QVERIFY(mSecrets.contains("qz_loginPassword"));
        QCOMPARE(mNotifier.shownOfKind("alert").size(), 1);
        QZ_SocketModifyPassword::parseModifyPassword("R_U_PASSWORD&0&s&ok");
        QVERIFY(!mSecrets.contains("qz_loginPassword"));
        QVERIFY(!QZ_Preferences::standard().boolValue("qz_autoLogin"));
        // Both replies post, the failure first, so last() is the success and first() carries the
        // error message.
        QCOMPARE(mPosted.size(), 2);
        QCOMPARE(mPosted.last().value("id").toInt(), 8003);
        QCOMPARE(mPosted.first().value("para").toMap().value("msg").toString(), QString("原密码错误"));
    }

    void toyRegistrationReply()
    {
        const QVariantMap ok = QZ_SocketLogin::parseUploadSMInfo(R"(R_C_TELLER_MEMBER&0&s&{"memberId":"7"})");
        QCOMPARE(ok.value("status").toString(), QString("0"));
        QCOMPARE(ok.value("id").toInt(), 8111);
        QCOMPARE(ok.value("para").toMap().value("memberId").toString(), QString("7"));
        QZ_SocketLogin::parseUploadSMInfo("R_C_TELLER_MEMBER&E1&s&busy");
        QCOMPARE(mNotifier.shownOfKind("alert").size(), 1);
        // The bare command word gives an empty map and posts nothing, which is why the count stays
        // at the two replies before it.
        QVERIFY(QZ_SocketLogin::parseUploadSMInfo("R_C_TELLER_MEMBER").isEmpty());
        QCOMPARE(mPosted.size(), 2);
    }
};

QZ_TEST_REGISTER(TstSocketLogin)
#include "tst_socketlogin.moc"
