/*
 * Creates the shared session object on first use and looks up device records in its list. Creation
 * and destruction take one lock, which guards the slot but not the object's fields. The slot owns
 * the object, so a pointer from shareQZData() must not be used after destoryData().
 */
#include "QZ_GlobalData.h"

#include "QZ_DeploymentConfig.h"
#include "QZ_Preferences.h"

#include <QMutex>
#include <memory>

namespace {
QMutex gCreationLock;
std::unique_ptr<QZ_GlobalData> &sharedSlot()
{
    static std::unique_ptr<QZ_GlobalData> slot;
    return slot;
}
} // namespace

QZ_GlobalData::QZ_GlobalData()
{
    const QString token = QZ_Preferences::standard().stringValue(QStringLiteral("deviceToken"));
    if (!token.isEmpty())
        mDeviceTokenStr = token;
    mHttpVerifyKey = QZ_DeploymentConfig::shared().httpVerifyKey();
}

QZ_GlobalData *QZ_GlobalData::shareQZData()
{
    QMutexLocker lock(&gCreationLock);
    if (!sharedSlot())
        sharedSlot().reset(new QZ_GlobalData);
    return sharedSlot().get();
}

void QZ_GlobalData::destoryData()
{
    QMutexLocker lock(&gCreationLock);
    sharedSlot().reset();
}

QVariantMap QZ_GlobalData::getOneDeviceInfoByImei(const QString &imei) const
{
    // A record without an imei reads as empty text and would match an empty search.
    if (imei.isEmpty())
        return {};
    for (const QVariant &device : mDeviceArray) {
        const QVariantMap record = device.toMap();
        if (record.value(QStringLiteral("imei")).toString() == imei)
            return record;
    }
    return {};
}
