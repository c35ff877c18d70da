#pragma once

#include "QZ_PhonePosition.h"

class QGeoPositionInfoSource;

// The phone position from QtPositioning: the system's default source (GeoClue where it answers),
// or an NMEA file replayed at its own pace (the demo). Without any source the phone has no
// position, and the start-up log says so once.
class QZ_SystemPhonePosition : public QZ_PhonePosition {
    Q_OBJECT
public:
    // An empty path: the system's default source.
    explicit QZ_SystemPhonePosition(const QString &nmeaReplayFile = {}, QObject *parent = nullptr);

protected:
    void startUpdates() override;
    void stopUpdates() override;

private:
    QGeoPositionInfoSource *mSource = nullptr;
};
