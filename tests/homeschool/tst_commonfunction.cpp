/*
 * Checks the helpers against fixed inputs with known results, mostly by direct static calls. Some
 * state outlives a single test: the loaded cipher library, the deployment configuration, the date
 * formatter, the secret store and the temporary folder. Qt Test runs the slots in the order they
 * are declared, and the RSA test has to stay first, because it proves that the library is not
 * loaded yet and any earlier cipher would spoil that. The init slot puts back the secret store's
 * availability and empties the notifier before each test.
 */
#include "CommonFunction.h"
#include "DeviceUuidStore.h"
#include "MappedLibraries.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_HexColor.h"
#include "QZ_HexText.h"
#include "QZ_HomeSchoolAppServices.h"
#include "QZ_HomeSchoolCipher.h"
#include "QZ_HomeSchoolServerList.h"
#include "QZ_Preferences.h"
#include "QZ_TextCoding.h"
#include "RsaTestKey.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

// The home-school utilities: dates on the shared formatter, colours, Base64, hexadecimal texts,
// URL coding, digests, the ciphers (the cipher library loaded only with the first one), the
// server list, the device identifier and the local notification.
class TstCommonFunction : public QObject {
    Q_OBJECT
    QTemporaryDir mDir;

    static CommonFunction *cf() { return CommonFunction::shareManager(); }
    // Takes the shipped deployment file, replaces only its certificate with the Base64 of the
    // given DER bytes and loads the result from the temporary folder, so all other settings stay
    // as shipped.
    bool useDeploymentWithCertificate(const QByteArray &der)
    {
        QFile shipped(QStringLiteral(QZ_SOURCE_DIR "/resources/deployment.json"));
        if (!shipped.open(QIODevice::ReadOnly))
            return false;
        QJsonObject root = QJsonDocument::fromJson(shipped.readAll()).object();
        root.insert(QStringLiteral("rsaCertificate"), QString::fromLatin1(der.toBase64()));
        const QString path = mDir.filePath(QStringLiteral("deployment.json"));
        QFile file(path);
        // The order matters: closing flushes the buffered text to disk, and only then can loadFile
        // read it whole by its path. Any step that fails skips the rest and gives false.
        return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(root).toJson()) > 0 && (file.close(), true)
            && QZ_DeploymentConfig::shared().loadFile(path);
    }
    // The starting text tells a callback that never came from one that came with an empty
    // identifier. The callback has to run before getDeviceUUID returns, since the answer is read
    // straight afterwards.
    static QString deviceUuid()
    {
        QString answer = QStringLiteral("<no answer>");
        DeviceUuidStore::getDeviceUUID([&answer](const QString &uuid) { answer = uuid; });
        return answer;
    }

private slots:
    // The cache folders are made in the test's own folder.
    void initTestCase() { qputenv("XDG_CACHE_HOME", mDir.path().toUtf8()); }
    // The folder is deleted together with mDir, so the variable must not go on naming it.
    void cleanupTestCase() { qunsetenv("XDG_CACHE_HOME"); }
    void init()
    {
        // withoutAKeyringTheIdentifierIsAFileOnlyTheUserReads switches the store off; this makes
        // it available again for the next test.
        QZTestWorld::secrets().setAvailable(true);
        QZTestWorld::notifier().clear();
    }

    // Start-up never relocates libcrypto: without a certificate nothing is encrypted and the
    // cipher library stays out; the first cipher brings it, and what it gives decrypts with the
    // certificate's key, block after block.
    void rsaComesWithTheFirstCipherAndDecryptsWithTheKey()
    {
        // A loaded library stays mapped, so this holds only while no cipher has run before in the
        // process.
        QVERIFY(!isLibraryMapped("qz_tripledes"));
        QVERIFY(QZ_HomeSchoolCipher::getPublicKey().isEmpty());
        QVERIFY(QZ_HomeSchoolCipher::rsaEncryptString(QStringLiteral("secret")).isNull());
        // Asking for the key and trying to encrypt without one must not load the library either.
        QVERIFY(!isLibraryMapped("qz_tripledes"));

        const RsaTestKey key;
        QVERIFY(useDeploymentWithCertificate(key.certificateDer()));
        // One repeat is five characters of three UTF-8 bytes and a blank, 16 bytes, so 30 repeats
        // make 480 bytes to split.
        const QString plain = QString(QStringLiteral("孩子的位置 ")).repeated(30); // several blocks
        const QByteArray cipher = QZ_HomeSchoolCipher::rsaEncryptString(plain);
        QVERIFY(isLibraryMapped("qz_tripledes"));
        // Each block of cipher text has the full size of the key, so the total is a whole multiple
        // of it.
        QCOMPARE(cipher.size() % key.blockSize(), 0);
        QVERIFY(cipher.size() / key.blockSize() > 1);
        QCOMPARE(key.decrypt(cipher), plain.toUtf8());
        QVERIFY(QZ_HomeSchoolCipher::rsaEncryptString(plain) != cipher); // random padding
        QVERIFY(!QZ_HomeSchoolCipher::getPublicKey().isEmpty());
    }

    void tripleDes()
    {
        // The reference from `openssl enc -des-ede3 -nosalt` with the 24-byte key.
        const QByteArray cipher = QZ_HomeSchoolCipher::DESEncryptWithKey("hello", QStringLiteral("123456789012345678901234"));
        // Five bytes of text are padded to one block of eight, which is 12 characters in Base64.
        QCOMPARE(cipher.toBase64(), QByteArray("oBNyAjt/Ndk="));
        const QByteArray text = QStringLiteral("家校提醒 round trip").toUtf8();
        // A key of one character works as well, as long as both directions get the same one.
        QCOMPARE(QZ_HomeSchoolCipher::DESDecryptWithKey(QZ_HomeSchoolCipher::DESEncryptWithKey(text, "k"), "k"), text);
        // Five bytes are not a whole number of eight-byte blocks, so there is nothing to decrypt
        // and the answer is null.
        QVERIFY(QZ_HomeSchoolCipher::DESDecryptWithKey("12345", "k").isNull());
    }

    void colours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        // The answer for a text of the wrong length. It is fully transparent, whatever alpha was
        // asked for.
        const QColor clear(Qt::transparent);
        QTest::newRow("three digits is clear") << "#FFF" << clear;
        QTest::newRow("five characters is clear") << "12345" << clear;
        QTest::newRow("0x prefix with blanks around") << " 0x00ff00 " << QColor::fromRgbF(0, 1, 0, 0.5f);
        // Only the unreadable pair counts as 0. The text has the right length, so the result is
        // black at half alpha and not clear.
        QTest::newRow("not hexadecimal reads 0") << "#GG0000" << QColor::fromRgbF(0, 0, 0, 0.5f);
        QTest::newRow("seven digits is clear") << "#1234567" << clear;
        QTest::newRow("lower case") << "#ff8000" << QColor::fromRgbF(1, 128 / 255.0f, 0, 0.5f);
    }
    void colours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor color = QZ_HexColor::colorWithHexStringAlpha(text, 0.5);
        // Compared as 8-bit channels, so that rounding in QColor's finer internal values does not
        // matter.
        QCOMPARE(color.rgba(), expected.rgba());
        QCOMPARE(QZ_HexColor::createImageWithColor(color).size(), QSize(1, 1));
    }

    void base64Decoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected"); // null: nothing
        QTest::newRow("one byte") << "QQ==" << QByteArray("A");
        // One character carries six bits, too few for a byte, so the whole text gives nothing.
        QTest::newRow("lone last character") << "Q" << QByteArray();
        QTest::newRow("line breaks and padding anywhere") << "SGVs\nbG8=\r\n=" << QByteArray("Hello");
        // A foreign character makes the whole text fail, unlike the line breaks and stray padding
        // above, which are skipped.
        QTest::newRow("outside the alphabet") << "SGV*bG8=" << QByteArray();
        QTest::newRow("empty gives empty bytes") << "" << QByteArray("");
        QTest::newRow("null gives nothing") << QString() << QByteArray();
        // Three characters hold 18 bits, enough for two bytes, so the missing padding does no
        // harm.
        QTest::newRow("two bytes from three characters") << "QUI" << QByteArray("AB");
    }
    void base64Decoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        const QByteArray decoded = QZ_TextCoding::dataWithBase64EncodedString(text);
        // Needed next to the comparison below, because QByteArray treats a null and an empty array
        // as equal.
        QCOMPARE(decoded.isNull(), expected.isNull());
        QCOMPARE(decoded, expected);
    }

    void base64Texts()
    {
        // The text goes through UTF-8: two characters of three bytes are six bytes, hence eight
        // Base64 characters and no padding.
        QCOMPARE(QZ_TextCoding::base64StringFromText(QStringLiteral("到校")), QStringLiteral("5Yiw5qCh"));
        QCOMPARE(QZ_TextCoding::textFromBase64String(QStringLiteral("5Yiw5qCh")), QStringLiteral("到校"));
        QCOMPARE(QZ_TextCoding::base64EncodedStringFrom(QByteArray()), QString());
        QCOMPARE(QZ_TextCoding::textFromBase64String(QString()), QString());
    }

    void hexTexts_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pairs reversed") << "formatHexStr" << "A1B2C3" << "C3B2A1";
        // With an odd count the first character goes: "ABCDE" becomes "BCDE", whose pairs reversed
        // are "DEBC".
        QTest::newRow("odd first dropped") << "formatHexStr" << "ABCDE" << "DEBC";
        QTest::newRow("pairs of empty") << "formatHexStr" << "" << "";
        QTest::newRow("ff") << "hexToInt" << "ff" << "255";
        // The G keeps its place with the value 0: 1 × 16 + 0 = 16.
        QTest::newRow("a non-digit counts 0") << "hexToInt" << "1G" << "16";
        QTest::newRow("largest") << "hexToInt" << "7FFFFFFFFFFFFFFF" << "9223372036854775807";
        QTest::newRow("past 64 bits") << "hexToInt" << "10000000000000000" << "";
        // One more than the largest signed 64-bit number gives an empty text and not a negative
        // number.
        QTest::newRow("past the signed range") << "hexToInt" << "8000000000000000" << "";
        QTest::newRow("bytes") << "advertisement" << "01ab0f" << "01ab0f";
        // Positions count characters as the reader sees them. The thumb with its skin tone is four
        // UTF-16 units but one character, so two characters from position 1 are the thumb and "b".
        QTest::newRow("characters") << "substring" << "a👍🏽bc" << "👍🏽b";
    }
    void hexTexts()
    {
        QFETCH(QString, operation);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QString got;
        if (operation == "formatHexStr")
            got = QZ_HexText::formatHexStr(text);
        else if (operation == "hexToInt")
            got = QZ_HexText::hexToInt(text);
        else if (operation == "advertisement")
            got = QZ_HexText::analysisAdvertisementDataManufacturerData(QByteArray::fromHex(text.toLatin1()));
        else
            got = QZ_HexText::subStringWithStrFromLength(text, 1, 2);
        QCOMPARE(got, expected);
    }

    void substringsPastTheEndAndEmpty()
    {
        // A length past the end is cut to what is there.
        QCOMPARE(QZ_HexText::subStringWithStrFromLength(QStringLiteral("abc"), 1, 9), QStringLiteral("bc"));
        QCOMPARE(QZ_HexText::subStringWithStrFromLength(QStringLiteral("abc"), 0, 0), QString());
    }

    void hexNumbersAndTimes()
    {
        // The eight digits are the bits of an IEEE 754 single-precision number, not a whole number
        // to convert.
        QCOMPARE(QZ_HexText::hexToFloat(QStringLiteral("3F800000")), 1.0f);
        QCOMPARE(QZ_HexText::hexToFloat(QStringLiteral("C0490FDB")), -3.14159274f);
        // The hexadecimal number counts minutes since 1970: 0x1000 is 4096 minutes, or 1970-01-03
        // 20:16 in UTC. The expected text is worked out in local time, so the test holds in any
        // zone.
        const QString expected =
            QDateTime::fromSecsSinceEpoch(0x1000 * 60, QTimeZone::utc()).toLocalTime().toString("yyyy-MM-dd HH:mm:00");
        QCOMPARE(QZ_HexText::hexToTimeStr(QStringLiteral("1000")), expected);
        // Seventeen digits do not fit into 64 bits, so the answer is empty.
        QCOMPARE(QZ_HexText::hexToTimeStr(QStringLiteral("FFFFFFFFFFFFFFFFF")), QString());
    }

    // The formatter reads and writes in en_US; an empty format or an invalid zone keeps what the
    // previous call set.
    void datesOnTheSharedFormatter()
    {
        const QTimeZone utc = QTimeZone::utc();
        // Sets the format and the zone that the next two calls rely on, so these lines must keep
        // their order.
        const QDateTime read = cf()->strToDateByFormatByTimeZone("15 Dec 2026 08:30", "dd MMM yyyy HH:mm", utc);
        QCOMPARE(read, QDateTime(QDate(2026, 12, 15), QTime(8, 30), utc));
        QCOMPARE(cf()->strToDateByFormatByTimeZone("16 Dec 2026 09:00", QString()),
                 QDateTime(QDate(2026, 12, 16), QTime(9, 0), utc));
        QCOMPARE(cf()->dateToStrByFormatByTimeZone(read, QString()), QStringLiteral("15 Dec 2026 08:30"));
        const QTimeZone east(8 * 3600);
        // 08:30 in UTC is 16:30 eight hours to the east, still on Tuesday.
        QCOMPARE(cf()->dateToStrByFormatByTimeZone(read, "ddd HH:mm", east), QStringLiteral("Tue 16:30"));
        QVERIFY(!cf()->strToDateByFormatByTimeZone(QString(), "yyyy").isValid());
        QVERIFY(cf()->dateToStrByFormatByTimeZone(QDateTime(), "yyyy").isNull());
        QVERIFY(!cf()->strToDateByFormatByTimeZone("not a date", "yyyyMMdd").isValid());
    }

    void urlCodingRoundTrip()
    {
        const QString thirty = QStringLiteral(":/?#[]@!$ &'()*+,;=\"<>%{}|\\^~`");
        QCOMPARE(thirty.size(), 30);
        const QString encoded = QZ_TextCoding::encodeURLEncoding(thirty + "a-_.家", QStringConverter::Utf8);
        // Each of the 30 reserved characters becomes one escape, and the single Chinese character
        // becomes three, one for each UTF-8 byte.
        QCOMPARE(encoded.count('%'), 30 + 3);
        QVERIFY(encoded.endsWith("a-_.%E5%AE%B6"));
        QCOMPARE(QZ_TextCoding::decodeURLEncoding(encoded, QStringConverter::Utf8), thirty + "a-_.家");
        // Latin-1 has no such character, so the answer is empty and not a text with a replacement
        // sign.
        QCOMPARE(QZ_TextCoding::encodeURLEncoding(QStringLiteral("家"), QStringConverter::Latin1), QString());
    }

    void md5()
    {
        QCOMPARE(QZ_TextCoding::strToMD5(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
        // A null text has no digest, where hashing empty input would still give 32 digits.
        QVERIFY(QZ_TextCoding::strToMD5(QString()).isNull());
    }

    void serverList()
    {
        QZ_HomeSchoolServerList *servers = QZ_HomeSchoolServerList::shareManager();
        servers->setDefaultserverUrls({{{"serverName", "cn"}, {"serverUrl", "https://cn"}},
                                       {{"serverName", "eu"}, {"serverUrl", "https://eu"}}});
        // The name identifies a server: this "eu" takes the place of the default one with its new
        // address, and the old address does not come back in the list.
        servers->addValidServerAddresssUrl({{"serverName", "eu"}, {"serverUrl", "https://eu2"}});
        servers->addValidServerAddresssUrl({{"serverName", "us"}, {"serverUrl", "https://us"}});
        QCOMPARE(servers->usrSelectedserverUrl(), QStringLiteral("https://eu2"));
        QCOMPARE(QZ_Preferences::standard().value("serverSelected").toString(), QStringLiteral("eu"));
        QStringList names;
        for (const QVariantMap &server : servers->getServerList())
            names << server.value("serverName").toString();
        // Added servers come first in the order they were added, followed by the defaults whose
        // name was not added.
        QCOMPARE(names, (QStringList{"eu", "us", "cn"}));
    }

    void deviceIdentifierIsKeptInTheSecretStore()
    {
        QZTestWorld::secrets().clear();
        const QString first = deviceUuid();
        // The usual five groups of a UUID, in capital letters.
        QVERIFY(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(first).hasMatch());
        QCOMPARE(deviceUuid(), first);
        QVERIFY(QZTestWorld::secrets().contains(DeviceUuidStore::kDeviceUuidService));
        // An entry that exists but lacks the identifier gives an empty answer. It is not replaced
        // by a fresh identifier.
        QZTestWorld::secrets().writeSecret(DeviceUuidStore::kDeviceUuidService, R"({"other":"x"})", {});
        QCOMPARE(deviceUuid(), QString());
    }

    void withoutAKeyringTheIdentifierIsAFileOnlyTheUserReads()
    {
        QZTestWorld::secrets().clear();
        QZTestWorld::secrets().setAvailable(false);
        const QString file = DeviceUuidStore::fallbackFile(DeviceUuidStore::kDeviceUuidService);
        // Removes a file left from before, so that the first call has to make the identifier
        // itself.
        QFile::remove(file);
        const QString first = deviceUuid();
        QVERIFY(!first.isEmpty());
        // The second call must find the same identifier in the file, since the secret store is
        // still off.
        QCOMPARE(deviceUuid(), first);
        const QFileDevice::Permissions permissions = QFileInfo(file).permissions();
        QVERIFY(permissions.testFlag(QFileDevice::ReadOwner));
        QVERIFY(!(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                 | QFileDevice::WriteOther)));
        QFile::remove(file);
    }

    void localNotificationCarriesItsGroup()
    {
        QVERIFY(QZ_HomeSchoolAppServices::presentLocalNotificationNowGroupId(QStringLiteral("到家"), 7));
        const auto local = QZTestWorld::notifier().shownOfKind("local");
        // The exact count relies on init having cleared the notifier.
        QCOMPARE(local.size(), 1);
        QCOMPARE(local.first().text, QStringLiteral("到家"));
        QCOMPARE(local.first().userInfo, (QVariantMap{{"applicationID", 50001}, {"notificationGroupID", 7}}));
    }

    void cacheFolders()
    {
        // The folders must exist once their paths have been asked for, so callers can write into
        // them at once.
        for (const QString &path : {QZ_HomeSchoolAppServices::getFileDownLoadPath(), QZ_HomeSchoolAppServices::getImageCachePath()})
            QVERIFY2(QFileInfo(path).isDir(), qPrintable(path));
        // The path follows XDG_CACHE_HOME as set in initTestCase, which keeps the test out of the
        // user's own cache.
        QVERIFY(QZ_HomeSchoolAppServices::getImageCachePath().startsWith(mDir.path()));
        QVERIFY(QZ_HomeSchoolAppServices::getImageCachePath().endsWith("/ImageCache"));
    }
};

QZ_TEST_REGISTER(TstCommonFunction)
#include "tst_commonfunction.moc"
