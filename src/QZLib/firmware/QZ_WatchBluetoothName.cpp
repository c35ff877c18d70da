/*
 * Cuts both short codes from one MD5 text, the front 6 and the last 4 of its 32 digits.
 */
#include "QZ_WatchBluetoothName.h"

#include <QCryptographicHash>

QString QZ_WatchBluetoothName::md5Encrypt(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()).toUpper();
}

QString QZ_WatchBluetoothName::md5Tosubstring(const QString &imei)
{
    // Empty text has an MD5 too, so without this test a missing IMEI would yield a plausible name.
    return imei.isEmpty() ? QString() : md5Encrypt(imei).left(6);
}

QString QZ_WatchBluetoothName::md5Fromsubstring(const QString &imei)
{
    return imei.isEmpty() ? QString() : md5Encrypt(imei).right(4);
}
