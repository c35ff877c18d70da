/*
 * Makes an RSA key pair and a matching certificate in memory, so a test can hand out the
 * certificate and read what comes back encrypted. The constructor does all the building;
 * afterwards the object only gives out the DER bytes and decrypts with the private key it keeps.
 */
#pragma once

#include <QByteArray>

#include <memory>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

// A throwaway RSA key with a self-signed certificate of it, made at run time so that no key lives
// in the repository; decrypts what was encrypted for the certificate, block by block.
class RsaTestKey {
public:
    // The default of 1024 bits gives blocks of 128 bytes.
    explicit RsaTestKey(int bits = 1024)
        : mKey(EVP_RSA_gen(unsigned(bits)), EVP_PKEY_free)
    {
        std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
        // The version field counts from zero, so 2 means X.509 version 3.
        X509_set_version(certificate.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
        // Valid from now for 3600 seconds, one hour.
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
        X509_set_pubkey(certificate.get(), mKey.get());
        // This pointer belongs to the certificate and must not be freed. Using the same name as
        // the issuer below makes the certificate self-issued.
        X509_NAME *name = X509_get_subject_name(certificate.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("test"), -1, -1, 0);
        X509_set_issuer_name(certificate.get(), name);
        // The signature covers the fields set above, so signing comes after all of them.
        X509_sign(certificate.get(), mKey.get(), EVP_sha256());
        // Called with a null output, this only measures the encoding. The second call writes it
        // and moves `out` past the end, hence the separate pointer.
        const int size = i2d_X509(certificate.get(), nullptr);
        mCertificateDer.resize(size);
        auto *out = reinterpret_cast<unsigned char *>(mCertificateDer.data());
        i2d_X509(certificate.get(), &out);
    }

    QByteArray certificateDer() const { return mCertificateDer; }
    int blockSize() const { return EVP_PKEY_size(mKey.get()); }

    // The plain text of the joined blocks; a null array when a block does not decrypt.
    QByteArray decrypt(const QByteArray &cipher) const
    {
        const int block = blockSize();
        if (cipher.size() % block != 0)
            return {};
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(mKey.get(), nullptr),
                                                                        EVP_PKEY_CTX_free);
        EVP_PKEY_decrypt_init(ctx.get());
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING);
        // Empty but not null, so an empty cipher gives an empty text that can be told from a
        // failure.
        QByteArray plain("");
        for (qsizetype at = 0; at < cipher.size(); at += block) {
            QByteArray piece(block, '\0');
            // Goes in as the room in `piece` and comes out as the length of the plain text, so it
            // is set anew for each block.
            size_t written = size_t(block);
            if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char *>(piece.data()), &written,
                                 reinterpret_cast<const unsigned char *>(cipher.constData() + at), size_t(block))
                != 1)
                return {};
            plain.append(piece.constData(), qsizetype(written));
        }
        return plain;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> mKey;
    QByteArray mCertificateDer;
};
