#pragma once

#include <QString>
#include <QVariantMap>

// One home-school event of a wearer: what happened, when, where (a home) and the text shown.
struct HomeShoolEventInfo {
    int eventCode = 0;
    int eventSubCode = 0;
    QString time; // "yyyyMMddHHmmss", local time
    QVariantMap info; // for arrivals at home: the home place that matched
    QString content;

    QVariantMap toDicInfo() const;
    // A lacking key gives the default.
    static HomeShoolEventInfo fromDicInfo(const QVariantMap &record);
    // From an entry of the server's event log.
    static HomeShoolEventInfo fromNetData(const QVariantMap &entry);

    bool operator==(const HomeShoolEventInfo &) const = default;
};
