/*
 * Answers a host's questions by reading the shared session data, the stored preferences and the
 * optional feature managers at the moment of the call. Nothing is cached here, so two calls may
 * differ once the session changes. A manager that is not installed yields 0 or false instead of an
 * error. The shortcut states and the list of shortcut ids are worked out separately, so a function
 * may have a state without being offered.
 */
#include "QZ_HostQueries.h"

#include "QZ_BluetoothAccompany.h"
#include "QZ_CommonMethod.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolReminders.h"
#include "QZ_Preferences.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_VoiceMessages.h"
#include "QZ_WearerKey.h"

namespace {
// A setting without a "value" entry reads as off, because an absent entry converts to false.
bool settingIsOn(const QString &imei, const QString &name)
{
    return QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(imei, name).value(QStringLiteral("value")).toBool();
}
} // namespace

bool QZ_HostQueries::hasLoginSuccess()
{
    return QZ_GlobalData::shareQZData()->mLoginSuccess;
}

int QZ_HostQueries::getLoginType()
{
    return QZ_GlobalData::shareQZData()->mLoginType;
}

QString QZ_HostQueries::getLoginUidStr()
{
    return QZ_GlobalData::shareQZData()->mLoginUidStr;
}

QVariantList QZ_HostQueries::getWatchList()
{
    QVariantList watches;
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    // Records whose wearName does not count as non-empty text are left out; the others keep their
    // cache order and are passed on whole.
    for (const QVariant &device : devices) {
        if (QZ_WearerKey::isNonEmptyText(device.toMap().value(QStringLiteral("wearName"))))
            watches.append(device);
    }
    return watches;
}

QVariantMap QZ_HostQueries::getAllWatchShortcutList()
{
    return QZ_Preferences::standard().mapValue(QStringLiteral("shortcutData"));
}

QString QZ_HostQueries::getUserMobileFromTrackers()
{
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    for (const QVariant &device : devices) {
        // The first number that passes the check wins and later watches are not looked at; with no
        // valid number the result is an empty string.
        const QString mobile = device.toMap().value(QStringLiteral("userMobile")).toString();
        if (QZ_CommonMethod::isValidatePhoneNum(mobile))
            return mobile;
    }
    return {};
}

QVariantMap QZ_HostQueries::getOneTrackerSetInfo(const QString &imei)
{
    if (imei.isEmpty())
        return {};
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariantMap device = data->getOneDeviceInfoByImei(imei);
    const QString wearId = QZ_WearerKey::keyOf(device.value(QZ_SocketKeys::kWearID));

    // Two settings are folded into one number: 0 with beltSwh off, whatever beltStatus says, 2
    // with beltSwh on alone, 3 with both on.
    int belt = 0;
    if (settingIsOn(imei, QStringLiteral("beltSwh")))
        belt = settingIsOn(imei, QStringLiteral("beltStatus")) ? 3 : 2;
    // The key joins the prefix, the wearer's key and the login uid, so marks are kept apart by
    // watch and by account. A missing entry becomes an empty list and is reported as false.
    const QVariantList marks = QZ_Preferences::standard()
                                   .value(QStringLiteral("arrivalMarkState") + wearId + data->mLoginUidStr)
                                   .toList();
    QZ_BluetoothAccompany *accompany = QZ_BluetoothAccompany::installed();
    QZ_HomeSchoolReminders *homeSchool = QZ_HomeSchoolReminders::installed();
    QZ_VoiceMessages *voice = QZ_VoiceMessages::installed();
    // Keyed by function id as decimal text.
    const auto key = [](QZ_FunctionId function) { return QString::number(qToUnderlying(function)); };
    using F = QZ_FunctionId;
    // The value types differ by entry: belt is a number while collision and arrival marks are
    // booleans, so a reader has to convert by id.
    return {
        {key(F::BluetoothAccompany), accompany ? accompany->getCurBlueToothInitState(imei) : 0},
        {key(F::Collision), settingIsOn(imei, QStringLiteral("cillSwh"))},
        {key(F::Belt), belt},
        {key(F::AreaAlarm), data->getCurDeviceAlertSwithWithImei(imei)},
        {key(F::HomeSchool), homeSchool ? homeSchool->getDeviceHSMinderSwh(imei) : false},
        {key(F::ArrivalMarks), !marks.isEmpty()},
        {key(F::VoiceChat), voice ? voice->getUnreadMsgCount(imei, wearId) : 0},
        {key(F::Settings), data->getOneDeviceWishesNum(imei)},
    };
}

QList<int> QZ_HostQueries::getOneDeviceFunctionIds(const QString &imei)
{
    const QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    // A configured list wins outright: it is returned as it stands, without asking what this watch
    // supports.
    if (!config->mMainFunctionIDs.isEmpty())
        return config->mMainFunctionIDs;
    // The shortcut list leaves out what the model lacks, Bluetooth accompany included (which the
    // router itself does not refuse).
    QList<QZ_FunctionId> ids;
    // The walk over shortcutFunctionOrder fixes the order of the result; the filter only drops
    // entries.
    for (QZ_FunctionId function : QZ_SystemConfig::shortcutFunctionOrder()) {
        const bool offered = function == QZ_FunctionId::BluetoothAccompany
                                 ? config->watchHasBluetoothAccompanyFunction(imei)
                                 : config->watchCanOpenFunction(function, imei);
        if (offered)
            ids << function;
    }
    return qzFunctionNumbers(ids);
}
