/*
 * Turns an edition number into the addresses, limits and shortcuts the application works with.
 * setVersionType reads hosts and ports from the shared deployment, so that must be loaded first;
 * until it runs, the address fields stay empty. For the main edition it also fills a list of
 * device-server hosts: checkNextSocketUrl steps through that list in memory, and
 * saveAvaibleSocketUrl stores the position for the next start. The SDK flag, the saved host
 * position and the saved map type go through QZ_Preferences; everything else lives in the shared
 * object.
 */
#include "QZ_SystemConfig.h"

#include "QZ_DeploymentConfig.h"
#include "QZ_Preferences.h"
#include "QZ_SharedInstance.h"

namespace {
const QString kPrefIsSDK = QStringLiteral("qz_isSDK");
const QString kPrefSavedSocket = QStringLiteral("qz_savedsocket");
const QString kPrefMapType = QStringLiteral("qz_mapType");
} // namespace

QZ_SystemConfig::QZ_SystemConfig()
{
    mIsSDKVersion = QZ_Preferences::standard().boolValue(kPrefIsSDK);
}

QZ_SystemConfig *QZ_SystemConfig::shareSystemConfig()
{
    return QZ_SharedInstance<QZ_SystemConfig>::get([] { return new QZ_SystemConfig; });
}

void QZ_SystemConfig::resetShared()
{
    QZ_SharedInstance<QZ_SystemConfig>::destroy();
}

bool QZ_SystemConfig::isOverseaType() const
{
    // Customer5 is not counted here, so it gets the main edition's short name limits and the
    // capabilities held back from oversea editions.
    return mVersionType == kEditionOversea || mVersionType == kEditionCustomer3 || mVersionType == kEditionCustomer4;
}

void QZ_SystemConfig::setIsSdkVersion(bool sdk)
{
    mIsSDKVersion = sdk;
    QZ_Preferences::standard().setValue(kPrefIsSDK, sdk);
}

void QZ_SystemConfig::setNimbroseKey(const QString &key)
{
    // An empty key is ignored, so the default or the last key set stays in force.
    if (!key.isEmpty())
        mNimbroseKey = key;
}

void QZ_SystemConfig::setVersionType(int versionType)
{
    // A number outside 20001 to 20005 falls back to the main edition: 20006 is stored as 20001.
    if (versionType < kEditionMain || versionType > kEditionCustomer5)
        versionType = kEditionMain;
    mVersionType = versionType;
    // Some editions have no upload service: none is left over from an edition set before.
    mHttpUploadImg.clear();

    const QZ_DeploymentConfig &d = QZ_DeploymentConfig::shared();
    const QString https = QStringLiteral("https");
    // Each HTTP role's scheme is the deployment's, https unless a test bed says otherwise.
    const auto http = [&d](const QString &role, int fixedPort, const QString &path) {
        // The scheme is looked up per role, so one service can use http while the others stay on
        // https.
        return d.url(role, d.httpScheme(role), fixedPort, path);
    };
    const QString tmsOversea = http(QStringLiteral("T2"), 8680, QStringLiteral("/drovel-tms"));

    switch (versionType) {
    case kEditionMain:
        mSocketFixedPort = 8080;
        mSocketHostUrl = d.host(QStringLiteral("H2"));
        mSocketPortNum = d.port(QStringLiteral("H2"), mSocketFixedPort);
        mHttpHostUrl = http(QStringLiteral("A1"), 0, QStringLiteral("/pacehub/api"));
        mHttpTmsUrl = http(QStringLiteral("T1"), 0, QStringLiteral("/drovel-tms"));
        mHttpUploadImg = http(QStringLiteral("U1"), 0, QStringLiteral("/drovel-resource/file/upImages"));
        // The story address passes https directly, so "httpSchemes" has no effect on it.
        mRXHttpsHostUrl = d.url(QStringLiteral("S1"), https, 8443, QStringLiteral("/story-teller/api"));
        // Runs last because it replaces the host and port set above with the chosen list entry,
        // and it needs mSocketFixedPort already set as the fallback port.
        initAvaibleSocketUrl();
        break;
    case kEditionOversea:
        mIsVedeVeveEnabled = false;
        mSocketFixedPort = 9995;
        mSocketHostUrl = d.host(QStringLiteral("O1"));
        mSocketPortNum = d.port(QStringLiteral("O1"), mSocketFixedPort);
        mHttpHostUrl = http(QStringLiteral("O1"), 8680, QStringLiteral("/pacehub/api"));
        mHttpTmsUrl = tmsOversea;
        mHttpUploadImg = http(QStringLiteral("U2"), 7280, QStringLiteral("/drovel-resource/file/upImages"));
        break;
    case kEditionCustomer3:
    case kEditionCustomer4: {
        const QString role = versionType == kEditionCustomer3 ? QStringLiteral("C3") : QStringLiteral("C4");
        mIsVedeVeveEnabled = false;
        mSocketFixedPort = 8080;
        mSocketHostUrl = d.host(role);
        mSocketPortNum = d.port(role, mSocketFixedPort);
        mHttpHostUrl = http(role, 8380, QStringLiteral("/tracker-site/api/"));
        // These two editions set no upload address, so it stays empty from the clearing above.
        mHttpTmsUrl = tmsOversea;
        break;
    }
    case kEditionCustomer5: {
        const QString role = QStringLiteral("C5");
        // One role serves all of this edition's services, so the fixed ports are what tell them
        // apart.
        mSocketFixedPort = 9991;
        mSocketHostUrl = d.host(role);
        mSocketPortNum = d.port(role, mSocketFixedPort);
        mHttpHostUrl = http(role, 8601, QStringLiteral("/pacehub/api"));
        mHttpTmsUrl = http(role, 8607, QStringLiteral("/drovel-tms"));
        mHttpUploadImg = http(role, 7180, QStringLiteral("/drovel-resource/file/upImages"));
        mRXHttpsHostUrl = d.url(role, https, 8443, QStringLiteral("/story-teller/api"));
        break;
    }
    }
}

void QZ_SystemConfig::initAvaibleSocketUrl()
{
    const QZ_DeploymentConfig &d = QZ_DeploymentConfig::shared();
    // The saved preference is a position in this order; reordering the roles would make a stored
    // number pick another host.
    mSocketUrlRoles = {QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3"), QStringLiteral("H4")};
    mSocketUrlArr.clear();
    for (const QString &role : mSocketUrlRoles)
        mSocketUrlArr.append(d.host(role));

    int index = 0;
    const QZ_Preferences &prefs = QZ_Preferences::standard();
    if (prefs.contains(kPrefSavedSocket)) {
        bool ok = false;
        const int saved = prefs.value(kPrefSavedSocket).toInt(&ok);
        // A stored position counts only if it is a number within the list: 2 selects H3, while 7
        // or unreadable text leaves the first host, H1.
        if (ok && saved >= 0 && saved < mSocketUrlArr.size())
            index = saved;
    }
    applySocketHostAt(index);
}

void QZ_SystemConfig::applySocketHostAt(int index)
{
    // The index must lie within both lists, which run in parallel. Host and port change together,
    // since a role may name its own port.
    mCurSocketUrlIndex = index;
    mSocketHostUrl = mSocketUrlArr.at(index);
    mSocketPortNum = QZ_DeploymentConfig::shared().port(mSocketUrlRoles.at(index), mSocketFixedPort);
}

QString QZ_SystemConfig::checkNextSocketUrl()
{
    if (mSocketUrlArr.isEmpty())
        return mSocketHostUrl;
    int next = mCurSocketUrlIndex + 1;
    // Wraps round after the last host: with four hosts, position 3 is followed by 0.
    if (next >= mSocketUrlArr.size() || next < 0)
        next = 0;
    applySocketHostAt(next);
    return mSocketHostUrl;
}

void QZ_SystemConfig::saveAvaibleSocketUrl()
{
    if (!mSocketUrlArr.isEmpty())
        QZ_Preferences::standard().setValue(kPrefSavedSocket, mCurSocketUrlIndex);
}

int QZ_SystemConfig::getSavedMapType() const
{
    // A value that is no number (a damaged file) would leave the map screens without a provider.
    bool ok = false;
    const int saved = QZ_Preferences::standard().value(kPrefMapType).toInt(&ok);
    return ok ? saved : mMapType;
}

void QZ_SystemConfig::saveMapType(int type)
{
    QZ_Preferences::standard().setValue(kPrefMapType, type);
}

void QZ_SystemConfig::setOtherSDKAppKey(const QVariant &keys)
{
    // The old keys go first, so a value that is not a QVariantMap leaves none at all.
    mOtherSDKAppKeys.clear();
    if (keys.typeId() == QMetaType::QVariantMap)
        mOtherSDKAppKeys = keys.toMap();
}

QString QZ_SystemConfig::getUmengAppKey() const
{
    return mOtherSDKAppKeys.value(QStringLiteral("um_appkey")).toString();
}

int QZ_SystemConfig::getWatchNameMaxLen() const
{
    return isOverseaType() ? 20 : 5;
}

int QZ_SystemConfig::getRelationNameMaxLen() const
{
    return isOverseaType() ? 20 : 4;
}

QZ_WatchCapabilities QZ_SystemConfig::capabilities() const
{
    // Built from the current edition on each call, so an edition change shows in the next answer.
    return QZ_WatchCapabilities(isOverseaType(), mVersionType == kEditionCustomer4);
}

const QList<QZ_FunctionId> &QZ_SystemConfig::shortcutFunctionOrder()
{
    using F = QZ_FunctionId;
    static const QList<F> order{F::LocationMap, F::CallWatch,    F::Monitor,   F::BluetoothAccompany,
                                F::History,     F::VoiceChat,    F::AreaAlarm, F::HomeSchool,
                                F::Game,        F::ArrivalMarks, F::Collision, F::Belt,
                                F::Activity,    F::Settings};
    return order;
}

QList<int> QZ_SystemConfig::getDefaultShortcutFunctionIds() const
{
    // A host application's list is returned as it stands, without the edition's filtering below.
    if (!mMainFunctionIDs.isEmpty())
        return mMainFunctionIDs;
    // A copy, so that removing Game leaves the shared order intact.
    QList<QZ_FunctionId> ids = shortcutFunctionOrder();
    if (mVersionType == kEditionCustomer4)
        ids.removeAll(QZ_FunctionId::Game);
    return qzFunctionNumbers(ids);
}
