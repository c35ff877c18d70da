#pragma once

#include "QZ_DeviceCacheServices.h"

// What the watch cache asks of the people and places commands: a new watch's saved places, fence
// and wishes, and the fence alarm switch the user changed.
class QZ_SocketPlaceRequests : public QZ_DeviceCacheServices {
public:
    // The one instance the application uses, registered with the cache on first call.
    static QZ_SocketPlaceRequests &install();

    void queryLocationMarks(const QVariant &wearId) override;
    void queryFenceArea(const QVariant &areaId, const QVariant &wearId) override;
    void queryWishes(const QString &imei) override;
    void sendFenceSwitch(bool enabled, const QVariant &areaId, const QString &wearerKey) override;
};
