#pragma once

#include "QZ_PortSlot.h"

#include <QGeoCoordinate>
#include <QObject>

// The phone's own position as the map views receive it. The system's source (QtPositioning) is
// installed at start-up, an NMEA replay in the demo, a scripted one in tests; with none installed
// the phone has no position. Users say when they need positions, so the source runs only then.
class QZ_PhonePosition : public QObject, public QZ_PortSlot<QZ_PhonePosition> {
    Q_OBJECT
public:
    // Counted: the source runs while at least one user wants positions.
    void want();
    void release();
    QGeoCoordinate lastPosition() const { return mLast; }
    // False when no source answers or the system refused access to the position.
    bool canLocate() const { return mCanLocate; }

signals:
    void positionUpdated(const QGeoCoordinate &position);

protected:
    using QObject::QObject;
    virtual void startUpdates() = 0;
    virtual void stopUpdates() = 0;
    // Implementers report each fix here.
    void report(const QGeoCoordinate &position);
    void setCanLocate(bool can) { mCanLocate = can; }
    // A source that starts over (a new replay, a new script) has no position until its next fix.
    void forgetLastPosition() { mLast = {}; }

private:
    int mUsers = 0;
    QGeoCoordinate mLast;
    bool mCanLocate = true;
};
