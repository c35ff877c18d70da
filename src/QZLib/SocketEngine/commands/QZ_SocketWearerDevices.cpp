// The device-list and binding half of QZ_SocketWearer.
#include "QZ_SocketWearer.h"

#include "QZ_CustomerHooks.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Notifier.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketRequestImeis.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_SocketSilentTime.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketTLD.h"
#include "QZ_SystemConfig.h"
#include "QZ_WearerKey.h"

#include <QDebug>

using namespace QZ_SocketKeys;

namespace {
using Key = QZ_WearerKey;

// Command word of the query that applyAddWearData sends for a new watch, beside the id that
// QZ_SocketSilentTime defines for it.
const QString kSilentRangeQueryWord = QStringLiteral("Q_MUTE_RANGE");
// This key and the ones down to "offline" are private notes from a decoder to its applier.
// "wearer" sits inside para for an add reply but beside para for an update reply, so the two
// appliers look for it in different places.
const QString kWearer = QStringLiteral("wearer");
const QString kWearers = QStringLiteral("wearers");
const QString kWireList = QStringLiteral("wireList");
// True only when the reply's JSON was an array. It tells an account with no watches, whose cache
// must be emptied, from a reply that did not decode, whose cache must stay.
const QString kListed = QStringLiteral("listed");
const QString kReplyWearId = QStringLiteral("replyWearID");
const QString kOffline = QStringLiteral("offline");
const QString kEcho = QString::fromLatin1(QZ_SocketReply::kEcho);
// The status of an accepted request. The decoders compare it as text, so "00" or an empty field is
// not a success.
const QString kZero = QStringLiteral("0");

// Saved keys of the add-and-edit form, in the wire names the server reads.
const QList<QPair<QString, QString>> &formKeys()
{
    // Each pair is the saved key, then the wire key: "birthDay" goes out as "dob", "wearName" as
    // "name". formJson demands every one of them. "markPicID" is not among the keys
    // changeWearInfoNetDicToSaveDic makes, so a record built from a server reply alone does not
    // satisfy the form.
    static const QList<QPair<QString, QString>> keys{
        {"relationShipPic", "relationshipPic"}, {"mobile", "mobile"},         {"birthDay", "dob"},
        {"weight", "weight"},                   {"markPicID", "markPicId"},   {"imei", "imei"},
        {"height", "height"},                   {"relationShip", "relationship"}, {"userMobile", "userMobile"},
        {"gender", "gender"},                   {"wearName", "name"}};
    return keys;
}

// Form keys spelled the same in the saved record and on the wire. They are sent only when they
// hold text, and their absence never stops a request.
const QStringList &optionalFormKeys()
{
    static const QStringList keys{"relationshipName", "imageServer", "avatarFn"};
    return keys;
}

// Wearer ids of unbind requests in flight, by the stamp their replies echo.
QZ_SocketRequestImeis &pendingUnbinds()
{
    // Created on first use and shared by packageDeleteDevice, which fills it, and
    // applyDeleteDevice, which takes entries out again.
    static QZ_SocketRequestImeis pending;
    return pending;
}

// Tells observers that the device cache has changed and how: "add", "modify", "delete" or
// "shortcut". Callers write the cache first, so that an observer reading it at once finds the new
// state.
void postDeviceUpdate(const QString &key)
{
    QZ_NotificationCenter::defaultCenter()->postNotification(QStringLiteral("deviceUpdate"),
                                                             {{QStringLiteral("key"), key}});
}

// A key that is present with a JSON null counts as missing, so the conversion falls back to its
// default in both cases.
bool hasValue(const QVariantMap &record, const QString &key)
{
    return record.contains(key) && !Key::isNull(record.value(key));
}

QString nullAsEmpty(const QVariant &value)
{
    return Key::isNull(value) ? QString() : value.toString();
}

// The screen's record of the watch being added or edited wins over the reply's values.
void overlayRecordBeingAdded(QVariantMap &record)
{
    // The overlay happens only when both records name the same imei. A reply for another watch, or
    // one without an imei, must not pick up the values typed for this one.
    const QVariantMap adding = QZ_GlobalData::shareQZData()->mNewDeviceInfo();
    const QString imei = Key::keyOf(record.value(kImei));
    if (adding.isEmpty() || imei.isEmpty() || Key::keyOf(adding.value(kImei)) != imei)
        return;
    // Keys the screen's record lacks keep the reply's value. With a reply {name A, height 120} and
    // a screen record {name B}, the result is {name B, height 120}.
    for (auto it = adding.cbegin(); it != adding.cend(); ++it)
        record.insert(it.key(), it.value());
}

// The partner of the "start" client hears of every watch bound through the add screen.
void postBindingToPartner()
{
    const QVariantMap adding = QZ_GlobalData::shareQZData()->mNewDeviceInfo();
    QZ_CustomerHooks *hooks = QZ_CustomerHooks::installed();
    // Nothing is sent unless hooks are installed, a record is being added and the configured key
    // is exactly "start".
    if (hooks && !adding.isEmpty() && QZ_SystemConfig::shareSystemConfig()->getNimbroseKey() == QLatin1String("start"))
        hooks->postNewBindToQuenby(adding);
}

// A JSON object of the form's wire keys; empty (and logged) when a required key is missing.
QString formJson(const QVariantMap &saved, const QList<QPair<QString, QString>> &required,
                 const QVariantMap &extra, const char *operation)
{
    // The extra values go in first, so a form value with the same wire key would replace them.
    QVariantMap json = extra;
    for (const auto &[savedKey, wireKey] : required) {
        // Only the presence of the key is tested: an empty string or a zero passes and is sent as
        // it stands. One absent key gives up the whole request, and the packers pass the empty
        // string on as "nothing to send".
        if (!saved.contains(savedKey)) {
            qWarning().noquote() << "NSException:::::" << operation << ":::::missing" << savedKey;
            return QString();
        }
        json.insert(wireKey, saved.value(savedKey));
    }
    // An optional key without text is left out altogether instead of being sent empty.
    for (const QString &key : optionalFormKeys())
        if (Key::isNonEmptyText(saved.value(key)))
            json.insert(key, saved.value(key));
    return QZ_SocketCommandSupport::encodeJson(json);
}

// Builds the request that both validation-code packers share, in the form
// word&stamp&{"imei":"..."}. The operation name is used only in the log line.
QString imeiRequest(const QString &word, const QVariantMap &record, const char *operation)
{
    const QString imei = Key::keyOf(record.value(QStringLiteral("para")).toMap().value(kImei));
    if (imei.isEmpty()) {
        qWarning().noquote() << "NSException:::::" << operation << ":::::no imei";
        return QString();
    }
    // The three values are filled in by one arg call. Chained calls would search the text already
    // inserted, so a "%" sequence in a value could be taken for a placeholder.
    return QStringLiteral("%1&%2&%3").arg(word, QZ_SocketObject::getCurrentDate(),
                                          QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}}));
}

// Forgets the cached watches whose imei the full list does not name, as an unbind would.
void forgetUnlisted(const QStringList &listedImeis)
{
    // Works in two passes because deleteOneDeviceInfo needs a wearer id. Say the cache holds A
    // with wearer 5, B without a wearer id, and C, and the list names only C: the first pass
    // deletes A by its id and notes B, the second keeps C alone. An empty list therefore forgets
    // every watch.
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    bool unlistedWithoutWearer = false;
    for (const QVariant &entry : data->getTotalDeviceArray()) {
        const QVariantMap device = entry.toMap();
        // Watches are matched by imei, not by wearer id. A cached entry without an imei can never
        // be listed, since the conversion lets no device through without one.
        if (listedImeis.contains(Key::keyOf(device.value(kImei))))
            continue;
        if (Key::keyOf(device.value(kWearID)).isEmpty())
            unlistedWithoutWearer = true;
        else
            data->deleteOneDeviceInfo(device.value(kWearID));
    }
    // The array is rewritten only when some entry could not be deleted by its id.
    if (!unlistedWithoutWearer)
        return;
    // The array is read again here, after the deletions of the first pass, and filtered by the
    // same imei test.
    QVariantList kept;
    for (const QVariant &entry : data->getTotalDeviceArray())
        if (listedImeis.contains(Key::keyOf(entry.toMap().value(kImei))))
            kept.append(entry);
    data->saveNewDeviceArray(kept);
    data->checkCurHandleDeviceInfo(QVariant());
}
// R_<word>&<status>&<echo>&<JSON or message>: on success the reply's keys (all of them when none
// are named) go into para; a failure shows the server's message, or (marked "offline" for the
// applier, which words it) the offline text for "W001" when the caller asks for it.
QZ_SocketDecoded decodeValidationCodeReply(const QString &payload, const QStringList &keptKeys, bool offlineText)
{
    // The result has three shapes: a bare status when the fourth field is missing, the reply's
    // keys in para on "0", and an alert or the offline mark on any other status.
    const QStringList fields = QZ_SocketObject::splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.size() < 4)
        return QZ_SocketDecoded::of(QZ_SocketReply::record(fields.at(0), para));
    if (fields.at(1) == kZero) {
        // A fourth field that is not a JSON object yields an empty map, so the success is still
        // posted, with the status alone.
        const QVariantMap reply = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
        for (auto it = reply.cbegin(); it != reply.cend(); ++it)
            if (keptKeys.isEmpty() || keptKeys.contains(it.key()))
                para.insert(it.key(), it.value());
        return QZ_SocketDecoded::of(QZ_SocketReply::record(fields.at(0), para));
    }
    QVariantMap record = QZ_SocketReply::record(fields.at(0), para);
    // Only the mark is set here, and the server's own text is dropped. applyValidationCodeReply
    // looks up the localized text when it sees the mark.
    if (offlineText && fields.at(1) == QLatin1String("W001"))
        record.insert(kOffline, true);
    else
        record = QZ_SocketReply::withAlert(record, fields.at(3));
    return QZ_SocketDecoded::of(record);
}

// Shared by both validation-code replies. Only decodeSendWatchCode asks for the offline mark, so
// the binding-code reply always goes straight to the post.
QVariantMap applyValidationCodeReply(const QVariantMap &record)
{
    if (record.value(kOffline).toBool())
        return QZ_SocketReply::post(QZ_SocketReply::withAlert(record, QZ_Localizable::text("该手表不在线")));
    return QZ_SocketReply::post(record);
}
} // namespace

// Packers are found by request id, decoders and appliers by reply word. The wearer list and the
// tracker info have no packer here: packageQWearerData takes no record, and packageQueryTrackInfo
// sends its request itself.
void QZ_SocketWearer::registerDeviceCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kBindingCodeId, &packageGetBindingValidationCode);
    table.registerPacker(kWatchCodeId, &packageSendWatchCode);
    // Both ways of binding use one packer, which chooses the form by what para contains and not by
    // the id it was called under.
    table.registerPacker(kBindByFormId, &packageAddWearData);
    table.registerPacker(kBindByCodeId, &packageAddWearData);
    table.registerPacker(kUpdateWearerId, &packageUpdateWearData);
    table.registerPacker(kDeleteWearerId, &packageDeleteDevice);
    table.registerCommand(kWearerListWord, &decodeWearerListPackage, &applyWearerList);
    table.registerCommand(kBindingCodeWord, &decodeGetBindingValidationCode, &applyValidationCodeReply);
    table.registerCommand(kWatchCodeWord, &decodeSendWatchCode, &applyValidationCodeReply);
    table.registerCommand(kBindWord, &decodeAddWearData, &applyAddWearData);
    table.registerCommand(kUpdateWearerWord, &decodeUpdateWearData, &applyUpdateWearData);
    table.registerCommand(kDeleteWearerWord, &decodeDeleteDevice, &applyDeleteDevice);
    // The tracker info reply and the two pushes below are registered by word alone.
    table.registerCommand(kTrackerInfoWord, &decodeQueryTrackInfoData, &applyQueryTrackInfoData);
    table.registerCommand(kSimChangedPushWord, &decodePushTrackerChangeSim, &applyPushTrackerChangeSim);
    table.registerCommand(kMembersChangedPushWord, &decodeTrackerChangeMemeberPush, &applyTrackerChangeMemeberPush);
}

// Turns one watch from the server's names into the saved ones. The result is empty unless the
// watch has both an imei and an id, and callers rely on that to leave out records the cache could
// not address.
QVariantMap QZ_SocketWearer::changeWearInfoNetDicToSaveDic(const QVariantMap &wearer)
{
    QVariantMap saved;
    const QString wearId = Key::keyOf(wearer.value(QStringLiteral("id")));
    if (!wearId.isEmpty())
        saved.insert(kWearID, wearId);
    const QString imei = Key::keyOf(wearer.value(kImei));
    if (!imei.isEmpty())
        saved.insert(kImei, imei);

    // The name, gender, height, weight and birthday are always written, with a default when the
    // server sends null or nothing. Later code, such as the form's required keys, can then count
    // on finding them.
    saved.insert(QStringLiteral("wearName"), nullAsEmpty(wearer.value(QStringLiteral("name"))));
    for (const char *key : {"gender", "height", "weight"})
        saved.insert(QLatin1String(key), hasValue(wearer, QLatin1String(key)) ? wearer.value(QLatin1String(key)) : 0);
    // The saved birthday is a date followed by a time of day: a dob of 20150601 becomes
    // 20150601000000. Without a dob it is all zeros.
    const QVariant dob = wearer.value(QStringLiteral("dob"));
    saved.insert(QStringLiteral("birthDay"), hasValue(wearer, QStringLiteral("dob"))
                                                 ? Key::keyOf(dob) + QStringLiteral("000000")
                                                 : QStringLiteral("00000000000000"));

    // Unlike the fields above, these are written only if the server sent the key. A missing key
    // stays missing in the result, while a null becomes an empty string.
    const QList<QPair<QString, QString>> emptyWhenNull{{"wearPicID", "avatarLut"},     {"avatarType", "avatarType"},
                                                       {"createdTime", "createdTime"}, {"lastUpdatedTime", "lastUpdatedTime"},
                                                       {"mobile", "mobile"},           {"userMobile", "userMobile"}};
    for (const auto &[savedKey, wireKey] : emptyWhenNull)
        if (wearer.contains(wireKey))
            saved.insert(savedKey, Key::isNull(wearer.value(wireKey)) ? QVariant(QString()) : wearer.value(wireKey));
    // The same rule with 0 in place of the empty string.
    const QList<QPair<QString, QString>> zeroWhenNull{{"relationShip", "relationship"},
                                                      {"relationShipPic", "relationshipPic"}};
    for (const auto &[savedKey, wireKey] : zeroWhenNull)
        if (wearer.contains(wireKey))
            saved.insert(savedKey, Key::isNull(wearer.value(wireKey)) ? QVariant(0) : wearer.value(wireKey));
    if (wearer.contains(QStringLiteral("areas")))
        saved.insert(QStringLiteral("areas"), wearer.value(QStringLiteral("areas")));

    // Whatever was collected above is thrown away here if either identifier is missing.
    if (imei.isEmpty() || wearId.isEmpty())
        return {};
    // Copied as received, a null included.
    for (const char *key : {"isAdmin", "avatarFn", "imageServer"})
        if (wearer.contains(QLatin1String(key)))
            saved.insert(QLatin1String(key), wearer.value(QLatin1String(key)));
    if (Key::isNonEmptyText(wearer.value(QStringLiteral("relationshipName"))))
        saved.insert(QStringLiteral("relationshipName"), wearer.value(QStringLiteral("relationshipName")));
    return saved;
}

QString QZ_SocketWearer::packageQWearerData()
{
    return QStringLiteral("Q_WEARER&%1").arg(getCurrentDate());
}

QZ_SocketDecoded QZ_SocketWearer::decodeWearerListPackage(const QString &payload)
{
    // Every payload has a record: the applier hides the login busy indicator whatever came.
    const QStringList fields = splitPayload(payload, 4);
    // The other decoders fail on a missing status. Here an empty record is returned instead,
    // because a failure would not reach the applier.
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::of({});
    // The record is built without a command word, and that is how applyWearerList knows to show it
    // rather than post it.
    if (fields.at(1) != kZero) // a refusal is shown and not posted
        return QZ_SocketDecoded::of(fields.size() >= 4 ? QZ_SocketReply::withAlert({}, fields.at(3)) : QVariantMap());
    // The word and id come from the constants and not from the payload, so subscribers see the
    // same ones for each list reply.
    QVariantMap record = QZ_SocketReply::record(kWearerListWord, kWearerListId, {{kStatus, fields.at(1)}});
    // A success without a list leaves "wearers" out, and the applier then posts it without
    // touching the cache.
    if (fields.size() < 4)
        return QZ_SocketDecoded::of(record);
    const QVariant decoded = QZ_SocketCommandSupport::decodeJson(fields.at(3));
    QVariantList devices;
    // An element that lacks an imei or an id is dropped here, so it is neither cached nor counted
    // as listed later on.
    for (const QVariant &element : decoded.toList()) {
        const QVariantMap device = changeWearInfoNetDicToSaveDic(element.toMap());
        if (!device.isEmpty())
            devices.append(device);
    }
    record.insert(kWearers, devices);
    // The elements as the server sent them, dropped ones included, for the customer hook.
    record.insert(kWireList, decoded.toList());
    // Only a list the server really sent can say which watches are gone.
    record.insert(kListed, decoded.typeId() == QMetaType::QVariantList);
    return QZ_SocketDecoded::of(record);
}

// Takes one of three ways by what the record holds: no command word shows the alert, no "wearers"
// posts the status, and otherwise the cache is brought in line with the list. Only the last
// returns the devices; the others return an invalid QVariant, so an empty but good list can be
// told from a refusal.
QVariant QZ_SocketWearer::applyWearerList(const QVariantMap &record)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    // Comes before any return, so the busy indicator goes away after a refusal or a malformed
    // reply too.
    data->hideLoginHud();
    if (!record.contains(kCmd)) {
        QZ_SocketReply::showAlert(record);
        return QVariant();
    }
    if (!record.contains(kWearers)) {
        QZ_SocketReply::post(record);
        return QVariant();
    }
    const QVariantList devices = record.value(kWearers).toList();
    // Collected while the devices are stored, so forgetUnlisted compares against exactly the imeis
    // that were just written.
    QStringList listed;
    for (const QVariant &entry : devices) {
        const QVariantMap device = entry.toMap();
        data->updateOneDeviceInfoWithImei(device, device.value(kImei).toString());
        listed.append(device.value(kImei).toString());
    }
    if (record.value(kListed).toBool())
        forgetUnlisted(listed);
    // Announced once for the whole list, after the updates and the forgetting, so observers do not
    // see a half-changed cache.
    postDeviceUpdate(QStringLiteral("add"));
    if (QZ_CustomerHooks *hooks = QZ_CustomerHooks::installed())
        hooks->handleQWear(record.value(kWireList).toList());
    QZ_SocketReply::post(record);
    return devices;
}

QVariant QZ_SocketWearer::parseWearerListPackage(const QString &payload)
{
    // The parse methods run a decoder and its applier in one call. The command table is given the
    // same pair separately, so a change to either half affects both routes.
    return decodeThenApply(payload, &decodeWearerListPackage, &applyWearerList);
}

QString QZ_SocketWearer::packageAddWearData(const QVariantMap &record)
{
    const QVariantMap para = record.value(QStringLiteral("para")).toMap();
    // A scanned code wins over the form: if para has both, only the code is sent and the form is
    // not checked.
    if (para.contains(QStringLiteral("bindingValidationCode"))) {
        const QVariantMap json{{QStringLiteral("bindingValidationCode"), para.value(QStringLiteral("bindingValidationCode"))}};
        // The command id stands where other requests carry a stamp, giving C_WEARER&8021&{...} for
        // a code and C_WEARER&8020&{...} for the form. The JSON is filled in last, so nothing
        // searches it for placeholders.
        return QStringLiteral("C_WEARER&%1&%2").arg(kBindByCodeId).arg(QZ_SocketCommandSupport::encodeJson(json));
    }
    if (!para.contains(QStringLiteral("validationCode"))) {
        qWarning() << "NSException:::::packageAddWearData:::::missing validationCode";
        return QString();
    }
    // The form lies in para's "wearer" map and the code beside it in para itself, which is why the
    // code is passed as an extra value.
    const QString json = formJson(para.value(QStringLiteral("wearer")).toMap(), formKeys(),
                                  {{QStringLiteral("validationCode"), para.value(QStringLiteral("validationCode"))}},
                                  "packageAddWearData");
    if (json.isEmpty())
        return QString();
    return QStringLiteral("C_WEARER&%1&%2").arg(kBindByFormId).arg(json);
}

QZ_SocketDecoded QZ_SocketWearer::decodeAddWearData(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.size() < 4)
        return QZ_SocketDecoded::of(QZ_SocketReply::record(fields.at(0), para));
    // The reply's third field goes into the record here and on success, but not for the short
    // reply above, which has none to rely on.
    if (fields.at(1) != kZero) { // the add screen shows the message itself
        para.insert(kMsg, fields.at(3));
        return QZ_SocketDecoded::of(QZ_SocketReply::record(fields.at(0), fields.at(2), para));
    }
    const QVariantMap reply = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
    // Set on every success with a fourth field, even when the conversion gives an empty map. The
    // applier takes the presence of "wearer" as the sign of a completed binding.
    para.insert(kWearer, changeWearInfoNetDicToSaveDic(reply));
    QVariantMap record = QZ_SocketReply::record(fields.at(0), fields.at(2), para);
    // The conversion reads the id from "id"; a "wearID" in the same reply is carried separately,
    // for the applier to put in last.
    if (reply.contains(kWearID))
        record.insert(kReplyWearId, reply.value(kWearID));
    return QZ_SocketDecoded::of(record);
}

QVariantMap QZ_SocketWearer::applyAddWearData(const QVariantMap &record)
{
    QVariantMap para = record.value(kPara).toMap();
    // Refusals and replies without JSON end here: they are posted and leave the cache alone.
    if (!para.contains(kWearer))
        return QZ_SocketReply::post(record);
    QVariantMap device = para.value(kWearer).toMap();
    overlayRecordBeingAdded(device);
    postBindingToPartner();
    // Must follow the overlay, which could otherwise replace the server's wearer id with one from
    // the screen's record.
    if (record.contains(kReplyWearId))
        device.insert(kWearID, record.value(kReplyWearId));
    para.insert(kWearer, device);
    // The posted record carries the merged device, so subscribers get the same values as the
    // cache.
    QVariantMap reply = record;
    reply.insert(kPara, para);
    const QString imei = Key::keyOf(device.value(kImei));
    QZ_GlobalData::shareQZData()->updateOneDeviceInfoWithImei(device, imei);
    postDeviceUpdate(QStringLiteral("add"));
    // These queries name the watch by imei and are skipped without one. They follow the cache
    // update because the tracker info reply is merged into the entry of the same imei.
    if (!imei.isEmpty()) {
        packageQueryTrackInfo(imei);
        QZ_SocketTLD::packageQTLDForImei(imei);
        QZ_SocketPackageSender::sendRecord({{kId, QZ_SocketSilentTime::kQuerySilentTimeId},
                                            {kCmd, kSilentRangeQueryWord},
                                            {kPara, QVariantMap{{kImei, imei}}}});
    }
    return QZ_SocketReply::post(reply);
}

QVariantMap QZ_SocketWearer::parseAddWearData(const QString &payload)
{
    return decodeThenApply(payload, &decodeAddWearData, &applyAddWearData);
}

// The edited values lie directly in para, not in a "wearer" map as for a binding. The wearer id is
// required along with the form keys, so a watch without one cannot be updated.
QString QZ_SocketWearer::packageUpdateWearData(const QVariantMap &record)
{
    QList<QPair<QString, QString>> keys{{kWearID, QStringLiteral("id")}};
    keys += formKeys();
    const QVariantMap para = record.value(QStringLiteral("para")).toMap();
    QVariantMap extra;
    // Sent only when it holds text, so its absence does not stop the update.
    if (Key::isNonEmptyText(para.value(QStringLiteral("prevUserMobile"))))
        extra.insert(QStringLiteral("prevUserMobile"), para.value(QStringLiteral("prevUserMobile")));
    const QString json = formJson(para, keys, extra, "packageUpdateWearData");
    if (json.isEmpty())
        return QString();
    return QStringLiteral("U_WEARER&%1&%2").arg(getCurrentDate(), json);
}

QZ_SocketDecoded QZ_SocketWearer::decodeUpdateWearData(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap record = QZ_SocketReply::record(fields.at(0), {{kStatus, fields.at(1)}});
    // value(3) gives an empty string where at(3) would be out of range, so a success without JSON
    // still produces a "wearer", an empty one.
    if (fields.at(1) == kZero)
        record.insert(kWearer, changeWearInfoNetDicToSaveDic(QZ_SocketCommandSupport::decodeJson(fields.value(3)).toMap()));
    else if (fields.size() >= 4)
        record = QZ_SocketReply::withAlert(record, fields.at(3));
    return QZ_SocketDecoded::of(record);
}

QVariantMap QZ_SocketWearer::applyUpdateWearData(const QVariantMap &record)
{
    // Present only after status "0", so a refused update leaves the cache as it was.
    if (record.contains(kWearer)) {
        QVariantMap device = record.value(kWearer).toMap();
        overlayRecordBeingAdded(device);
        const QString imei = Key::keyOf(device.value(kImei));
        // An empty device, from a reply without usable JSON, is not stored, yet "modify" is still
        // announced below.
        if (!imei.isEmpty())
            QZ_GlobalData::shareQZData()->updateOneDeviceInfoWithImei(device, imei);
        postDeviceUpdate(QStringLiteral("modify"));
    }
    // The record goes out as decoded. The overlay was made on a local copy and reaches the cache
    // alone.
    return QZ_SocketReply::post(record);
}

QVariantMap QZ_SocketWearer::parseUpdateWearData(const QString &payload)
{
    return decodeThenApply(payload, &decodeUpdateWearData, &applyUpdateWearData);
}

QString QZ_SocketWearer::packageDeleteDevice(const QVariantMap &record)
{
    const QString wearId = Key::keyOf(record.value(QStringLiteral("para")).toMap().value(kWearID));
    // "&" separates the fields of a request, so an id containing one would break up the message.
    if (wearId.isEmpty() || wearId.contains(QLatin1Char('&'))) {
        qWarning() << "NSException:::::packageDeleteDevice:::::no usable wearID";
        return QString();
    }
    // Read once, so the stamp remembered and the stamp sent are the same. Two calls could give
    // different values, and the reply would then find no watch.
    const QString stamp = getCurrentDate();
    pendingUnbinds().remember(stamp, wearId);
    return QStringLiteral("D_WEARER&%1&%2").arg(stamp, wearId);
}

QZ_SocketDecoded QZ_SocketWearer::decodeDeleteDevice(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    // The reply itself does not say which watch was unbound. The echo added on return lets the
    // applier look it up.
    QVariantMap record = QZ_SocketReply::record(fields.at(0), {{kStatus, fields.at(1)}});
    if (fields.at(1) != kZero && fields.size() >= 4)
        record = QZ_SocketReply::withAlert(record, fields.at(3));
    return QZ_SocketReply::withEcho(QZ_SocketDecoded::of(record), payload);
}

QVariantMap QZ_SocketWearer::applyDeleteDevice(const QVariantMap &record)
{
    // The request's stamp names the watch: the reply removes exactly that one.
    const QString named = record.contains(kEcho) ? pendingUnbinds().take(record.value(kEcho).toString()) : QString();
    // Without an echo, or with one that matches no request in flight, the name is empty: nothing
    // is removed and no toast appears, but the reply is still posted.
    if (kDeleteWearerWord.succeeded(record) && !named.isEmpty()) {
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        data->deleteOneDeviceInfo(named);
        // Clears the record being edited if it belongs to the removed watch. Left in place, it
        // would be laid over the next add or update reply with the same imei.
        if (Key::keyOf(data->mNewDeviceInfo().value(kWearID)) == named)
            data->setMNewDeviceInfo({});
        postDeviceUpdate(QStringLiteral("delete"));
        QZ_Notifier::instance().showToast(QZ_Localizable::text("删除成功"));
    }
    return QZ_SocketReply::post(record);
}

QVariantMap QZ_SocketWearer::parseDeleteDevice(const QString &payload)
{
    return decodeThenApply(payload, &decodeDeleteDevice, &applyDeleteDevice);
}

QString QZ_SocketWearer::packageGetBindingValidationCode(const QVariantMap &record)
{
    return imeiRequest(QStringLiteral("G_BINDING_VALIDATION_CODE"), record, "packageGetBindingValidationCode");
}

QZ_SocketDecoded QZ_SocketWearer::decodeGetBindingValidationCode(const QString &payload)
{
    // Only these keys of a successful reply reach para; others are dropped. The final false means
    // that status "W001" shows the server's message like any other refusal.
    const QStringList kept{QStringLiteral("code"), QStringLiteral("createdTime"), QStringLiteral("survival"),
                           QStringLiteral("msg")};
    return decodeValidationCodeReply(payload, kept, false);
}

QVariantMap QZ_SocketWearer::parseGetBindingValidationCode(const QString &payload)
{
    return decodeThenApply(payload, &decodeGetBindingValidationCode, &applyValidationCodeReply);
}

QString QZ_SocketWearer::packageSendWatchCode(const QVariantMap &record)
{
    return imeiRequest(QStringLiteral("G_TRACKER_VALIDATION_CODE"), record, "packageSendWatchCode");
}

QZ_SocketDecoded QZ_SocketWearer::decodeSendWatchCode(const QString &payload)
{
    // The empty list keeps every key of the reply, and true turns "W001" into the offline text.
    return decodeValidationCodeReply(payload, {}, true);
}

QVariantMap QZ_SocketWearer::parseSendWatchCode(const QString &payload)
{
    return decodeThenApply(payload, &decodeSendWatchCode, &applyValidationCodeReply);
}

// Sends the query at once instead of returning text for the table, and hands back the sender's
// result. applyAddWearData calls it for each newly bound watch that has an imei.
bool QZ_SocketWearer::packageQueryTrackInfo(const QString &imei)
{
    return QZ_SocketPackageSender::send(QStringLiteral("Q_TRACKER_INFO&%1&%2")
                                            .arg(getCurrentDate(), QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}})));
}

QZ_SocketDecoded QZ_SocketWearer::decodeQueryTrackInfoData(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    // A refusal, a reply without JSON and one naming no watch change nothing.
    if (fields.size() < 4 || fields.at(1) != kZero)
        return QZ_SocketDecoded::of({});
    const QVariantMap reply = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
    const QString imei = Key::keyOf(reply.value(kImei));
    if (imei.isEmpty())
        return QZ_SocketDecoded::of({});
    // Starts from the imei and adds only what the reply contains, so the update carries no made-up
    // defaults for the rest.
    QVariantMap device{{kImei, imei}};
    if (Key::isNonEmptyText(reply.value(QStringLiteral("productId"))))
        device.insert(QStringLiteral("productId"), reply.value(QStringLiteral("productId")));
    for (const char *key : {"bVer", "fVer", "online", "sVer"})
        if (reply.contains(QLatin1String(key)))
            device.insert(QLatin1String(key), reply.value(QLatin1String(key)));
    QVariantMap record{{QStringLiteral("device"), device}};
    // Kept only when it has an "fns" list, so a status without one does not reach the family
    // numbers in the cache.
    const QVariantMap fnStatus = reply.value(QStringLiteral("fnStatus")).toMap();
    if (fnStatus.contains(QStringLiteral("fns")))
        record.insert(QStringLiteral("fnStatus"), fnStatus);
    return QZ_SocketDecoded::of(record);
}

// Returns true only if the reply named a watch and was applied. The empty record that the decoder
// gives for a refusal ends at the first test.
bool QZ_SocketWearer::applyQueryTrackInfoData(const QVariantMap &record)
{
    const QVariantMap device = record.value(QStringLiteral("device")).toMap();
    if (device.isEmpty())
        return false;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariantMap fnStatus = record.value(QStringLiteral("fnStatus")).toMap();
    // The family numbers go to the imei inside fnStatus, while the device update below uses the
    // imei of the reply itself.
    if (!fnStatus.isEmpty())
        data->addOneDeviceFamilyNumWithImei(fnStatus.value(QStringLiteral("fns")).toList(), fnStatus.value(kImei));
    data->updateOneDeviceInfoWithImei(device, device.value(kImei).toString());
    postDeviceUpdate(QStringLiteral("shortcut"));
    return true;
}

bool QZ_SocketWearer::parseQueryTrackInfoData(const QString &payload)
{
    return decodeThenApply(payload, &decodeQueryTrackInfoData, &applyQueryTrackInfoData);
}

QZ_SocketDecoded QZ_SocketWearer::decodePushTrackerChangeSim(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no SIM"));
    // An empty second field is not an error: it gives an empty record, on which the applier does
    // nothing.
    return QZ_SocketDecoded::of(fields.at(1).isEmpty() ? QVariantMap() : QVariantMap{{QStringLiteral("sim"), fields.at(1)}});
}

// The SIM value itself is not stored. Its presence only causes the whole wearer list to be fetched
// again, and with no watch in the cache there is nothing to refresh.
void QZ_SocketWearer::applyPushTrackerChangeSim(const QVariantMap &record)
{
    if (record.contains(QStringLiteral("sim")) && !QZ_GlobalData::shareQZData()->getTotalDeviceArray().isEmpty())
        QZ_SocketPackageSender::send(packageQWearerData());
}

void QZ_SocketWearer::parsePushTrackerChangeSim(const QString &payload)
{
    decodeThenApply(payload, &decodePushTrackerChangeSim, &applyPushTrackerChangeSim);
}

QZ_SocketDecoded QZ_SocketWearer::decodeTrackerChangeMemeberPush(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no membership record"));
    // Field 2 empty or not JSON: the push is posted with an empty para.
    const QVariantMap para = QZ_SocketCommandSupport::decodeJson(fields.at(1)).toMap();
    return QZ_SocketDecoded::of(QZ_SocketReply::record(kMembersChangedPushWord, para));
}

// Action 1 removes the watch from the cache and action 2 makes the user its admin. Any other
// action, or a push without an imei, changes no device but is still posted, with its description
// as an alert if it has one.
QVariantMap QZ_SocketWearer::applyTrackerChangeMemeberPush(const QVariantMap &record)
{
    const QVariantMap para = record.value(kPara).toMap();
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString imei = Key::keyOf(para.value(kImei));
    const qint64 action = Key::int64Of(para.value(QStringLiteral("action")));
    QString wearName;
    bool named = false;
    if (action == 1 && !imei.isEmpty()) {
        const QVariantMap device = data->getOneDeviceInfoByImei(imei);
        // Deletion goes by wearer id, so a watch that is unknown or has none is left alone and
        // "named" stays false.
        if (!Key::keyOf(device.value(kWearID)).isEmpty()) {
            // Read before the deletion, because the name is still needed for the message below.
            wearName = device.value(QStringLiteral("wearName")).toString();
            named = true;
            data->deleteOneDeviceInfo(device.value(kWearID));
            postDeviceUpdate(QStringLiteral("delete"));
        }
    } else if (action == 2 && !imei.isEmpty()) {
        // The list is edited as a local copy and saved back as a whole.
        QVariantList devices = data->getTotalDeviceArray();
        for (QVariant &entry : devices) {
            QVariantMap device = entry.toMap();
            if (Key::keyOf(device.value(kImei)) != imei)
                continue;
            device.insert(QStringLiteral("isAdmin"), true);
            wearName = device.value(QStringLiteral("wearName")).toString();
            named = true;
            // toMap returned a copy, so the changed device has to be written back into the list
            // entry.
            entry = device;
            break;
        }
        data->saveNewDeviceArray(devices);
    }
    QString desc = para.value(QStringLiteral("desc")).toString();
    // The server's text may say "null" where the watch's name belongs. With the name Tom, "Watch
    // null was removed" has it at position 6, and those 4 characters become "Tom" in quotes. Only
    // the first occurrence is replaced, and only if a cached watch was found.
    const qsizetype at = desc.indexOf(QLatin1String("null"));
    if (at >= 0 && named)
        desc.replace(at, 4, QLatin1Char('"') + wearName + QLatin1Char('"'));
    // Without a description the push is posted without an alert.
    return QZ_SocketReply::post(desc.isEmpty() ? record : QZ_SocketReply::withAlert(record, desc));
}

QVariantMap QZ_SocketWearer::parseTrackerChangeMemeberPush(const QString &payload)
{
    return decodeThenApply(payload, &decodeTrackerChangeMemeberPush, &applyTrackerChangeMemeberPush);
}
