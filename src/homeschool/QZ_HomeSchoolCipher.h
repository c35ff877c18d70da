#pragma once

#include <QByteArray>
#include <QString>

// The home-school services' ciphers: Triple DES with a shared key, and RSA with the public key of
// the deployment's certificate. The cipher library is loaded only with the first of them.
class QZ_HomeSchoolCipher {
public:
    // Triple DES, ECB, PKCS#7, the key's UTF-8 bytes zero-padded to 24; a null array on failure.
    static QByteArray DESEncryptWithKey(const QByteArray &plain, const QString &key);
    static QByteArray DESDecryptWithKey(const QByteArray &cipher, const QString &key);
    // The RSA public key (DER) of the deployment's certificate, made once; empty without one.
    static QByteArray getPublicKey();
    // PKCS#1 v1.5 with that key, block by block; a null array without a key or on failure.
    static QByteArray rsaEncryptString(const QString &text);
};
