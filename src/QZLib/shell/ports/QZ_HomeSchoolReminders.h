#pragma once

#include "QZ_PortSlot.h"

#include <QString>

// The home-school reminders' manager as the facade sees it: whether a watch's reminder switch is
// on, for the home tab's status record. The home-school feature implements it and installs it at
// start-up; with none installed every switch is off.
class QZ_HomeSchoolReminders : public QZ_PortSlot<QZ_HomeSchoolReminders> {
public:
    virtual ~QZ_HomeSchoolReminders() = default;
    virtual bool getDeviceHSMinderSwh(const QString &imei) = 0;
};
