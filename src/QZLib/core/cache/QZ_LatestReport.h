#pragma once

#include "QZ_WatchLocation.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// One watch's report from a latest-data reply or push, read once by the decoder for every listener
// of the watch cache and every subscriber of its word: the record as the cache stores it (its wire
// keys kept) and the pieces the alarms, the settings and the map read. A record the cache stores
// from elsewhere (a corrected position) comes as a report with the watch and the record alone.
struct QZ_LatestReport {
    QString imei;
    QVariantMap stored;          // {imei, wt, time, loc, wifis, power, signal, step}, as cached
    std::optional<QZ_WatchLocation> location; // the stored loc, when it is a valid position
    std::optional<int> power;    // this report's battery, when it carried one
    int previousPower = -1;      // the cached battery before this report; -1 when none
    QString status;              // the status string ("st")
    QString hit;                 // the collision report ("hit")
    QList<QVariantList> settings; // the setting groups besides the status string, each saved whole
    bool push = false;           // the server's TLD push, not the reply to a query
    bool hasWifi = false;        // the stored record carries WiFi networks
};
