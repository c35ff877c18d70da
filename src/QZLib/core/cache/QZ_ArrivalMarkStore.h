#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Each watch's arrival marks by wearer key (main thread). The marks whose alarm is on are also
// kept in the preference "arrivalMarkState" + wearer key + user id, for the home tab's shortcut.
class QZ_ArrivalMarkStore {
public:
    // Stores the marks and remembers the enabled ones for that user; nothing without a wearer key.
    void add(const QVariantList &marks, const QVariant &wearId, const QString &userId);
    // Stores the marks alone.
    void update(const QVariantList &marks, const QVariant &wearId);
    QVariantList marks(const QVariant &wearId) const;
    bool contains(const QVariant &wearId) const;
    void remove(const QVariant &wearId);
    // The preference of a wearer key for that user.
    static QString stateKey(const QString &wearerKey, const QString &userId);

private:
    QHash<QString, QVariantList> mMarks;
};
