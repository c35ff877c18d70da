/*
 * Files setting records in two levels, by imei and then by each record's own "key"; where a key
 * repeats, the later record wins. Saving extends one watch's map, while replacing builds a new map
 * for all watches and drops records without an imei.
 */
#include "QZ_DeviceSettingStore.h"

#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"

void QZ_DeviceSettingStore::save(const QString &imei, const QVariantList &entries)
{
    QVariantMap settings = mSettings.value(imei);
    for (const QVariant &entry : entries) {
        const QVariantMap setting = entry.toMap();
        settings.insert(setting.value(QStringLiteral("key")).toString(), setting);
    }
    mSettings.insert(imei, settings);
}

void QZ_DeviceSettingStore::replaceAll(const QVariantList &entries)
{
    QHash<QString, QVariantMap> fresh;
    for (const QVariant &entry : entries) {
        const QVariantMap setting = entry.toMap();
        const QString imei = QZ_WearerKey::keyOf(setting.value(QZ_SocketKeys::kImei));
        if (!imei.isEmpty())
            fresh[imei].insert(setting.value(QStringLiteral("key")).toString(), setting);
    }
    mSettings = fresh;
}
