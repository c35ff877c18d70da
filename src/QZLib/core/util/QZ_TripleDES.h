#pragma once

#include <QByteArray>
#include <QString>

// Triple DES (EDE, ECB, PKCS#7 padding) as the account services use it, on OpenSSL's libcrypto (in the cipher
// library, loaded with the first use).
// The key is the key text in UTF-8, cut to 24 bytes and padded with zero bytes to 24.
class QZ_TripleDES {
public:
    // The cipher text, or a null array when the cipher fails.
    static QByteArray encrypt(const QByteArray &plain, const QString &key);
    // The plain text, or a null array when the data or its padding is not valid for the key.
    static QByteArray decrypt(const QByteArray &cipher, const QString &key);
    // count characters (at most 100), each first an equal choice among upper-case letter, lower-case
    // letter and digit, then a uniform member of that class; from the system's secure generator.
    static QString randomKey(int count);
};
