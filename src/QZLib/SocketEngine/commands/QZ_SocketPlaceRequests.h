#pragma once

#include "QZ_DeviceCacheServices.h"

// What the watch cache asks of the places commands: the fence alarm switch the user changed.
class QZ_SocketPlaceRequests : public QZ_DeviceCacheServices {
public:
    // The one instance the application uses, registered with the cache on first call.
    static QZ_SocketPlaceRequests &install();

    void sendFenceSwitch(bool enabled, const QVariant &areaId, const QString &wearerKey) override;
};
