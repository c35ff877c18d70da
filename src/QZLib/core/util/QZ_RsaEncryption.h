#pragma once

#include <QByteArray>

// RSA public-key encryption with PKCS#1 v1.5 padding, on OpenSSL's libcrypto in the cipher library,
// loaded with the first use.
class QZ_RsaEncryption {
public:
    // The RSA public key (DER) of a DER certificate; a null array when it holds none.
    static QByteArray publicKeyOfCertificate(const QByteArray &certificateDer);
    // The plain bytes in chunks of (block size - 11) bytes, each encrypted into one block, joined
    // in order; a null array when the key does not read or a chunk fails.
    static QByteArray encrypt(const QByteArray &publicKeyDer, const QByteArray &plain);
};
