#pragma once

#include <QString>

// Hears the place the guardian chose in the place search, with the state its opener set.
class QZ_MapSearchDelegate {
public:
    virtual ~QZ_MapSearchDelegate() = default;
    virtual void qz_MapSearchSelectedAtLatitude(double latitude, double longitude, const QString &formattedAddress,
                                                qint32 state) = 0;
};
