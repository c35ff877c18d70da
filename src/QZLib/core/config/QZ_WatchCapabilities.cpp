/*
 * Decides what a watch can do from its product id and the software version inside its "sVer" text.
 * Each capability method holds a small table of product ids with minimum versions and passes it to
 * matchesAny, which accepts the watch if one row fits. Methods that take an IMEI first fetch the
 * record through the installed QZ_WatchRecordLookup. The edition flags can then withhold a
 * function whatever the table says. A record that fits no row is refused by the plain tables but
 * accepted where the result is negated, so unknown watches are not treated alike everywhere.
 */
#include "QZ_WatchCapabilities.h"

#include "QZ_WatchRecordLookup.h"

#include <climits>
#include <initializer_list>

namespace {
struct Allowed {
    const char *productId; // lower case
    // Inclusive. With 0, a record that has no readable version still passes, since its version
    // counts as 0.
    int minVersion;
};
using AllowedList = std::initializer_list<Allowed>;

const QString kProductId = QStringLiteral("productId");
const QString kSVer = QStringLiteral("sVer");
// Read only from tables supplied by callers; the built-in ones use Allowed.
const QString kVerNum = QStringLiteral("verNum");

// Leading decimal integer after optional white space and sign; saturates instead of overflowing.
int leadingInt(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    long long value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        // Stopping just past 2147483648 keeps the next multiplication far inside long long,
        // however many digits follow.
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    // The value can be one or more above INT_MAX here, so it is compared before the narrowing:
    // "-2147483648" gives INT_MIN exactly, as does anything lower. Text without digits ends as 0.
    if (negative)
        return value > static_cast<long long>(INT_MAX) ? INT_MIN : static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// The number after the first "sv" of "sVer" up to "_"; 0 when there is none.
int softwareVersion(const QVariantMap &deviceInfo)
{
    // For example, "VQ71_SV72_R1" becomes "vq71_sv72_r1"; the text after "sv" is "72_r1", cut at
    // the underscore to "72", giving 72.
    const QString sVer = deviceInfo.value(kSVer).toString().toLower();
    const qsizetype at = sVer.indexOf(QLatin1String("sv"));
    if (at < 0)
        return 0;
    // A view into sVer, not a copy, so sVer must stay alive and unchanged until the number is
    // read.
    const QStringView rest = QStringView(sVer).mid(at + 2);
    const qsizetype underscore = rest.indexOf(u'_');
    return leadingInt(underscore < 0 ? rest : rest.left(underscore));
}

// Only the record's id is lowered, so the productId passed in must already be lower case. The
// comparison is exact: "vq71" does not cover "vq71se", which needs its own row.
bool matches(const QString &productId, int minVersion, const QVariantMap &deviceInfo)
{
    const QString own = deviceInfo.value(kProductId).toString().toLower();
    // The empty check keeps a record without a product id from matching a table entry that lacks
    // one too.
    if (own.isEmpty() || own != productId)
        return false;
    return softwareVersion(deviceInfo) >= minVersion;
}

bool matchesAny(AllowedList allowed, const QVariantMap &deviceInfo)
{
    for (const Allowed &entry : allowed)
        if (matches(QLatin1String(entry.productId), entry.minVersion, deviceInfo))
            return true;
    return false;
}

QVariantMap deviceByImei(const QString &imei)
{
    const QZ_WatchRecordLookup *lookup = QZ_WatchRecordLookup::installed();
    // Without an installed lookup the record is empty and matches no row.
    return lookup ? lookup->deviceInfoByImei(imei) : QVariantMap();
}
} // namespace

bool QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo(const QString &productId, int verNum,
                                                                       const QVariantMap &deviceInfo)
{
    return matches(productId, verNum, deviceInfo);
}

bool QZ_WatchCapabilities::watchIsInAllowedVersionArrWithDeviceInfo(const QVariantList &allowed,
                                                                const QVariantMap &deviceInfo)
{
    for (const QVariant &entry : allowed) {
        const QVariantMap e = entry.toMap();
        // An entry that is not a map yields an empty product id and so never matches. The version
        // is read as text, so the number 72 and the string "72" both work.
        if (matches(e.value(kProductId).toString(), leadingInt(e.value(kVerNum).toString()), deviceInfo))
            return true;
    }
    return false;
}

bool QZ_WatchCapabilities::watchHasBluetoothAccompanyFunction(const QString &imei) const
{
    // A list of exceptions: each watch except the p3708 has the function, including one whose
    // record is not found.
    return !matchesAny({{"p3708", 0}}, deviceByImei(imei));
}

bool QZ_WatchCapabilities::watchHasVoiceChatFunction(const QString &imei) const
{
    return matchesAny({{"vq71", 0}, {"vq71se", 0}, {"p3902", 0}, {"vq18w", 0}, {"p3704c", 0}, {"p3702", 0},
                       {"vq18s", 0}, {"p3708", 0}},
                      deviceByImei(imei));
}

bool QZ_WatchCapabilities::watchHasGameFunction(const QString &imei) const
{
    // The edition rules games out before any record is looked up.
    if (mCustomer4Edition)
        return false;
    return matchesAny({{"vq71", 0}, {"vq71se", 0}, {"p3902", 0}, {"vq18w", 0}, {"p3704c", 0}, {"p3702", 0}},
                      deviceByImei(imei));
}

bool QZ_WatchCapabilities::watchHasArrivalMarkFunction(const QString &imei) const
{
    return matchesAny({{"vq71", 0}, {"vq71se", 0}, {"p3902", 0}, {"vq18w", 0}, {"p3704c", 0}, {"p3702", 0},
                       {"p3708", 0}},
                      deviceByImei(imei));
}

bool QZ_WatchCapabilities::watchCanOpenFunction(QZ_FunctionId function, const QString &imei) const
{
    switch (function) {
    case QZ_FunctionId::Game:
        return watchHasGameFunction(imei);
    case QZ_FunctionId::VoiceChat:
        return watchHasVoiceChatFunction(imei);
    case QZ_FunctionId::ArrivalMarks:
    // Home-school has no table of its own; it opens wherever arrival marks do.
    case QZ_FunctionId::HomeSchool:
        return watchHasArrivalMarkFunction(imei);
    default:
        // Functions without a rule above open for each watch, even an unknown one. A new function
        // that depends on the model needs its own case.
        return true;
    }
}

bool QZ_WatchCapabilities::watchNotHasWifiLocFunction(const QVariantMap &deviceInfo) const
{
    // Here true means the function is missing, so an unknown watch counts as having it.
    return matchesAny({{"vq18", 0}, {"vq18l", 0}, {"vq18s", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasIssuranceFunction(const QVariantMap &deviceInfo) const
{
    return !mOverseaEdition && matchesAny({{"vq18w", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasStepSyncFunction(const QVariantMap &deviceInfo) const
{
    // The vq71 needs version 72: sv71 is refused and sv72 accepted, while a vq71se passes at any
    // version from 0 up.
    return matchesAny({{"vq71", 72}, {"vq71se", 0}, {"p3902", 0}, {"p3704c", 0}, {"p3708", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasChatEmoFunction(const QVariantMap &deviceInfo) const
{
    return matchesAny({{"vq71", 0}, {"vq71se", 0}, {"p3902", 0}, {"p3704c", 0}, {"p3708", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasCaptureToUploadFunction(const QVariantMap &deviceInfo) const
{
    return matchesAny({{"p3704c", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasBlueBuddyFunction(const QVariantMap &deviceInfo) const
{
    // Close to the step sync table, but with the p3702 in place of the p3708, so the two cannot
    // share one list.
    return matchesAny({{"vq71", 72}, {"vq71se", 0}, {"p3902", 0}, {"p3704c", 0}, {"p3702", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasFnsSwitchFunction(const QVariantMap &deviceInfo) const
{
    return matchesAny({{"vq71", 71}, {"vq71se", 0}, {"p3902", 0}, {"p3704c", 0}, {"p3708", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasFeeChargeFunction(const QVariantMap &deviceInfo) const
{
    return !mOverseaEdition
        && matchesAny({{"vq71", 0}, {"vq71se", 0}, {"p3902", 0}, {"p3704c", 0}, {"p3708", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasGoHomeFunction(const QVariantMap &deviceInfo) const
{
    // The vq71se has no row here, although the SMS location table below includes it.
    return !mCustomer4Edition
        && matchesAny({{"vq71", 0}, {"p3902", 0}, {"p3704c", 0}, {"p3708", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasSmsUploadLocFunction(const QVariantMap &deviceInfo) const
{
    return !mCustomer4Edition
        && matchesAny({{"vq71", 0}, {"vq71se", 0}, {"p3902", 0}, {"p3704c", 0}, {"p3708", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasPalmingAnswerFunction(const QVariantMap &deviceInfo) const
{
    return !mCustomer4Edition
        && matchesAny({{"vq71", 0}, {"vq71se", 0}, {"p3902", 0}, {"p3704c", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasSetRingTypeFunction(const QVariantMap &deviceInfo) const
{
    return matchesAny({{"vq71", 0}, {"vq71se", 0}, {"p3902", 0}, {"p3704c", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHas12HourTimeFunction(const QVariantMap &deviceInfo) const
{
    // Starts one version later than step sync on the vq71: 73 instead of 72.
    return matchesAny({{"vq71", 73}, {"vq71se", 0}, {"p3902", 0}, {"p3704c", 0}, {"p3708", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchShowForbideRangeContent(const QVariantMap &deviceInfo) const
{
    return matchesAny({{"vq71", 72}, {"vq71se", 0}, {"p3902", 0}, {"p3704c", 0}, {"p3708", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasForbidRangeWeeklyFunction(const QVariantMap &deviceInfo) const
{
    return matchesAny({{"vq71", 73}, {"vq71se", 0}, {"p3902", 0}, {"p3704c", 0}, {"p3708", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchUseNewWorkModeForLocWeekly(const QVariantMap &deviceInfo) const
{
    return matchesAny({{"vq71", 73}, {"vq71se", 0}, {"p3902", 0}, {"p3704c", 0}, {"p3708", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasSignalAndPowerData(const QVariantMap &deviceInfo) const
{
    return matchesAny({{"vq71", 0}, {"vq71se", 0}, {"p3902", 0}, {"p3704c", 0}, {"p3708", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasAlarmFucntion(const QVariantMap &deviceInfo) const
{
    // Has the highest vq71 threshold of these tables, 74, and no row for the p3704c.
    return matchesAny({{"vq71", 74}, {"vq71se", 0}, {"p3902", 0}, {"p3708", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasRestoreFunction(const QVariantMap &deviceInfo) const
{
    // Negated like the Bluetooth check, so a record without a product id is taken to have the
    // function.
    return !matchesAny({{"p3708", 0}}, deviceInfo);
}

// The p3708 judges fences and arrival marks itself; the phone must not raise them twice.
bool QZ_WatchCapabilities::noNeedCalculateFenceAlert(const QVariantMap &deviceInfo) const
{
    return matchesAny({{"p3708", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::noNeedCalculateNormalArrivalAlert(const QVariantMap &deviceInfo) const
{
    return matchesAny({{"p3708", 0}}, deviceInfo);
}

bool QZ_WatchCapabilities::watchHasSmsConnectFunction(const QVariantMap &deviceInfo) const
{
    if (mOverseaEdition)
        return false;
    const QVariant sVer = deviceInfo.value(kSVer);
    // A value of another type is refused rather than converted to text.
    if (sVer.typeId() != QMetaType::QString)
        return false;
    // Looks for the marker anywhere in the text and ignores product and version: "SV72_SMS"
    // qualifies.
    return sVer.toString().contains(QLatin1String("sms"), Qt::CaseInsensitive);
}

bool QZ_WatchCapabilities::watchHasSelectMapFunction(const QVariantMap &) const
{
    return !mOverseaEdition;
}

bool QZ_WatchCapabilities::watchHasSetAutoPowerFunction(const QVariantMap &) const
{
    return false;
}

int QZ_WatchCapabilities::checkWatchHelpDocType(const QVariantMap &deviceInfo) const
{
    if (matchesAny({{"p3704c", 0}}, deviceInfo))
        return kHelpDocP3704C;
    if (matchesAny({{"vq71", 0}, {"vq71se", 0}, {"p3902", 0}, {"p3708", 0}}, deviceInfo))
        return kHelpDocUse;
    if (matchesAny({{"vq18w", 0}, {"p3702", 0}, {"vq18l", 0}, {"vq18s", 0}, {"vq18", 0}}, deviceInfo))
        return kHelpDocOld;
    // Unknown products get the same help as the second group, so a new model needs a row only if
    // its help differs.
    return kHelpDocUse;
}

int QZ_WatchCapabilities::checkWatchFnsType(const QVariantMap &deviceInfo) const
{
    if (matchesAny({{"vq18w", 0}, {"vq18s", 0}, {"vq18l", 0}, {"vq18", 0}}, deviceInfo))
        return kFnsFamilyNum;
    if (matchesAny({{"p3708", 0}}, deviceInfo))
        return kFnsContactList;
    // Reached by each product not named above, unknown ones included.
    return kFnsNewFamilyNum;
}

int QZ_WatchCapabilities::checkWatchRelationHeadType(const QVariantMap &deviceInfo) const
{
    // Must come before the plain vq71 check below, which accepts versions from 0 and would
    // otherwise catch newer watches as well. A vq71 with sv65 stops here; one with sv64, or with
    // no readable version, falls through to the middle type.
    if (matchesAny({{"vq71", 65}, {"vq71se", 0}, {"p3902", 0}, {"p3704c", 0}, {"p3702", 0}, {"p3708", 0}},
                   deviceInfo))
        return kRelationHeadNew;
    if (matchesAny({{"vq71", 0}}, deviceInfo))
        return kRelationHeadMiddle;
    if (matchesAny({{"vq18w", 0}, {"vq18s", 0}, {"vq18l", 0}, {"vq18", 0}}, deviceInfo))
        return kRelationHeadOld;
    // Unknown products are treated as new models, not old ones.
    return kRelationHeadNew;
}
