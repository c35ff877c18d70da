#pragma once

#include "QZ_FunctionId.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Which functions and variants a watch's model offers. A device record is read only through
// "productId" (model code, any case) and "sVer" (software version text "..sv<number>_.."); an
// empty record never matches. The edition takes some away from every model: the oversea editions
// offer no insurance, fee charge, SMS connect or map choice, the fourth customer's edition no
// games, going home, SMS location or palming answer.
class QZ_WatchCapabilities {
public:
    QZ_WatchCapabilities(bool overseaEdition, bool customer4Edition)
        : mOverseaEdition(overseaEdition), mCustomer4Edition(customer4Edition)
    {
    }

    static constexpr int kHelpDocOld = 30001;       // "old_instructions.html"
    static constexpr int kHelpDocUse = 30002;       // "use_instructions.html"
    static constexpr int kHelpDocP3704C = 30003;    // "P3704C_instructions.html"
    static constexpr int kFnsFamilyNum = 40001;     // plain family-number commands
    static constexpr int kFnsNewFamilyNum = 40002;  // extended family-number commands
    static constexpr int kFnsContactList = 40003;   // contact list
    static constexpr int kRelationHeadOld = 50001;
    static constexpr int kRelationHeadMiddle = 50002;
    static constexpr int kRelationHeadNew = 50003;

    static bool watchIsProductIdAndLargerThanVerNumWithWatchInfo(const QString &productId, int verNum,
                                                                 const QVariantMap &deviceInfo);
    // Entries {"productId": lower-case code, "verNum": minimum version as text}; YES when any matches.
    static bool watchIsInAllowedVersionArrWithDeviceInfo(const QVariantList &allowed, const QVariantMap &deviceInfo);

    // Checks by IMEI: the record comes from the device list (QZ_WatchRecordLookup).
    bool watchHasBluetoothAccompanyFunction(const QString &imei) const;
    bool watchHasVoiceChatFunction(const QString &imei) const;
    bool watchHasGameFunction(const QString &imei) const;
    bool watchHasArrivalMarkFunction(const QString &imei) const;
    // The model check the router makes before opening a function: games, voice chat, arrival
    // marks and home-school need a model that has them; every other function opens on any model.
    bool watchCanOpenFunction(QZ_FunctionId function, const QString &imei) const;

    // Checks by device record.
    bool watchNotHasWifiLocFunction(const QVariantMap &deviceInfo) const;
    bool watchHasIssuranceFunction(const QVariantMap &deviceInfo) const;
    bool watchHasStepSyncFunction(const QVariantMap &deviceInfo) const;
    bool watchHasChatEmoFunction(const QVariantMap &deviceInfo) const;
    bool watchHasCaptureToUploadFunction(const QVariantMap &deviceInfo) const;
    bool watchHasBlueBuddyFunction(const QVariantMap &deviceInfo) const;
    bool watchHasFnsSwitchFunction(const QVariantMap &deviceInfo) const;
    bool watchHasFeeChargeFunction(const QVariantMap &deviceInfo) const;
    bool watchHasGoHomeFunction(const QVariantMap &deviceInfo) const;
    bool watchHasSmsUploadLocFunction(const QVariantMap &deviceInfo) const;
    bool watchHasPalmingAnswerFunction(const QVariantMap &deviceInfo) const;
    bool watchHasSetRingTypeFunction(const QVariantMap &deviceInfo) const;
    bool watchHas12HourTimeFunction(const QVariantMap &deviceInfo) const;
    bool watchShowForbideRangeContent(const QVariantMap &deviceInfo) const;
    bool watchHasForbidRangeWeeklyFunction(const QVariantMap &deviceInfo) const;
    bool watchUseNewWorkModeForLocWeekly(const QVariantMap &deviceInfo) const;
    bool watchHasSignalAndPowerData(const QVariantMap &deviceInfo) const;
    bool watchHasAlarmFucntion(const QVariantMap &deviceInfo) const;
    bool watchHasRestoreFunction(const QVariantMap &deviceInfo) const;
    bool noNeedCalculateFenceAlert(const QVariantMap &deviceInfo) const;
    bool noNeedCalculateNormalArrivalAlert(const QVariantMap &deviceInfo) const;
    bool watchHasSmsConnectFunction(const QVariantMap &deviceInfo) const;
    bool watchHasSelectMapFunction(const QVariantMap &deviceInfo) const;
    bool watchHasSetAutoPowerFunction(const QVariantMap &deviceInfo) const;

    // Variants: help document (kHelpDoc*), family-number form (kFns*), relation heads (kRelationHead*).
    int checkWatchHelpDocType(const QVariantMap &deviceInfo) const;
    int checkWatchFnsType(const QVariantMap &deviceInfo) const;
    int checkWatchRelationHeadType(const QVariantMap &deviceInfo) const;

private:
    bool mOverseaEdition;
    bool mCustomer4Edition;
};
