#pragma once

#include <QString>

// Start-up of the map layer: tiles over HTTP with their disk cache, the geocoder and the phone's
// position (from the system, or replayed from an NMEA file for the demo), installed behind their
// platform interfaces for the life of the application.
class QZ_LocationServices {
public:
    static void install(const QString &nmeaReplayFile = {});
};
