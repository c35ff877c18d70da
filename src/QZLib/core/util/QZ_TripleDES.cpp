#include "QZ_TripleDES.h"

#include <QRandomGenerator>
#include <memory>
#include <openssl/evp.h>

namespace {
constexpr int kKeyBytes = 24;
constexpr int kMaxRandomKeyLength = 100;

QByteArray keyBytes(const QString &key)
{
    QByteArray bytes = key.toUtf8().left(kKeyBytes);
    bytes.append(QByteArray(kKeyBytes - bytes.size(), '\0'));
    return bytes;
}

QByteArray run(const QByteArray &input, const QString &key, bool encrypting)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx)
        return {};
    const QByteArray k = keyBytes(key);
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_ecb(), nullptr, reinterpret_cast<const unsigned char *>(k.constData()),
                          nullptr, encrypting ? 1 : 0) != 1)
        return {};
    QByteArray out(input.size() + 8, '\0');
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                         reinterpret_cast<const unsigned char *>(input.constData()), int(input.size())) != 1)
        return {};
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &tail) != 1)
        return {};
    out.truncate(written + tail);
    if (out.isNull())
        out = QByteArray("");
    return out;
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
    count = qBound(0, count, kMaxRandomKeyLength);
    QRandomGenerator *rng = QRandomGenerator::system();
    QString key;
    key.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString &members = classes[rng->bounded(3)];
        key.append(members.at(rng->bounded(int(members.size()))));
    }
    return key;
}
