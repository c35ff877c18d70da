#pragma once

#include "QZ_CustomCallOutViewDelegate.h"

#include <QString>

// Hears a map's pins: which one was selected, and which function of its callout was tapped. Both
// callbacks are optional: the defaults do nothing.
class QZ_MapPinDelegate : public QZ_CustomCallOutViewDelegate {
public:
    // The pin's imei; "iPhone" for the phone's pin on AMap; a null text for the phone's marker on
    // Google.
    virtual void customMapViewSelectDevice(const QString &deviceID) { Q_UNUSED(deviceID) }
    void customCallOutView(QZ_CustomCallOutView *callOut, const QString &deviceID, int functionID) override
    {
        Q_UNUSED(callOut) Q_UNUSED(deviceID) Q_UNUSED(functionID)
    }
};
