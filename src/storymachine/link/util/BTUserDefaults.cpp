/*
 * Passes settings to and from the shared preferences store, with the typed writers meeting in
 * setValue, which drops values that are not worth writing. A dropped write leaves an earlier value
 * under the key as it was; only deleteKey takes one away.
 */
#include "BTUserDefaults.h"

#include "QZ_Preferences.h"

void BTUserDefaults::setValue(const QVariant &value, const QString &key)
{
    if (!value.isValid() || value.isNull())
        return;
    QZ_Preferences::standard().setValue(key, value);
}

void BTUserDefaults::setInteger(qint64 value, const QString &key)
{
    setValue(QVariant(value), key);
}

void BTUserDefaults::setBool(bool value, const QString &key)
{
    setValue(QVariant(value), key);
}

void BTUserDefaults::setString(const QString &value, const QString &key)
{
    // In Qt 6 a QVariant holding a null QString is not itself null, so the null is turned into an
    // invalid variant for setValue to drop. An empty but non-null string is written.
    setValue(value.isNull() ? QVariant() : QVariant(value), key);
}

void BTUserDefaults::setDouble(double value, const QString &key)
{
    // Zero is dropped here only: setInteger(0) and setBool(false) do write.
    if (value == 0)
        return;
    setValue(QVariant(value), key);
}

QVariant BTUserDefaults::valueForKey(const QString &key)
{
    return QZ_Preferences::standard().value(key);
}

qint64 BTUserDefaults::integerForKey(const QString &key)
{
    // An absent or non-numeric value converts to 0, so the result cannot tell these from a stored
    // 0.
    return valueForKey(key).toLongLong();
}

bool BTUserDefaults::boolForKey(const QString &key)
{
    return QZ_Preferences::standard().boolValue(key);
}

QString BTUserDefaults::stringForKey(const QString &key)
{
    return QZ_Preferences::standard().stringValue(key);
}

QVariant BTUserDefaults::dateForKey(const QString &key)
{
    return valueForKey(key);
}

void BTUserDefaults::deleteKey(const QString &key)
{
    QZ_Preferences::standard().remove(key);
}
