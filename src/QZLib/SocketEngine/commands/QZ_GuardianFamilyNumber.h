#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The guardian's number (a device record's "userMobile") kept among the watch's eight family
// numbers, sent in the insert form: after binding, into the first empty slot; after an edit, into
// the slot that held the previous number, else the first empty one. Appended while fewer than
// eight slots exist. Each is false when there is no room, no number or nothing was sent.
class QZ_GuardianFamilyNumber {
public:
    static bool insertFamilyNumAfterAddDevice(const QVariantList &fns, const QVariantMap &device);
    static bool updateFamilyNumAfterUpdateTrackerWithOldInfo(const QVariantMap &device, const QVariantMap &oldDevice);

private:
    static bool sendGuardianNumber(QVariantList fns, const QVariantMap &device, const QString &previousMobile);
};
