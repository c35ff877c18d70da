#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Each watch's settings by imei (main thread), each setting a record {key, value, ...} under its
// "key". Saving a list overlays its settings on those already kept.
class QZ_DeviceSettingStore {
public:
    QVariantMap setting(const QString &imei, const QString &name) const { return mSettings.value(imei).value(name).toMap(); }
    void save(const QString &imei, const QVariantList &entries);
    // Replaces every watch's settings with the records, each naming its watch by "imei".
    void replaceAll(const QVariantList &entries);
    void remove(const QString &imei) { mSettings.remove(imei); }
    void clear() { mSettings.clear(); }

private:
    QHash<QString, QVariantMap> mSettings;
};
