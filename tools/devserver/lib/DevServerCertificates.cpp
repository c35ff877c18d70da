/*
 * Makes keys and X.509 certificates with OpenSSL and hands them to Qt as PEM. The constructor does
 * all the work: a server key, a CA with its own key unless the certificate is self-signed, the
 * server certificate, then the conversion. The CA's private key is dropped when the constructor
 * ends, so that CA can sign nothing further. A failure leaves a text in mError and isValid()
 * false. shared() and sharedCaFile() are built at their first call and kept for the process.
 */
#include "DevServerCertificates.h"

#include <QFile>
#include <QHostAddress>
#include <QSaveFile>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {
// Carries the OpenSSL free function in the type itself, so the smart pointers below need no
// deleter object at run time.
template <auto Free> struct Deleter {
    template <typename T> void operator()(T *p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free>>;
using NamesPtr = std::unique_ptr<GENERAL_NAMES, Deleter<GENERAL_NAMES_free>>;

// Seven days, counted from the making; nothing here renews a certificate.
constexpr long kValidSeconds = 7L * 24 * 3600;

KeyPtr newKey()
{
    return KeyPtr(EVP_EC_gen("P-256"));
}

// Each CA made here bears the same name, so random serials of 127 bits help to tell certificates
// of different instances apart. The number is written into the certificate's own serial field,
// which leaves just bn to free.
bool setRandomSerial(X509 *cert)
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return false;
    bytes[0] &= 0x7f; // serials are positive
    BIGNUM *bn = BN_bin2bn(bytes, sizeof bytes, nullptr);
    if (!bn)
        return false;
    const bool ok = BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert)) != nullptr;
    BN_free(bn);
    return ok;
}

// The context names both certificates because the values refer to them: "hash" is computed from
// the subject's public key, "keyid:always" is read from the issuer's key identifier.
// X509_add_ext() stores a copy, so ext is freed here either way.
bool addConfExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// Built entry by entry rather than through a config string, so that no name can smuggle in
// extra entries.
bool addSubjectAltNames(X509 *cert, const QStringList &names)
{
    // Ownership moves inwards: the set0 call gives the string to its entry and the push gives the
    // entry to this list, which frees them all, also on an early return.
    NamesPtr gens(GENERAL_NAMES_new());
    for (const QString &name : names) {
        GENERAL_NAME *gen = nullptr;
        if (!QHostAddress(name).isNull()) {
            ASN1_OCTET_STRING *ip = a2i_IPADDRESS(name.toLatin1().constData());
            if (!ip)
                return false;
            gen = GENERAL_NAME_new();
            GENERAL_NAME_set0_value(gen, GEN_IPADD, ip);
        } else {
            const QByteArray dns = name.toLatin1();
            ASN1_IA5STRING *text = ASN1_IA5STRING_new();
            ASN1_STRING_set(text, dns.constData(), int(dns.size()));
            gen = GENERAL_NAME_new();
            GENERAL_NAME_set0_value(gen, GEN_DNS, text);
        }
        sk_GENERAL_NAME_push(gens.get(), gen);
    }
    return X509_add1_ext_i2d(cert, NID_subject_alt_name, gens.get(), 0, X509V3_ADD_DEFAULT) == 1;
}

// issuer/issuerKey null: the certificate signs itself.
CertPtr makeCertificate(EVP_PKEY *key, const QString &commonName, X509 *issuer, EVP_PKEY *issuerKey, bool isCa,
                        const QStringList &altNames)
{
    CertPtr cert(X509_new());
    // The stored value 2 means X.509 version 3, the version that allows extensions.
    if (!cert || X509_set_version(cert.get(), 2) != 1 || !setRandomSerial(cert.get()))
        return {};
    // Starts an hour back, so that a client whose clock runs a little behind accepts the
    // certificate at once.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidSeconds);
    // The key has to be in place before the extensions, since the subject key identifier is a hash
    // of it.
    X509_set_pubkey(cert.get(), key);
    X509_NAME *subject = X509_get_subject_name(cert.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("QZ test bed"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn.constData()),
                               -1, -1, 0);
    // A self-signed certificate is its own signer; its subject must therefore be filled in before
    // it is copied as the issuer name.
    X509 *signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));

    bool ok = addConfExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (issuer)
        ok = ok && addConfExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    if (isCa) {
        // pathlen:0 lets this CA sign server certificates but no further CA.
        ok = ok && addConfExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0")
             && addConfExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && addConfExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE")
             && addConfExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyAgreement")
             && addConfExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth")
             && addSubjectAltNames(cert.get(), altNames);
    }
    // Signing comes last because the signature covers all the fields set above. X509_sign()
    // returns the signature's size, or 0 on failure.
    if (!ok || X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) <= 0)
        return {};
    return cert;
}

QByteArray certificatePem(X509 *cert)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1)
        return {};
    char *data = nullptr;
    // data points into the BIO's own buffer, so the bytes are copied before bio is freed on
    // return.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, size);
}

QByteArray keyPem(EVP_PKEY *key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // No cipher is given, so the PEM is unencrypted and QSslKey reads it without a passphrase.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, size);
}
} // namespace

DevServerCertificates::DevServerCertificates(const QStringList &names, Kind kind) : mNames(names)
{
    // The first name becomes the common name below, so an empty list has to stop here.
    if (names.isEmpty()) {
        mError = QStringLiteral("a server certificate needs at least one name");
        return;
    }
    const KeyPtr serverKey = newKey();
    if (!serverKey) {
        mError = QStringLiteral("key generation failed");
        return;
    }
    CertPtr server;
    if (kind == Kind::SelfSigned) {
        server = makeCertificate(serverKey.get(), names.first(), nullptr, nullptr, false, names);
        // A self-signed certificate counts as its own CA here, so caCertificate() and
        // writeCaFile() work for it as well.
        if (server)
            mCaCertificate = QSslCertificate(certificatePem(server.get()));
    } else {
        const KeyPtr caKey = newKey();
        // If the CA fails, server stays null and the common check below reports it.
        CertPtr ca = caKey ? makeCertificate(caKey.get(), QStringLiteral("QZ test CA"), nullptr, nullptr, true, {})
                           : CertPtr();
        if (ca) {
            server = makeCertificate(serverKey.get(), names.first(), ca.get(), caKey.get(), false, names);
            mCaCertificate = QSslCertificate(certificatePem(ca.get()));
        }
    }
    if (!server) {
        mError = QStringLiteral("certificate generation failed");
        return;
    }
    mServerCertificate = QSslCertificate(certificatePem(server.get()));
    mServerKey = QSslKey(keyPem(serverKey.get()), QSsl::Ec);
    if (!isValid())
        mError = QStringLiteral("generated certificate or key could not be loaded");
}

QStringList DevServerCertificates::defaultNames()
{
    return {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"), QStringLiteral("localhost")};
}

const DevServerCertificates &DevServerCertificates::shared()
{
    static const DevServerCertificates certificates;
    return certificates;
}

QString DevServerCertificates::sharedCaFile()
{
    // Static, so the directory lasts until the process ends and takes the file with it. The path
    // is worked out once: if writing fails, it stays empty for the rest of the process.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("test-ca.pem"));
        return shared().writeCaFile(file) ? file : QString();
    }();
    return path;
}

DevServerCertificates DevServerCertificates::selfSigned(const QStringList &names)
{
    return DevServerCertificates(names, Kind::SelfSigned);
}

bool DevServerCertificates::writeCaFile(const QString &path) const
{
    if (mCaCertificate.isNull())
        return false;
    // QSaveFile puts the file in place on commit(), so no reader meets half a certificate;
    // commit() also reports an earlier write error.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(mCaCertificate.toPem());
    return file.commit();
}
