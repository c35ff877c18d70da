#pragma once

#include "QZ_AppEvent.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// What the watch cache tells the rest of the application besides the latest-data reports (those go
// through QZ_LatestReportListeners): each event is a record of its own, heard by subscribing to
// QZ_AppEvent<record>. The cache names no one who hears them.

// A watch the cache did not know by name (new, or named for the first time): what belongs to it
// can now be fetched. Heard before QZ_WatchStored of the same record.
struct QZ_WatchJoined {
    QVariantMap device; // as the cache now holds it, wire keys kept
};

// Every watch record the cache adds or merges.
struct QZ_WatchStored {
    QVariantMap device; // as merged
};

// A watch being forgotten (unbound, or this guardian removed from it): its chat files are gone
// already, its record and everything cached for it go right after.
struct QZ_WatchRemoved {
    QString imei;
    QString wearerKey; // the decimal text of its wearer id
};

// The user switched a watch's fence alarm and the cache stored the switch; heard only when the
// wearer has a cached fence, the first of which is named.
struct QZ_FenceAlarmSwitched {
    bool enabled = false;
    QVariant areaId;
    QString wearerKey;
};

// The user logged out: heard before the login state and the cache are emptied.
struct QZ_LoggedOut {};
