#pragma once

#include "QZ_PhonePosition.h"

// The phone's position as a test sets it: moveTo() reports a fix while someone wants positions.
class QZ_ScriptedPhonePosition : public QZ_PhonePosition {
    Q_OBJECT
public:
    using QZ_PhonePosition::QZ_PhonePosition;

    void moveTo(const QGeoCoordinate &position)
    {
        if (mRunning)
            report(position);
    }
    bool isRunning() const { return mRunning; }
    // A new test's phone has had no fix yet.
    void forget() { forgetLastPosition(); }
    // The system refuses the application its position.
    void denyAccess() { setCanLocate(false); }

protected:
    void startUpdates() override { mRunning = true; }
    void stopUpdates() override { mRunning = false; }

private:
    bool mRunning = false;
};
