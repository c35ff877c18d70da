/*
 * Puts the guardian's number into a copy of the family-number list and sends the whole list. Both
 * public calls end in sendGuardianNumber; they differ in where the list comes from and in whether
 * a previous number is known.
 */
#include "QZ_GuardianFamilyNumber.h"

#include "QZ_GlobalData.h"
#include "QZ_SocketFamilyNum.h"
#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"

using QZ_SocketKeys::kImei;

bool QZ_GuardianFamilyNumber::sendGuardianNumber(QVariantList fns, const QVariantMap &device, const QString &previousMobile)
{
    const QString mobile = device.value(QStringLiteral("userMobile")).toString();
    const QString imei = QZ_WearerKey::keyOf(device.value(kImei));
    // An '&' separates the fields of a request, so an imei containing one is refused.
    if (mobile.isEmpty() || imei.isEmpty() || imei.contains(QLatin1Char('&')))
        return false;
    const auto slotWith = [&fns](const QString &number) {
        for (qsizetype i = 0; i < fns.size(); ++i) {
            if (fns.at(i).toMap().value(QStringLiteral("mobile")).toString() == number)
                return int(i);
        }
        return -1;
    };
    int index = previousMobile.isEmpty() ? -1 : slotWith(previousMobile);
    // Slots without a "mobile" value match as well, because a null string equals an empty one.
    if (index < 0)
        index = slotWith(QString());
    if (index < 0 && fns.size() < QZ_SocketFamilyNum::kOldSlotCount)
        index = int(fns.size());
    if (index < 0)
        return false;
    // The stored index is text counted from 1, while the call below takes the position from 0:
    // position 2 is stored as "3".
    const QVariantMap filled{{QStringLiteral("index"), QString::number(index + 1)}, {QStringLiteral("mobile"), mobile}};
    if (index < fns.size())
        fns[index] = filled;
    else
        fns.append(filled);
    return QZ_SocketFamilyNum::socketCallSetFamilyPhoneWithImeiWithNewIndex(fns, imei, index);
}

bool QZ_GuardianFamilyNumber::insertFamilyNumAfterAddDevice(const QVariantList &fns, const QVariantMap &device)
{
    return sendGuardianNumber(fns, device, QString());
}

bool QZ_GuardianFamilyNumber::updateFamilyNumAfterUpdateTrackerWithOldInfo(const QVariantMap &device, const QVariantMap &oldDevice)
{
    // The edit path takes the list from the shared data, where the binding path is handed one.
    const QVariantList fns = QZ_GlobalData::shareQZData()->queryOneDeviceFamilyNumWithImei(device.value(kImei)).toList();
    return sendGuardianNumber(fns, device, oldDevice.value(QStringLiteral("userMobile")).toString());
}
