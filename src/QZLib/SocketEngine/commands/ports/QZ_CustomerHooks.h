#pragma once

#include "QZ_PortSlot.h"

#include <QVariantList>
#include <QVariantMap>

// The customer and partner hooks as the parsers see them: a host application embedding the core
// hears of every full wearer list, and the partner of the "start" client of every new binding.
// (Watch positions reach the host through a listener of the latest reports.) The shell implements it and installs it at start-up; with none installed
// the parsers skip the step.
class QZ_CustomerHooks : public QZ_PortSlot<QZ_CustomerHooks> {
public:
    virtual ~QZ_CustomerHooks() = default;
    // The wire array of a good wearer list.
    virtual void handleQWear(const QVariantList &wearers) = 0;
    // The record of the watch just bound.
    virtual void postNewBindToQuenby(const QVariantMap &device) = 0;
};
