/*
 * Takes the RSA public key out of a certificate and encrypts data of any length with such a key.
 * Both exported functions use the same DER form of the key, so the result of the first can be
 * passed straight to the second. Nothing is kept between calls. A failure gives a null array,
 * whereas encrypting empty input gives an empty array that is not null.
 */
#include "QZ_RsaCipherEntries.h"

#include <algorithm>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <type_traits>

namespace {
// PKCS#1 v1.5 padding takes 11 bytes of every block.
constexpr int kPkcs1Overhead = 11;

using PublicKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// d2i_PUBKEY moves the pointer it is given past the bytes it has read, so it works on a local
// copy. Data that does not parse gives a null key, which the caller has to test.
PublicKey readPublicKey(const QByteArray &der)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(der.constData());
    return PublicKey(d2i_PUBKEY(nullptr, &bytes, long(der.size())), EVP_PKEY_free);
}
} // namespace

extern "C" Q_DECL_EXPORT QByteArray qz_rsaPublicKeyOfCertificate(const QByteArray &certificateDer)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(certificateDer.constData());
    std::unique_ptr<X509, decltype(&X509_free)> certificate(d2i_X509(nullptr, &bytes, long(certificateDer.size())),
                                                             X509_free);
    if (!certificate)
        return {};
    // The certificate still owns this key: it must not be freed here, nor used after the
    // certificate is gone.
    EVP_PKEY *key = X509_get0_pubkey(certificate.get());
    if (!key || EVP_PKEY_base_id(key) != EVP_PKEY_RSA)
        return {};
    // The first call, without a buffer, only measures. The second writes and moves its pointer,
    // hence the separate variable, and must report the same size.
    const int size = i2d_PUBKEY(key, nullptr);
    if (size <= 0)
        return {};
    QByteArray der(size, '\0');
    auto *out = reinterpret_cast<unsigned char *>(der.data());
    return i2d_PUBKEY(key, &out) == size ? der : QByteArray();
}

extern "C" Q_DECL_EXPORT QByteArray qz_rsaEncryptPkcs1(const QByteArray &publicKeyDer, const QByteArray &plain)
{
    const PublicKey key = readPublicKey(publicKeyDer);
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA)
        return {};
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                    EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1
        || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1)
        return {};
    const int block = EVP_PKEY_size(key.get());
    // A 2048-bit key has blocks of 256 bytes and takes 245 bytes of text in each. 300 bytes are
    // split into 245 and 55 and come out as 512.
    const int chunk = block - kPkcs1Overhead;
    if (chunk <= 0)
        return {};
    QByteArray out("");
    for (qsizetype from = 0; from < plain.size(); from += chunk) {
        const qsizetype length = std::min<qsizetype>(chunk, plain.size() - from);
        QByteArray piece(block, '\0');
        // Goes in as the room available and comes back as the length written, so it is set afresh
        // for every block.
        size_t written = size_t(block);
        if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char *>(piece.data()), &written,
                             reinterpret_cast<const unsigned char *>(plain.constData() + from), size_t(length))
            != 1)
            return {};
        // Blocks are joined in order with no separator; one failing block discards the whole
        // result.
        out.append(piece.constData(), qsizetype(written));
    }
    return out;
}

// The entries' types are the ones the application calls through.
static_assert(std::is_same_v<decltype(&qz_rsaPublicKeyOfCertificate), QZ_RsaPublicKeyEntry>);
// A C-linkage name carries no parameter types, so a changed signature would otherwise still be
// found by name.
static_assert(std::is_same_v<decltype(&qz_rsaEncryptPkcs1), QZ_RsaEncryptEntry>);
