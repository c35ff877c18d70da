/*
 * Reads and changes single entries of a map stored under one preference key, fetching the map anew
 * from QZ_Preferences on each call and keeping only the key itself.
 */
#include "QZ_PreferenceDictionary.h"

#include "QZ_Preferences.h"

QZ_PreferenceDictionary::QZ_PreferenceDictionary(const QString &preferenceKey)
    : mKey(preferenceKey)
{
}

QVariantMap QZ_PreferenceDictionary::all() const
{
    return QZ_Preferences::standard().mapValue(mKey);
}

QVariant QZ_PreferenceDictionary::value(const QString &entryKey) const
{
    return all().value(entryKey);
}

bool QZ_PreferenceDictionary::contains(const QString &entryKey) const
{
    return all().contains(entryKey);
}

void QZ_PreferenceDictionary::setValue(const QString &entryKey, const QVariant &value)
{
    QVariantMap copy = all();
    copy.insert(entryKey, value);
    QZ_Preferences::standard().setValue(mKey, copy);
}

void QZ_PreferenceDictionary::remove(const QString &entryKey)
{
    QVariantMap copy = all();
    // The preference is written back only when an entry was really removed; an unknown key causes
    // no write.
    if (copy.remove(entryKey) > 0)
        QZ_Preferences::standard().setValue(mKey, copy);
}
