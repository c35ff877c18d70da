#include "QZ_HomeSchoolCipher.h"

#include "QZ_DeploymentConfig.h"
#include "QZ_RsaEncryption.h"
#include "QZ_TripleDES.h"

QByteArray QZ_HomeSchoolCipher::DESEncryptWithKey(const QByteArray &plain, const QString &key)
{
    return QZ_TripleDES::encrypt(plain, key);
}

QByteArray QZ_HomeSchoolCipher::DESDecryptWithKey(const QByteArray &cipher, const QString &key)
{
    return QZ_TripleDES::decrypt(cipher, key);
}

QByteArray QZ_HomeSchoolCipher::getPublicKey()
{
    // Made once from the deployment's certificate and kept; without a certificate the cipher
    // library is not even loaded.
    static QByteArray key;
    if (key.isEmpty())
        key = QZ_RsaEncryption::publicKeyOfCertificate(
            QByteArray::fromBase64(QZ_DeploymentConfig::shared().rsaCertificate().toLatin1()));
    return key;
}

QByteArray QZ_HomeSchoolCipher::rsaEncryptString(const QString &text)
{
    const QByteArray key = getPublicKey();
    return key.isEmpty() ? QByteArray() : QZ_RsaEncryption::encrypt(key, text.toUtf8());
}
