/*
 * Checks the static 3DES encrypt and decrypt calls of QZ_GlobalData against known results, and the
 * making of random keys. Plain text and key go in, and raw cipher bytes come out, which the tests
 * compare as base64. The first test depends on the order of the slots: Qt Test runs them as
 * declared, and this one must come before any other use of the cipher in the process.
 */
#include "MappedLibraries.h"
#include "QZTest.h"
#include "QZ_GlobalData.h"

#include <QRegularExpression>

class TstGlobalDataDes : public QObject {
    Q_OBJECT
private slots:
    // Start-up never relocates libcrypto (the application does not name it): the first cipher
    // loads the cipher's library.
    void theCipherLibraryComesWithTheFirstCipher()
    {
        QVERIFY(!isLibraryMapped("qz_tripledes"));
        QVERIFY(!QZ_GlobalData::DESEncryptWithKey("plain", "key").isEmpty());
        QVERIFY(isLibraryMapped("qz_tripledes"));
    }

    void knownCipherTexts_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("cipherBase64");
        // Reference values from `openssl enc -des-ede3 -nosalt` with the 24-byte key.
        QTest::newRow("one block") << QByteArray("hello") << "123456789012345678901234"
                                   << QByteArray("oBNyAjt/Ndk=");
        // The three bytes of abc are followed by 21 zero bytes.
        QTest::newRow("short key padded with zero bytes") << QByteArray("hello") << "abc" << QByteArray("HQr0Oij2kbo=");
        QTest::newRow("long key cut to 24 bytes") << QByteArray("hello") << "123456789012345678901234EXTRA"
                                                  << QByteArray("oBNyAjt/Ndk=");
        // 12 bytes of Chinese text and 32 of ASCII make 44, padded to 48, which is six blocks.
        QTest::newRow("UTF-8 over several blocks")
            << QString("测试数据 for 3DES, longer than one block").toUtf8() << "123456789012345678901234"
            << QByteArray("I8FTeim2ByxlX7TdSl4KMyRWI/qUghisu9nRtlsW5kPV6vHGi6xPl7H17XWf2SGo");
    }

    void knownCipherTexts()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QString, key);
        QFETCH(QByteArray, cipherBase64);
        QCOMPARE(QZ_GlobalData::DESEncryptWithKey(plain, key).toBase64(), cipherBase64);
        // Decrypting starts from the reference value and not from the output above, so a mistake
        // mirrored in both directions would still show.
        QCOMPARE(QZ_GlobalData::DESDecryptWithKey(QByteArray::fromBase64(cipherBase64), key), plain);
    }

    void invalidCipherTextGivesNothing()
    {
        QVERIFY(QZ_GlobalData::DESDecryptWithKey("12345", "k").isNull()); // not a whole block
        const QByteArray empty = QZ_GlobalData::DESEncryptWithKey(QByteArray(), "k");
        QCOMPARE(empty.size(), 8); // a whole block of padding
        QCOMPARE(QZ_GlobalData::DESDecryptWithKey(empty, "k"), QByteArray(""));
    }

    void randomKeys()
    {
        static const QRegularExpression allowed("^[A-Za-z0-9]*$");
        QCOMPARE(QZ_GlobalData::createDESRandomKey(0), QString());
        QCOMPARE(QZ_GlobalData::createDESRandomKey(-3), QString());
        QCOMPARE(QZ_GlobalData::createDESRandomKey(500).size(), 100);
        const QString key = QZ_GlobalData::createDESRandomKey(100);
        QVERIFY(allowed.match(key).hasMatch());
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        const QString held = data->get3DESKey();
        QCOMPARE(held.size(), 24);
        QCOMPARE(data->get3DESKey(), held);
        QVERIFY(data->getNew3DESKey() != held);
        // This checks the length alone, not which key is held after a new one was asked for.
        QCOMPARE(data->get3DESKey().size(), 24);
    }
};

QZ_TEST_REGISTER(TstGlobalDataDes)
#include "tst_globaldata_des.moc"
