/*
 * Encrypts or decrypts a whole buffer with triple DES in ECB mode, using OpenSSL's default block
 * padding. Failure gives a null array, while an empty result is not null.
 */
#include "QZ_TripleDesCipher.h"

#include <memory>
#include <openssl/evp.h>
#include <type_traits>

extern "C" Q_DECL_EXPORT QByteArray qz_tripleDesCipher(const QByteArray &input, const QByteArray &key24,
                                                       bool encrypting)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // OpenSSL reads 24 key bytes without being told the length, so a shorter key must be stopped
    // here.
    if (!ctx || key24.size() != 24)
        return {};
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_ecb(), nullptr,
                          reinterpret_cast<const unsigned char *>(key24.constData()), nullptr, encrypting ? 1 : 0)
        != 1)
        return {};
    // Padding adds 1 to 8 bytes: 5 become 8, and 16 become 24.
    QByteArray out(input.size() + 8, '\0');
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                         reinterpret_cast<const unsigned char *>(input.constData()), int(input.size()))
        != 1)
        return {};
    int tail = 0;
    // When decrypting, this fails if the input is not whole blocks or its padding is wrong.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &tail) != 1)
        return {};
    out.truncate(written + tail);
    if (out.isNull())
        out = QByteArray("");
    return out;
}

// The entry's type is the one the application calls through.
static_assert(std::is_same_v<decltype(&qz_tripleDesCipher), QZ_TripleDesCipherEntry>);
