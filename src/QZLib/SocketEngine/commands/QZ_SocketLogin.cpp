/*
 * Builds the login line and the toy registration request, and applies their replies. loginRecord
 * gathers credentials and client details into a record, and packageLoginDataWithLoginType checks
 * it and writes the "&"-separated line. On the way back decodeLoginData turns the reply into a
 * record without touching stored state; applyLoginData then updates the shared QZ_GlobalData, on
 * success with ids, token, family numbers, silent ranges and watches, on refusal by clearing the
 * login. Both appliers finish by posting to the screens. The login type is read from QZ_GlobalData
 * when the line is built and again when a refusal is handled.
 */
#include "QZ_SocketLogin.h"

#include "QZ_DeploymentConfig.h"
#include "QZ_DeviceInfo.h"
#include "QZ_GlobalData.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketReply.h"
#include "QZ_SystemConfig.h"
#include "QZ_WearerKey.h"

#include <QDebug>

namespace {
const QString kBrandClientId = QStringLiteral("nimbrose");
// The edition whose device token goes out without a client prefix.
constexpr int kEditionTokenAlone = QZ_SystemConfig::kEditionCustomer4;

QString operatingSystemText()
{
    return QStringLiteral("iOS %1").arg(QZ_DeviceInfo::systemVersion());
}

// Types 2, 3 and 4 are social logins; for these the login line gets two more fields.
bool isSocialLoginType(int loginType)
{
    return loginType >= 2 && loginType <= 4;
}
} // namespace

void QZ_SocketLogin::registerCommands(QZ_SocketCommandTable &table)
{
    // The login type is read inside the lambda, so each login uses the type current at that moment
    // and not the one at registration.
    table.registerPacker(kLoginId, [](const QVariantMap &record) {
        return packageLoginDataWithLoginType(record, QZ_GlobalData::shareQZData()->mLoginType);
    });
    // Gives back either a payload or a problem text to show, with the other left empty. The
    // credentials are checked first because the packer refuses them with an empty string and no
    // reason for the user.
    table.registerLoginWriter([](const QString &loginName, const QString &password) {
        const QString problem = credentialsProblem(loginName, password);
        if (!problem.isEmpty())
            return QZ_SocketCommandTable::LoginRequest{{}, problem};
        const QString payload = packageLoginDataWithLoginType(loginRecord(loginName, password),
                                                              QZ_GlobalData::shareQZData()->mLoginType);
        return QZ_SocketCommandTable::LoginRequest{payload, {}};
    });
    table.registerCommand(kLoginReplyWord, &decodeLoginData, &applyLoginData);
    table.registerCommand(kToyRegistrationWord, &decodeUploadSMInfo, &applyUploadSMInfo);
}

// The push token with a prefix telling which client it belongs to: client "abc" and token "T" give
// "abc_T". For the brand client the prefix depends on the bundle's role instead, and a role not
// listed sends the bare token. Without a token or a client the field is empty, which does not stop
// the login.
QString QZ_SocketLogin::deviceTokenField()
{
    const QString token = QZ_GlobalData::shareQZData()->mDeviceTokenStr;
    const QString client = QZ_SystemConfig::shareSystemConfig()->getNimbroseKey();
    if (token.isEmpty() || client.isEmpty())
        return QString();
    if (client == kBrandClientId) {
        const QZ_DeploymentConfig &deployment = QZ_DeploymentConfig::shared();
        const QString bundle = deployment.bundleRole(deployment.bundleIdentifier());
        if (bundle == QLatin1String("oversea"))
            return QStringLiteral("scom_") + token;
        if (bundle == QLatin1String("secondOversea"))
            return QStringLiteral("s_") + token;
        if (bundle == QLatin1String("enterprise"))
            return QStringLiteral("com_") + token;
        return token;
    }
    if (QZ_SystemConfig::shareSystemConfig()->getVersionType() == kEditionTokenAlone)
        return token;
    return client + QLatin1Char('_') + token;
}

// Empty uid, name and password are left out of para, so the packer finds no loginID or password
// and refuses the record. The packer reads os, name, password and device token from here, but asks
// the configuration again for version, client, language and map.
QVariantMap QZ_SocketLogin::loginRecord(const QString &loginName, const QString &password)
{
    const QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    QVariantMap para;
    if (!data->mLoginUidStr.isEmpty())
        para.insert(QStringLiteral("uuid"), data->mLoginUidStr);
    if (!loginName.isEmpty())
        para.insert(QStringLiteral("loginID"), loginName);
    if (!password.isEmpty())
        para.insert(QStringLiteral("password"), password);
    para.insert(QStringLiteral("pVer"), QString::fromLatin1(kProtocolVersion));
    para.insert(QStringLiteral("sVer"), QZ_DeviceInfo::appShortVersion());
    para.insert(QStringLiteral("os"), operatingSystemText());
    para.insert(QStringLiteral("clientID"), config->getNimbroseKey());
    para.insert(QStringLiteral("lang"), config->isOverseaType() ? QStringLiteral("en") : QStringLiteral("cn"));
    para.insert(QStringLiteral("mapType"),
                config->mapType() == QZ_SystemConfig::kMapTypeGoogle ? QStringLiteral("google") : QStringLiteral("amap"));
    para.insert(QStringLiteral("deviceToken"), deviceTokenField());
    return {{QZ_SocketKeys::kId, kLoginId}, {QZ_SocketKeys::kCmd, QStringLiteral("REQ")}, {QZ_SocketKeys::kPara, para}};
}

// An empty result means the credentials can be sent. "&" separates the fields of the login line,
// so one inside a name or password would shift the fields after it.
QString QZ_SocketLogin::credentialsProblem(const QString &loginName, const QString &password)
{
    if (loginName.contains(QLatin1Char('&')) || password.contains(QLatin1Char('&')))
        return QStringLiteral("登录名和密码不能包含字符“&”");
    return QString();
}

// Writes REQ&1&<protocol>&<name>&<password>&<os>|<version>|<model>&<en or cn>&<client>&<token>,
// then the map name for the two known maps and two fields for a social login. An empty string
// means refused: no cmd, an empty name, password or os, or a separator inside a field.
QString QZ_SocketLogin::packageLoginDataWithLoginType(const QVariantMap &record, int loginType)
{
    if (record.value(QZ_SocketKeys::kCmd).toString().isEmpty())
        return QString();
    const QVariantMap para = record.value(QZ_SocketKeys::kPara).toMap();
    const QString loginName = para.value(QStringLiteral("loginID")).toString();
    const QString password = para.value(QStringLiteral("password")).toString();
    const QString os = para.value(QStringLiteral("os")).toString();
    if (loginName.isEmpty() || password.isEmpty() || os.isEmpty())
        return QString();

    const QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    const QString version = QZ_DeviceInfo::appShortVersion();
    const QString client = config->getNimbroseKey();
    const QString token = para.value(QStringLiteral("deviceToken")).toString();
    // Checks the credentials again because a record handed to the registered packer has not passed
    // credentialsProblem. The device token and client are included as they also go into the line
    // unescaped.
    const QStringList plainFields{loginName, password, os, version, client, token};
    for (const QString &field : plainFields) {
        if (field.contains(QLatin1Char('&'))) {
            // Keep the field's value out of this message: it may be the password.
            qWarning() << "login line refused: a field holds \"&\"";
            return QString();
        }
    }
    // These two share one field with the watch model, split by "|", so they must not hold that
    // character either.
    if (os.contains(QLatin1Char('|')) || version.contains(QLatin1Char('|'))) {
        qWarning() << "login line refused: the client description holds \"|\"";
        return QString();
    }

    // The three values go in through one arg call, which replaces all markers in a single pass.
    // With chained calls a password holding "%3" would itself be taken for a marker.
    QString line = QStringLiteral("REQ&1&%1&%2&%3").arg(QString::fromLatin1(kProtocolVersion), loginName, password);
    line += QStringLiteral("&%1|%2|%3").arg(os, version, QString::fromLatin1(kWatchModel));
    line += config->isOverseaType() ? QStringLiteral("&en") : QStringLiteral("&cn");
    line += QLatin1Char('&') + client;
    line += QLatin1Char('&') + token;
    if (config->mapType() == QZ_SystemConfig::kMapTypeAMap)
        line += QStringLiteral("&amap");
    else if (config->mapType() == QZ_SystemConfig::kMapTypeGoogle)
        line += QStringLiteral("&google");
    // The second "_" piece of the login name is sent after the type: type 3 with the name "x_77"
    // adds "&3&77". A name without "_" adds nothing, and the line goes out without these fields.
    if (isSocialLoginType(loginType)) {
        const QStringList pieces = loginName.split(QLatin1Char('_'));
        if (pieces.size() >= 2)
            line += QStringLiteral("&%1&%2").arg(loginType).arg(pieces.at(1));
    }
    return line;
}

namespace {
const QString kUid = QStringLiteral("uid");
const QString kToken = QStringLiteral("token");
const QString kDevices = QStringLiteral("devices");
const QString kFamilyNumbers = QStringLiteral("familyNumbers");
const QString kToyUserInfo = QStringLiteral("toyUserInfo");
} // namespace

// Split into seven fields, so the watch list comes last and a "&" inside its JSON does no harm. A
// refusal is a valid record with its status and message; a missing or empty status is a failure.
QZ_SocketDecoded QZ_SocketLogin::decodeLoginData(const QString &payload)
{
    // ARE&<status>&<echo>&<uid>&<token>&<not read>&<watches>
    const QStringList fields = splitPayload(payload, 7);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    const QString status = fields.at(1);
    QVariantMap record = QZ_SocketReply::record(kLoginReplyWord, kLoginId, {{QZ_SocketKeys::kStatus, status}});
    if (status != QZ_SocketKeys::kStatusOk) {
        // The message is the whole rest: it may itself hold "&".
        if (fields.size() >= 4)
            record = QZ_SocketReply::withReplyMessage(record, splitPayload(payload, 4).at(3));
        return QZ_SocketDecoded::of(record);
    }
    // The uid is added when the field is there, and the applier leaves the stored ids alone when
    // it is not. The token is added in either case, empty if the reply was too short.
    if (fields.size() >= 4)
        record.insert(kUid, fields.at(3));
    record.insert(kToken, fields.size() >= 5 ? fields.at(4) : QString());
    QVariantList devices;
    QVariantList familyNumbers;
    QVariantList silentRanges;
    if (fields.size() >= 7) {
        for (const QVariant &value : QZ_SocketCommandSupport::decodeJson(fields.at(6)).toList()) {
            const QVariantMap entry = value.toMap();
            const QString imei = QZ_WearerKey::keyOf(entry.value(QZ_SocketKeys::kImei));
            // An entry without an imei is skipped as a whole, along with its family numbers and
            // silent ranges.
            if (imei.isEmpty())
                continue;
            QVariantMap device{{QZ_SocketKeys::kImei, imei}};
            if (QZ_WearerKey::isNonEmptyText(entry.value(QStringLiteral("productId"))))
                device.insert(QStringLiteral("productId"), entry.value(QStringLiteral("productId")));
            // Copied when present, whatever their value, so a missing key can still be told from
            // an empty one. Other keys of the entry do not reach the device.
            for (const char *key : {"bVer", "fVer", "online", "sVer"})
                if (entry.contains(QLatin1String(key)))
                    device.insert(QLatin1String(key), entry.value(QLatin1String(key)));
            devices.append(device);
            const QVariantMap fnStatus = entry.value(QStringLiteral("fnStatus")).toMap();
            // A real list is required, so an entry without "fns" is left out and does not reach
            // the applier as an empty list. The imei is taken as it stands in fnStatus, while the
            // silent ranges below use the normalised one.
            if (fnStatus.value(QStringLiteral("fns")).typeId() == QMetaType::QVariantList)
                familyNumbers << QVariantMap{{QStringLiteral("fns"), fnStatus.value(QStringLiteral("fns"))},
                                             {QZ_SocketKeys::kImei, fnStatus.value(QZ_SocketKeys::kImei)}};
            const QVariant ranges = entry.value(QStringLiteral("mrStatus")).toMap().value(QStringLiteral("mrs"));
            if (ranges.typeId() == QMetaType::QVariantList)
                silentRanges << QVariantMap{{QZ_SocketKeys::kImei, imei}, {QStringLiteral("mrs"), ranges}};
        }
    }
    // A successful login carries all three lists, empty when the reply named no watches.
    record.insert(kDevices, devices);
    record.insert(kFamilyNumbers, familyNumbers);
    record.insert(QZ_SocketKeys::kSilentRanges, silentRanges);
    return QZ_SocketDecoded::of(record);
}

// Returns whether the login was accepted; both outcomes are posted. On refusal the stored name and
// password are cleared together with the success flag.
bool QZ_SocketLogin::applyLoginData(const QVariantMap &decoded)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    // A copy, since the alert may be taken out before posting.
    QVariantMap record = decoded;
    const bool accepted = kLoginReplyWord.succeeded(record);
    if (accepted) {
        // The ids are set before loginSuccessWithToken, so whatever that call starts already works
        // with the new account.
        if (record.contains(kUid)) {
            data->setMLoginUidStr(record.value(kUid).toString());
            data->setMMemeberId(record.value(kUid).toString());
        }
        data->loginSuccessWithToken(record.value(kToken).toString());
        for (const QVariant &element : record.value(kFamilyNumbers).toList()) {
            const QVariantMap numbers = element.toMap();
            data->addOneDeviceFamilyNumWithImei(numbers.value(QStringLiteral("fns")).toList(), numbers.value(QZ_SocketKeys::kImei));
        }
        for (const QVariant &element : record.value(QZ_SocketKeys::kSilentRanges).toList()) {
            const QVariantMap ranges = element.toMap();
            data->saveOneDeviceSilentTimeWithSilentArr(ranges.value(QZ_SocketKeys::kImei).toString(), ranges.value(QStringLiteral("mrs")).toList());
        }
        const QVariantList devices = record.value(kDevices).toList();
        // An empty list leaves the stored devices as they are.
        if (!devices.isEmpty())
            data->saveNewDeviceArray(devices);
    } else {
        data->hideLoginHud();
        data->setMLoginSuccess(false);
        data->setMUserNameStr(QString());
        data->setMPasswordStr(QString());
        // An unknown social account is registered by the login screens instead.
        const QString status = record.value(QZ_SocketKeys::kPara).toMap().value(QZ_SocketKeys::kStatus).toString();
        // For login types above 1 this status loses its alert, but the record is still posted with
        // the status, from which the login screens can start the registration.
        if (status == QLatin1String(kNoSuchAccountStatus) && data->mLoginType > 1)
            record.remove(QString::fromLatin1(QZ_SocketReply::kAlert));
    }
    QZ_SocketReply::post(record);
    return accepted;
}

bool QZ_SocketLogin::parseLoginData(const QString &payload)
{
    return decodeThenApply(payload, &decodeLoginData, &applyLoginData);
}

// Sends the toy's own fields with the phone's position and device id added. An empty toy sends
// nothing and returns false.
bool QZ_SocketLogin::packageUploadSMInfo(const QVariantMap &toy, const QVariantMap &phonePosition)
{
    if (toy.isEmpty())
        return false;
    QVariantMap json = toy;
    // Set to empty even if the toy record holds an imei.
    json.insert(QZ_SocketKeys::kImei, QString());
    for (const char *key : {"btmac", "btname"})
        if (toy.contains(QLatin1String(key)))
            json.insert(QLatin1String(key), toy.value(QLatin1String(key)));
    // Pairs the key on the wire with the key in phonePosition: "lon" is sent as "longitude". Keys
    // missing from the position are left out, and those present replace equal ones of the toy.
    const QList<QPair<const char *, const char *>> position{{"longitude", "lon"}, {"latitude", "lat"}, {"address", "address"}};
    for (const auto &[wireKey, positionKey] : position)
        if (phonePosition.contains(QLatin1String(positionKey)))
            json.insert(QLatin1String(wireKey), phonePosition.value(QLatin1String(positionKey)));
    const QString deviceId = QZ_DeviceInfo::deviceIdentifier();
    if (!deviceId.isEmpty())
        json.insert(QStringLiteral("deviceId"), deviceId);
    // Both values are filled in by one arg call, so a "%1" inside the JSON, for instance in an
    // address, is left as it is.
    return QZ_SocketPackageSender::send(
        QStringLiteral("C_TELLER_MEMBER&%1&%2").arg(getCurrentDate(), QZ_SocketCommandSupport::encodeJson(json)));
}

// The fourth field is JSON for para when the status is OK and alert text otherwise, so a refusal
// has no para. An empty status is let through and counts as a refusal; a payload with no status
// field is a failure.
QZ_SocketDecoded QZ_SocketLogin::decodeUploadSMInfo(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    // This reply carries its status beside para, and para is the server's JSON as it is.
    QVariantMap userInfo{{QZ_SocketKeys::kCmd, kToyRegistrationWord.toString()},
                         {QZ_SocketKeys::kId, kToyRegistrationId},
                         {QZ_SocketKeys::kStatus, fields.at(1)}};
    QVariantMap record;
    if (fields.size() >= 4) {
        if (fields.at(1) == QZ_SocketKeys::kStatusOk)
            userInfo.insert(QZ_SocketKeys::kPara, QZ_SocketCommandSupport::decodeJson(fields.at(3)));
        else
            record = QZ_SocketReply::withAlert(record, fields.at(3));
    }
    // The finished userInfo travels under one key, apart from the alert, so that the applier can
    // post each in its own way.
    record.insert(kToyUserInfo, userInfo);
    return QZ_SocketDecoded::of(record);
}

// Posts twice: first the record, for its alert, then the userInfo taken out of it, which is also
// the return value.
QVariantMap QZ_SocketLogin::applyUploadSMInfo(const QVariantMap &record)
{
    QZ_SocketReply::post(record); // the alert
    const QVariantMap userInfo = record.value(kToyUserInfo).toMap();
    postSocketReadNotification(userInfo);
    return userInfo;
}

QVariantMap QZ_SocketLogin::parseUploadSMInfo(const QString &payload)
{
    return decodeThenApply(payload, &decodeUploadSMInfo, &applyUploadSMInfo);
}
