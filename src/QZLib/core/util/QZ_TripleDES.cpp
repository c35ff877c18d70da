/*
 * Ciphers byte arrays and draws random key texts. encrypt and decrypt share run, which differs
 * only in its direction flag and first fits the key to the cipher's fixed length. A key from
 * randomKey is ASCII, so one character is one byte, and those past the 24th do not change the
 * result.
 */
#include "QZ_TripleDES.h"

#include "QZ_ModuleLibrary.h"
#include "QZ_TripleDesCipher.h"

#include <QRandomGenerator>

namespace {
constexpr int kKeyBytes = 24;
constexpr int kMaxRandomKeyLength = 100;

QByteArray keyBytes(const QString &key)
{
    // The cut counts bytes, not characters: nine three-byte characters make 27 bytes and lose the
    // last one.
    QByteArray bytes = key.toUtf8().left(kKeyBytes);
    bytes.append(QByteArray(kKeyBytes - bytes.size(), '\0'));
    return bytes;
}

QByteArray run(const QByteArray &input, const QString &key, bool encrypting)
{
    // The cipher's library is loaded with the first use; without it nothing is ciphered.
    const auto cipher = reinterpret_cast<QZ_TripleDesCipherEntry>(QZ_ModuleLibrary::resolve(
        QStringLiteral("qz_tripledes"), QStringLiteral(QZ_TRIPLEDES_BUILD_PATH), "qz_tripleDesCipher"));
    return cipher ? cipher(input, keyBytes(key), encrypting) : QByteArray();
}
} // namespace

QByteArray QZ_TripleDES::encrypt(const QByteArray &plain, const QString &key)
{
    return run(plain, key, true);
}

QByteArray QZ_TripleDES::decrypt(const QByteArray &cipher, const QString &key)
{
    return run(cipher, key, false);
}

QString QZ_TripleDES::randomKey(int count)
{
    static const QString classes[] = {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                                      QStringLiteral("abcdefghijklmnopqrstuvwxyz"), QStringLiteral("0123456789")};
    // A negative count gives an empty key, and 500 gives 100 characters.
    count = qBound(0, count, kMaxRandomKeyLength);
    QRandomGenerator *rng = QRandomGenerator::system();
    QString key;
    key.reserve(count);
    for (int i = 0; i < count; ++i) {
        // bounded(3) yields 0 to 2. A given digit thus has a chance of 1 in 30, a given letter 1
        // in 78.
        const QString &members = classes[rng->bounded(3)];
        key.append(members.at(rng->bounded(int(members.size()))));
    }
    return key;
}
