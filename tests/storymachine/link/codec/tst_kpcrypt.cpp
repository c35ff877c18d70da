// The story cloud's cipher: lengths, round trips, the failures of a bad cipher text, and the
// block and the chained mode against Crypto++'s TEA at 16 rounds.

#include "QZTest.h"

#include "KPCrypt.h"

#include <QRandomGenerator>

#include <crypto++/tea.h>

namespace {
// Sixteen characters, the 128-bit key that TEA takes.
const QByteArray kKey = QByteArrayLiteral("0123456789abcdef");

// The chained mode written out again on Crypto++'s block, with the given random bytes.
QByteArray referenceEncrypt(const QByteArray &plain, const QByteArray &key, const QByteArray &random)
{
    CryptoPP::TEA::Encryption tea;
    tea.SetKeyWithRounds(reinterpret_cast<const CryptoPP::byte *>(key.constData()), size_t(key.size()), 16);
    // The buffer is one head byte, padLen bytes of padding, two more random bytes, the plain text
    // and seven zeros: size + 10 + padLen, which must be a multiple of 8. An empty text gives 8 -
    // 2 = 6; six bytes give 8 - 0 = 8, which the outer % 8 turns into 0.
    const int padLen = int((8 - (plain.size() + 10) % 8) % 8);
    QByteArray buffer;
    // The low three bits carry padLen, 0 to 7, and the upper five stay random: 0xA7 with a padLen
    // of 6 becomes 0xA6.
    buffer.append(char((quint8(random[0]) & 0xF8) | padLen));
    // Up to nine bytes are taken after the first, so random must hold ten; mid would return fewer
    // from a shorter array and the blocks would no longer line up.
    buffer.append(random.mid(1, padLen + 2));
    buffer.append(plain);
    buffer.append(7, '\0');
    QByteArray out(buffer.size(), '\0');
    quint8 prevCipher[8] = {};
    quint8 prevInput[8] = {};
    for (qsizetype at = 0; at < buffer.size(); at += 8) {
        quint8 input[8];
        quint8 encrypted[8];
        for (int i = 0; i < 8; ++i)
            input[i] = quint8(buffer[at + i]) ^ prevCipher[i];
        tea.ProcessBlock(input, encrypted);
        // The output is the encrypted block XORed with the previous block's input. prevInput must
        // be used before it is overwritten, and prevCipher may change only once the whole input
        // block has been formed from it.
        for (int i = 0; i < 8; ++i) {
            prevCipher[i] = encrypted[i] ^ prevInput[i];
            prevInput[i] = input[i];
            out[at + i] = char(prevCipher[i]);
        }
    }
    return out;
}

// The position is shared through a pointer, so copies of the function continue one sequence
// instead of starting over. It wraps after the last byte, and bytes must not be empty.
KPCrypt::RandomByte fixedBytes(const QByteArray &bytes)
{
    auto at = std::make_shared<qsizetype>(0);
    return [bytes, at] { return quint8(bytes[(*at)++ % bytes.size()]); };
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}
} // namespace

class TestKPCrypt : public QObject {
    Q_OBJECT
private slots:
    // The cipher size is the plain size plus ten, rounded up to a multiple of 8: six bytes fill
    // two blocks exactly, and a seventh needs a third.
    void cipherLength_data()
    {
        QTest::addColumn<int>("plainBytes");
        QTest::addColumn<int>("cipherBytes");
        QTest::newRow("empty: six bytes of padding") << 0 << 16;
        QTest::newRow("six bytes: no padding") << 6 << 16;
        QTest::newRow("seven bytes: seven of padding") << 7 << 24;
    }
    void cipherLength()
    {
        QFETCH(int, plainBytes);
        QFETCH(int, cipherBytes);
        const QByteArray plain(plainBytes, 'x');
        const QByteArray cipher = KPCrypt::encrypt(plain, kKey);
        QCOMPARE(cipher.size(), cipherBytes);
        QCOMPARE(KPCrypt::decrypt(cipher, kKey), std::optional<QByteArray>(plain));
    }

    void roundTripsEveryLengthUpTo64()
    {
        for (int n = 0; n <= 64; ++n) {
            const QByteArray plain = randomBytes(n);
            QCOMPARE(KPCrypt::decrypt(KPCrypt::encrypt(plain, kKey), kKey), std::optional<QByteArray>(plain));
        }
    }

    void twoEncryptionsDifferAndBothDecrypt()
    {
        const QByteArray plain("story");
        const QByteArray first = KPCrypt::encrypt(plain, kKey);
        const QByteArray second = KPCrypt::encrypt(plain, kKey);
        // Five bytes of text take one byte of padding, which leaves 5 + 24 random bits in the
        // first block, so with an even random source an equal pair comes up about once in 2^29
        // runs.
        QVERIFY(first != second);
        QCOMPARE(KPCrypt::decrypt(first, kKey), std::optional<QByteArray>(plain));
        QCOMPARE(KPCrypt::decrypt(second, kKey), std::optional<QByteArray>(plain));
    }

    void badCipherTextFails_data()
    {
        QTest::addColumn<QByteArray>("cipher");
        QByteArray tailBroken = KPCrypt::encrypt("abcdefgh", kKey);
        // The last block holds 'h' and the seven zeros. One changed cipher bit scrambles that
        // whole block when decrypted, so the zeros are lost.
        tailBroken[tailBroken.size() - 1] = char(tailBroken.back() ^ 0x01);
        // A header block whose padding leaves no room: 16 - 7 - 10 < 0.
        const KPCrypt::Block header = KPCrypt::encryptBlock({7, 0, 0, 0, 0, 0, 0, 0}, kKey);
        // The first block is chained with zeros, so encryptBlock alone makes a valid one. Eight
        // more bytes bring the total to 16, which passes the length rules and lets the padding
        // decide.
        QByteArray negative(reinterpret_cast<const char *>(header.data()), 8);
        negative.append(8, '\0');
        // Eight is a multiple of 8 but too short, while the 20 below is long enough but uneven, so
        // each row breaks one length rule.
        QTest::newRow("8 bytes: shorter than 16") << QByteArray(8, '\x5a');
        QTest::newRow("20 bytes: not a multiple of 8") << QByteArray(20, '\x5a');
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("negative plain length") << negative;
        QTest::newRow("non-zero tail") << tailBroken;
    }
    void badCipherTextFails()
    {
        QFETCH(QByteArray, cipher);
        QCOMPARE(KPCrypt::decrypt(cipher, kKey), std::nullopt);
    }

    void wrongKeyLengthGivesNothing()
    {
        // An empty result can only mean failure, because even an empty text encrypts to 16 bytes.
        QVERIFY(KPCrypt::encrypt("abc", "short").isEmpty());
        QCOMPARE(KPCrypt::decrypt(KPCrypt::encrypt("abc", kKey), "short"), std::nullopt);
    }

    void blocksAgreeWithCryptoPP()
    {
        CryptoPP::TEA::Encryption tea;
        CryptoPP::TEA::Decryption untea;
        for (int i = 0; i < 10000; ++i) {
            const QByteArray key = randomBytes(16);
            // The first 16 is the key's length in bytes, the second the rounds; Crypto++ would
            // otherwise use its default of 32 and the blocks would differ.
            tea.SetKeyWithRounds(reinterpret_cast<const CryptoPP::byte *>(key.constData()), 16, 16);
            untea.SetKeyWithRounds(reinterpret_cast<const CryptoPP::byte *>(key.constData()), 16, 16);
            const QByteArray plain = randomBytes(8);
            KPCrypt::Block block;
            std::copy(plain.begin(), plain.end(), block.begin());
            KPCrypt::Block expected;
            tea.ProcessBlock(block.data(), expected.data());
            const KPCrypt::Block encrypted = KPCrypt::encryptBlock(block, key);
            QCOMPARE(encrypted, expected);
            KPCrypt::Block back;
            untea.ProcessBlock(encrypted.data(), back.data());
            QCOMPARE(KPCrypt::decryptBlock(encrypted, key), back);
            QCOMPARE(back, block);
        }
    }

    void chainedModeAgreesWithCryptoPP_data()
    {
        QTest::addColumn<int>("plainBytes");
        // These lengths include no padding (6) and the full seven bytes (7); 1000 bytes become
        // 1016, a chain of 127 blocks.
        for (int n : {0, 1, 6, 7, 8, 13, 64, 1000})
            QTest::addRow("%d bytes", n) << n;
    }
    void chainedModeAgreesWithCryptoPP()
    {
        QFETCH(int, plainBytes);
        const QByteArray random = QByteArray::fromHex("a7c31e5b9d2f48601122");
        const QByteArray plain = randomBytes(plainBytes);
        // Equal bytes also fix the order in which encrypt draws its random bytes: the head first,
        // then the padding and the two after it.
        QCOMPARE(KPCrypt::encrypt(plain, kKey, fixedBytes(random)), referenceEncrypt(plain, kKey, random));
    }
};

QZ_TEST_REGISTER(TestKPCrypt)
#include "tst_kpcrypt.moc"
