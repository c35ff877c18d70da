#pragma once

#include <QString>

// The keys of the two map vendors' services. The map views draw their own plane, so on Linux a
// key only decides whether maps are offered at all; a missing key leaves the application running
// without maps (the start-up logs why) rather than stopping it.
class QZ_MapServices {
public:
    static QZ_MapServices &shared();

    void setAMapApiKey(const QString &key) { mAMapKey = key; }
    void setAMapSearchApiKey(const QString &key) { mAMapSearchKey = key; }
    void provideGoogleMapsApiKey(const QString &key) { mGoogleKey = key; }
    // Called when the chosen provider has no key: maps stay off until a later set-up gives one.
    void disableMaps(const QString &reason);

    bool mapsAvailable() const { return mDisabledReason.isEmpty(); }
    QString disabledReason() const { return mDisabledReason; }
    QString aMapApiKey() const { return mAMapKey; }
    QString aMapSearchApiKey() const { return mAMapSearchKey; }
    QString googleMapsApiKey() const { return mGoogleKey; }
    // Before every set-up: forget the last provider's state.
    void reset() { *this = QZ_MapServices(); }

private:
    QZ_MapServices() = default;

    QString mAMapKey;
    QString mAMapSearchKey;
    QString mGoogleKey;
    QString mDisabledReason;
};
