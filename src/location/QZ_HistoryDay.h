#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// One day's track as the history screen shows it: which points are drawn, how a point's time and
// type read, and where the previous and next buttons step.
class QZ_HistoryDay {
public:
    // The points whose "loc" holds a latitude and a longitude that are not both 0, order kept.
    static QVariantList validPoints(const QVariantList &locs);
    // "yyyyMMddHHmmss" (14 characters or more) as "yyyy-MM-dd HH:mm:ss"; shorter texts unchanged.
    static QString formatLocTimeStr(const QString &time);
    // The type icon of "locType": GPS, base station or WiFi; empty for any other value.
    static QString locTypeImage(const QVariant &locType);

    // Where a step from the current point lands, and whether that step's button turns off there.
    struct Step {
        int index = 0;
        bool disablesButton = false;
    };
    static Step previous(int current, int count);
    static Step next(int current, int count);
};
