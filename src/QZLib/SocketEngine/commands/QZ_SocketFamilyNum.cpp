/*
 * Builds the requests for a watch's family numbers, white-list switch and contacts, and handles
 * their replies and pushes. A payload is a row of fields joined by "&", with the command word
 * first and the data as JSON. Incoming text passes two steps: a decoder turns it into a record
 * without touching the cache itself, then an applier writes what it can to QZ_GlobalData and posts
 * the record. registerCommands gives these pairs to the table, and the parse functions run the
 * same pairs directly. An applier that posts does its cache writes first, so that order should be
 * kept.
 */
#include "QZ_SocketFamilyNum.h"

#include "QZ_GlobalData.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_WearerKey.h"

using namespace QZ_SocketKeys;

namespace {
const QString kFns = QStringLiteral("fns");
const QString kMobile = QStringLiteral("mobile");
const QString kIndex = QStringLiteral("index");
const QString kNo = QStringLiteral("no");
const QString kInsertSlot = QStringLiteral("insertSlot");
const QString kWhiteList = QStringLiteral("whiteList");

// Brings a slot number to one text form, whether it arrives as a number or a text: "3" and " 3 "
// both give "3", and a text without leading digits gives "0".
QString slotText(const QVariant &value)
{
    return QString::number(QZ_SocketCommandSupport::integerValue(value));
}

// The white-list switch of a watch, for the settings cache.
QVariantMap whiteListSwitch(const QString &imei, const QVariant &on)
{
    // boolValue folds the forms the switch arrives in, so 1, "1" and "Y" are all cached as true.
    return {{kImei, imei}, {QStringLiteral("on"), QZ_SocketCommandSupport::boolValue(on)}};
}
} // namespace

// A query reply and its push share one decoder and one applier in both the old and the extended
// form, because the decoder tells them apart by the first field. Only the two old requests have
// packers here; the other requests of this class go straight to QZ_SocketPackageSender. The
// extended set reply is paired with post itself, so it changes no cached numbers.
void QZ_SocketFamilyNum::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerPacker(kSetFamilyId, &packageSetFamilyPhone);
    table.registerPacker(kQueryFamilyId, &packageQueryFamilyPhone);
    table.registerCommand(kQueryFamilyWord, &decodeQueryFamilyPhone, &applyQueryFamilyPhone);
    table.registerCommand(kFamilyPushWord, &decodeQueryFamilyPhone, &applyQueryFamilyPhone);
    table.registerCommand(kSetFamilyWord, &decodeSetFamilyPhone, &applySetFamilyPhone);
    table.registerCommand(kQueryFamilyExWord, &decodeNewQueryFamilyPhone, &applyNewQueryFamilyPhone);
    table.registerCommand(kFamilyExPushWord, &decodeNewQueryFamilyPhone, &applyNewQueryFamilyPhone);
    table.registerCommand(kSetFamilyExWord, &decodeNewSetFamilyPhone, &QZ_SocketReply::post);
    table.registerCommand(kWhiteListWord, &decodeSetFnsSwh, &applyWhiteList);
    table.registerCommand(kWhiteListPushWord, &decodePushFnsSwh, &applyWhiteList);
    table.registerCommand(kContactsWord, &decodeQueryContactList, &applyContacts);
    // The decoded save reply carries no contact list, so applyContacts has nothing to store for it
    // and only posts the outcome.
    table.registerCommand(kSaveContactsWord, &decodeSetContactList, &applyContacts);
    table.registerCommand(kContactsPushWord, &decodePushContactList, &applyContacts);
    table.registerCommand(kCombinedContactsWord, &decodeQueryCombineContactList, &applyContacts);
}

// ---- old family numbers ----

QString QZ_SocketFamilyNum::packageQueryFamilyPhone(const QVariantMap &record)
{
    // Only the imei is taken from the record's para; other keys there are not sent. The payload is
    // returned as text, not sent from here.
    const QVariant imei = record.value(kPara).toMap().value(kImei);
    return QStringLiteral("Q_FN&") + getCurrentDate() + QLatin1Char('&')
           + QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}});
}

QString QZ_SocketFamilyNum::packageSetFamilyPhone(const QVariantMap &record)
{
    // Rebuilds each entry with just its slot number and mobile, so display keys in the caller's
    // list do not reach the server.
    const QVariantMap para = record.value(kPara).toMap();
    QVariantList fns;
    for (const QVariant &item : para.value(kFns).toList()) {
        const QVariantMap entry = item.toMap();
        const QString mobile = entry.value(kMobile).toString();
        // The index wins when an entry has both keys: index 4 with no 2 is sent as "4". This
        // matters for lists from decodeQueryFamilyPhone, where a filled slot carries only the
        // index.
        fns.append(QVariantMap{{kNo, slotText(entry.contains(kIndex) ? entry.value(kIndex) : entry.value(kNo))},
                               {kMobile, mobile}});
    }
    return QStringLiteral("S_FN&") + getCurrentDate() + QLatin1Char('&')
           + QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, para.value(kImei)}, {kFns, fns}});
}

bool QZ_SocketFamilyNum::socketCallSetFamilyPhoneWithImeiWithNewIndex(const QVariantList &fns, const QString &imei,
                                                                      int newIndex)
{
    // Unlike packageSetFamilyPhone, this form prefers no over index, keeps the value's type and
    // leaves out keys the entry lacks. An entry with neither key still goes out as an empty
    // object, so the list keeps its length and positions.
    QVariantList entries;
    for (const QVariant &item : fns) {
        const QVariantMap entry = item.toMap();
        QVariantMap sent;
        if (entry.contains(kNo) || entry.contains(kIndex))
            sent.insert(kNo, entry.contains(kNo) ? entry.value(kNo) : entry.value(kIndex));
        if (entry.contains(kMobile))
            sent.insert(kMobile, entry.value(kMobile));
        entries.append(sent);
    }
    // The echo takes the place of the date and is how the reply is matched to its slot later. With
    // index 2 and imei 123456789012345 the payload starts "S_FN&8040_2_123456789012345&";
    // decodeInsertFamilyNum takes the same three parts out again, so both must change together.
    return QZ_SocketPackageSender::send(
        QStringLiteral("S_FN&%1_%2_%3&").arg(kInsertFamilyEcho).arg(newIndex).arg(imei)
        + QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}, {kFns, entries}}));
}




// ---- extended family numbers ----

bool QZ_SocketFamilyNum::sendExtended(const QString &word, const QVariantMap &record)
{
    // An empty record adds neither JSON nor a trailing "&", so the payload is just the word and
    // the date.
    QString payload = word + QLatin1Char('&') + getCurrentDate();
    if (!record.isEmpty())
        payload += QLatin1Char('&') + QZ_SocketCommandSupport::encodeJson(record);
    return QZ_SocketPackageSender::send(payload);
}

bool QZ_SocketFamilyNum::packageNewQueryFamilyPhone(const QVariantMap &record)
{
    // The record is sent as it is, with no renaming or filtering of keys as in the old form.
    return sendExtended(QStringLiteral("Q_FN_EX"), record);
}

bool QZ_SocketFamilyNum::packageNewSetFamilyPhone(const QVariantMap &record)
{
    return sendExtended(QStringLiteral("S_FN_EX"), record);
}



// ---- white-list switch ----

bool QZ_SocketFamilyNum::packageSetFnsSwhWithFlag(const QString &imei, bool on)
{
    // The imei travels here as a plain field in front of the JSON. An empty one or one with "&"
    // would shift the fields after it, so nothing is sent and the result is false.
    if (imei.isEmpty() || imei.contains(QLatin1Char('&')))
        return false;
    // The imei goes out twice, as a field and inside the JSON, and the switch is sent as the
    // number 1 or 0 rather than a JSON bool.
    return QZ_SocketPackageSender::send(QStringLiteral("E_WL&") + imei + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}, {QStringLiteral("on"), on ? 1 : 0}}));
}



// ---- contacts ----

bool QZ_SocketFamilyNum::sendContactQuery(const QString &word, const QString &imei)
{
    // Without an imei there is no date and no JSON, and an id stands in the second field:
    // packageQueryContactList with an empty text sends "MG_CTTS&8108".
    if (imei.isEmpty())
        return QZ_SocketPackageSender::send(word + QLatin1Char('&') + QString::number(kContactsId));
    return QZ_SocketPackageSender::send(word + QLatin1Char('&') + getCurrentDate() + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(QVariantMap{{kImei, imei}}));
}

bool QZ_SocketFamilyNum::packageQueryContactList(const QString &imei)
{
    return sendContactQuery(QStringLiteral("MG_CTTS"), imei);
}

bool QZ_SocketFamilyNum::packageQueryCombineContactList(const QString &imei)
{
    return sendContactQuery(QStringLiteral("MG_ALL_CTTS"), imei);
}

bool QZ_SocketFamilyNum::packageSetContactList(const QVariantMap &record)
{
    // An empty record would go out as "{}", so it is refused with false before anything is sent.
    if (record.isEmpty())
        return false;
    return QZ_SocketPackageSender::send(QStringLiteral("MS_CTTS&") + getCurrentDate() + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(record));
}

// ---- decoders ----

QZ_SocketDecoded QZ_SocketFamilyNum::decodeQueryFamilyPhone(const QString &payload)
{
    // A push is the word followed by its JSON, while a reply has the status in field 1 and the
    // JSON in field 3. The word must be known before splitting, because it sets the number of
    // fields and where the JSON is read. A push has no status and counts as OK.
    const bool push = payload.section(QLatin1Char('&'), 0, 0) == kFamilyPushWord;
    const QStringList fields = splitPayload(payload, push ? 2 : 4);
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    const QString status = push ? kStatusOk : fields.at(1);
    if (status.isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, status}};
    // A refusal is still a decoded record, so its status and message reach subscribers. It has no
    // number list, which keeps applyQueryFamilyPhone from touching the cache.
    if (status != kStatusOk)
        return QZ_SocketDecoded::of(QZ_SocketReply::withFailureMessage(QZ_SocketReply::record(fields.at(0), para), fields));
    const QString json = push ? fields.at(1) : fields.value(3);
    // The JSON is a list of watches, of which only the first is read. Missing or undecodable JSON
    // gives an empty watch, which leads to eight blank slots and no imei.
    const QVariantMap watch = json.isEmpty() ? QVariantMap()
                                             : QZ_SocketCommandSupport::decodeJson(json).toList().value(0).toMap();
    QVariantList slotList;
    // Starts with eight blank slots numbered "1" to "8", so a slot the server leaves out still has
    // its place in the list.
    for (int n = 1; n <= kOldSlotCount; ++n)
        slotList.append(QVariantMap{{kMobile, QString()}, {kNo, QString::number(n)}, {kIndex, QString::number(n)}});
    for (const QVariant &item : watch.value(kFns).toList()) {
        const QVariantMap entry = item.toMap();
        QVariantMap slot;
        // Stays at -1 when the entry has no number, which sends it to the append below.
        qint64 number = -1;
        if (entry.contains(kNo)) {
            number = QZ_SocketCommandSupport::integerValue(entry.value(kNo));
            slot.insert(kIndex, QString::number(number));
        }
        if (entry.contains(kMobile))
            slot.insert(kMobile, entry.value(kMobile));
        // Slot numbers count from 1 and list positions from 0: number 3 replaces slotList[2], and
        // a second entry with 3 replaces it again, so the last one wins. Number 0, a missing
        // number, or 9 while the list is still eight long is appended instead of dropped.
        if (number >= 1 && number <= slotList.size())
            slotList[number - 1] = slot;
        else
            slotList.append(slot);
    }
    para.insert(kFns, slotList);
    // The imei is copied only when the server named it; without it the list is posted but not
    // cached.
    if (watch.contains(kImei))
        para.insert(kImei, watch.value(kImei));
    return QZ_SocketDecoded::of(QZ_SocketReply::record(fields.at(0), para));
}

QZ_SocketDecoded QZ_SocketFamilyNum::decodeSetFamilyPhone(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 5);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.at(1) != kStatusOk)
        return QZ_SocketDecoded::of(QZ_SocketReply::withFailureMessage(QZ_SocketReply::record(fields.at(0), para), fields));
    // The fifth field is an optional text for a successful save, passed on only when it is not
    // empty.
    if (fields.size() >= 5 && !fields.at(4).isEmpty())
        para.insert(QStringLiteral("successMsg"), fields.at(4));
    QVariantMap record = QZ_SocketReply::record(fields.at(0), para);
    // An underscore in the third field is only a quick hint that the insert form was used;
    // decodeInsertFamilyNum makes the full check. Its result is merged at the top level of the
    // record, beside para, where applySetFamilyPhone looks for it.
    if (fields.size() >= 3 && fields.at(2).contains(QLatin1Char('_')))
        record.insert(decodeInsertFamilyNum(payload).record);
    return QZ_SocketDecoded::of(record);
}

QZ_SocketDecoded QZ_SocketFamilyNum::decodeInsertFamilyNum(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    // The echo "8040_<slot>_<imei>" of the insert form.
    const QStringList echo = fields.value(2).split(QLatin1Char('_'));
    // All three parts are needed: the fixed number, the slot and a non-empty imei.
    // "8040_2_123456789012345" gives index 2 for that watch, still counted from 0, while an echo
    // with another number is refused.
    if (echo.size() < 3 || echo.at(0) != QString::number(kInsertFamilyEcho) || echo.at(2).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no insert echo"));
    return QZ_SocketDecoded::of({{kInsertSlot, QVariantMap{{kIndex, echo.at(1).toInt()}, {kImei, echo.at(2)}}}});
}

QZ_SocketDecoded QZ_SocketFamilyNum::decodeNewQueryFamilyPhone(const QString &payload)
{
    const bool push = payload.section(QLatin1Char('&'), 0, 0) == kFamilyExPushWord;
    const QStringList fields = splitPayload(payload, push ? 2 : 4);
    if (fields.at(0).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no word"));
    // Push and reply both get the query's word and id, so a subscriber to the query word receives
    // the same kind of record from either.
    QVariantMap record{{kCmd, kQueryFamilyExWord.toString()}, {kId, kQueryFamilyExId}};
    QVariantMap para;
    QString json;
    if (push) {
        para.insert(kStatus, kStatusOk);
        json = fields.value(1);
    } else if (fields.size() >= 2) {
        para.insert(kStatus, fields.at(1));
        if (fields.at(1) == kStatusOk)
            json = fields.value(3);
        else
            record = QZ_SocketReply::withFailureMessage(record, fields);
    }
    // Here the whole list of watches is kept, not just the first as in the old form. When it is
    // empty the key is left out, and applyNewQueryFamilyPhone then has no watch to update.
    const QVariantList watches = QZ_SocketCommandSupport::decodeJson(json).toList();
    if (!watches.isEmpty())
        para.insert(kFns, watches);
    // This merge must come before para is put into the record below, because that insert replaces
    // the record's own para and the message in it would be lost.
    para.insert(record.value(kPara).toMap()); // the failure message
    // The status (a refusal included) always reaches the screens.
    if (!para.isEmpty())
        record.insert(kPara, para);
    return QZ_SocketDecoded::of(record);
}

QZ_SocketDecoded QZ_SocketFamilyNum::decodeNewSetFamilyPhone(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 5);
    if (fields.at(0).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no word"));
    QVariantMap para;
    // A payload with only the word still gives a record, just without a status; the old set
    // decoder treats that as a failure.
    if (fields.size() >= 2) {
        para.insert(kStatus, fields.at(1));
        if (fields.at(1) == kStatusOk && fields.size() >= 5 && !fields.at(4).isEmpty())
            para.insert(QStringLiteral("successMsg"), fields.at(4));
    }
    const QVariantMap record = QZ_SocketReply::record(kSetFamilyExWord, kSetFamilyExId, para);
    return QZ_SocketDecoded::of(QZ_SocketReply::withFailureMessage(record, fields));
}

QZ_SocketDecoded QZ_SocketFamilyNum::decodeSetFnsSwh(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 5);
    if (fields.at(0).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no word"));
    QVariantMap para;
    QVariantMap whiteList;
    if (fields.size() >= 2) {
        para.insert(kStatus, fields.at(1));
        if (fields.at(1) == kStatusOk && fields.size() >= 4) {
            const QVariantMap answer = QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap();
            const QString imei = fields.at(2);
            // The switch is cached only when the status is OK, the JSON decodes to a non-empty
            // record and the watch is named. In other cases whiteList stays empty, and
            // applyWhiteList posts without changing the settings.
            if (!answer.isEmpty() && !imei.isEmpty()) {
                para.insert(answer);
                // Inserted after the answer, so the imei from the plain field replaces one inside
                // the JSON.
                para.insert(kImei, imei);
                if (fields.size() >= 5 && !fields.at(4).isEmpty())
                    para.insert(QStringLiteral("successMsg"), fields.at(4));
                whiteList = whiteListSwitch(imei, answer.value(QStringLiteral("on")));
            }
        }
    }
    QVariantMap record = QZ_SocketReply::record(kWhiteListWord, kWhiteListId, para);
    record = QZ_SocketReply::withFailureMessage(record, fields);
    // The switch to cache stands beside para, not in it, which is where applyWhiteList reads it.
    if (!whiteList.isEmpty())
        record.insert(kWhiteList, whiteList);
    return QZ_SocketDecoded::of(record);
}

QZ_SocketDecoded QZ_SocketFamilyNum::decodePushFnsSwh(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    if (fields.at(0).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no word"));
    const QVariantMap pushed = QZ_SocketCommandSupport::decodeJson(fields.value(1)).toMap();
    QVariantMap record = QZ_SocketReply::record(kWhiteListPushWord, kWhiteListId, pushed);
    // A push names its watch only inside the JSON. When no key comes out of it there is nothing to
    // cache, but the pushed record is still handed on.
    const QString imei = QZ_WearerKey::keyOf(pushed.value(kImei));
    if (!imei.isEmpty())
        record.insert(kWhiteList, whiteListSwitch(imei, pushed.value(QStringLiteral("on"))));
    return QZ_SocketDecoded::of(record);
}

QZ_SocketDecoded QZ_SocketFamilyNum::decodeContactReply(const QString &payload, int id)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para;
    // The list is set only for an OK reply with a fourth field. JSON that does not decode gives an
    // empty list, so the key can be present with no contacts in it.
    if (fields.at(1) == kStatusOk && fields.size() >= 4)
        para.insert(kContent, QZ_SocketCommandSupport::decodeJson(fields.at(3)).toList());
    const QVariantMap record{{kCmd, fields.at(0)}, {kId, id}, {kStatus, fields.at(1)}, {kPara, para}};
    return QZ_SocketDecoded::of(QZ_SocketReply::withFailureMessage(record, fields));
}

QZ_SocketDecoded QZ_SocketFamilyNum::decodeQueryContactList(const QString &payload)
{
    return decodeContactReply(payload, kContactsId);
}

QZ_SocketDecoded QZ_SocketFamilyNum::decodeQueryCombineContactList(const QString &payload)
{
    return decodeContactReply(payload, kCombinedContactsId);
}

QZ_SocketDecoded QZ_SocketFamilyNum::decodeSetContactList(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    // No para is built from the reply, so subscribers learn the status of the save but get no
    // contacts with it.
    const QVariantMap record{{kCmd, fields.at(0)}, {kId, kSaveContactsId}, {kStatus, fields.at(1)}};
    return QZ_SocketDecoded::of(QZ_SocketReply::withFailureMessage(record, fields));
}

QZ_SocketDecoded QZ_SocketFamilyNum::decodePushContactList(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    if (fields.at(0).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no word"));
    // The push keeps its own word but takes the id of the contact query. It has no status of its
    // own, so OK is filled in once a data field is present.
    QVariantMap record{{kCmd, kContactsPushWord.toString()}, {kId, kContactsId}};
    if (fields.size() >= 2) {
        record.insert(kStatus, kStatusOk);
        record.insert(kPara, QVariantMap{{kContent, QZ_SocketCommandSupport::decodeJson(fields.at(1)).toList()}});
    }
    return QZ_SocketDecoded::of(record);
}

// ---- appliers and parsers ----

QVariantMap QZ_SocketFamilyNum::applyQueryFamilyPhone(const QVariantMap &record)
{
    const QVariantMap para = record.value(kPara).toMap();
    // Both keys are required: a refusal has no list and an unnamed watch has no imei, and either
    // way the cached numbers stay as they were.
    if (para.contains(kImei) && para.contains(kFns))
        QZ_GlobalData::shareQZData()->addOneDeviceFamilyNumWithImei(para.value(kFns).toList(), para.value(kImei));
    return QZ_SocketReply::post(record);
}

QVariantMap QZ_SocketFamilyNum::applySetFamilyPhone(const QVariantMap &record)
{
    // Only replies to the insert form carry this key, so an ordinary save reply changes no cached
    // numbers here and is just posted.
    if (record.contains(kInsertSlot))
        applyInsertFamilyNum(record);
    return QZ_SocketReply::post(record);
}

void QZ_SocketFamilyNum::applyInsertFamilyNum(const QVariantMap &record)
{
    const QVariantMap slot = record.value(kInsertSlot).toMap();
    const int index = slot.value(kIndex).toInt();
    const QString imei = slot.value(kImei).toString();
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QVariantMap added = data->mNewDeviceInfo();
    const QString userMobile = added.value(QStringLiteral("userMobile")).toString();
    // The number to insert comes from the record of the newly added watch, not from the reply. The
    // echo must name that same watch and a user mobile must be known; otherwise another watch's
    // list could receive the number.
    if (imei.isEmpty() || QZ_WearerKey::keyOf(added.value(kImei)) != imei || userMobile.isEmpty())
        return;
    QVariantList list = data->queryOneDeviceFamilyNumWithImei(imei).toList();
    // With no cached list there is nothing to extend, and no list holding only this number is
    // created.
    if (list.isEmpty())
        return;
    // The echoed index is a position from 0, but the stored index is a text from 1: index 2
    // overwrites list[2] with "3". An index outside the list appends, so index 8 on a list of
    // eight adds an entry with "9".
    if (index >= 0 && index < list.size())
        list[index] = QVariantMap{{kMobile, userMobile}, {kIndex, QString::number(index + 1)}};
    else
        list.append(QVariantMap{{kMobile, userMobile}, {kIndex, QString::number(list.size() + 1)}});
    // The list edited above is a local copy, so the change reaches the cache only through this
    // call.
    data->addOneDeviceFamilyNumWithImei(list, imei);
}

QVariantMap QZ_SocketFamilyNum::applyNewQueryFamilyPhone(const QVariantMap &record)
{
    // A watch named with an empty list has no numbers left: its cache empties, so that numbers
    // removed elsewhere do not come back with the next whole-list save.
    for (const QVariant &item : record.value(kPara).toMap().value(kFns).toList()) {
        const QVariantMap watch = item.toMap();
        // An entry whose imei gives no key cannot be assigned to a watch and is skipped; the rest
        // are still stored.
        if (!QZ_WearerKey::keyOf(watch.value(kImei)).isEmpty())
            QZ_GlobalData::shareQZData()->addOneDeviceFamilyNumWithImei(watch.value(kFns).toList(), watch.value(kImei));
    }
    return QZ_SocketReply::postKeys(record, {kCmd, kId, kPara});
}

bool QZ_SocketFamilyNum::applyWhiteList(const QVariantMap &record)
{
    const QVariantMap whiteList = record.value(kWhiteList).toMap();
    if (!whiteList.isEmpty()) {
        // The white-list switch is kept as an ordinary device setting under its own key, sent as a
        // list of one setting.
        const QVariantMap setting{{QStringLiteral("key"), QStringLiteral("enable_fn_wl")},
                                  {QStringLiteral("value"), whiteList.value(QStringLiteral("on"))}};
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(whiteList.value(kImei).toString(), {setting});
    }
    QZ_SocketReply::post(record);
    // The result is true even when there was no switch to cache, so it does not tell a caller that
    // the setting changed.
    return true;
}

QVariantMap QZ_SocketFamilyNum::applyContacts(const QVariantMap &record)
{
    for (const QVariant &item : record.value(kPara).toMap().value(kContent).toList()) {
        const QVariantMap contact = item.toMap();
        // Contacts are saved one by one under their imei, and those with a missing, null or
        // numeric imei are skipped. The loop only saves, so a contact absent from the list is not
        // removed here.
        if (QZ_SocketCommandSupport::isNonEmptyText(contact.value(kImei)))
            QZ_GlobalData::shareQZData()->saveOneDeviceContactInfoWithImei(contact, contact.value(kImei));
    }
    // The status is listed separately because contact records keep it beside para; in the extended
    // family record it is inside para and needs no key of its own.
    return QZ_SocketReply::postKeys(record, {kCmd, kId, kStatus, kPara});
}

QVariantMap QZ_SocketFamilyNum::parseQueryFamilyPhone(const QString &payload)
{
    // Takes a reply or a push, since the decoder tells them apart by the word.
    return decodeThenApply(payload, &decodeQueryFamilyPhone, &applyQueryFamilyPhone);
}

QVariantMap QZ_SocketFamilyNum::parseSetFamilyPhone(const QString &payload)
{
    return decodeThenApply(payload, &decodeSetFamilyPhone, &applySetFamilyPhone);
}

void QZ_SocketFamilyNum::parseInsertFamilyNum(const QString &payload)
{
    // Handles just the slot of an insert echo and posts nothing. This pair is not in the command
    // table; in the normal path the slot is applied as part of applySetFamilyPhone.
    decodeThenApply(payload, &decodeInsertFamilyNum, &applyInsertFamilyNum);
}

QVariantMap QZ_SocketFamilyNum::parseNewQueryFamilyPhone(const QString &payload)
{
    return decodeThenApply(payload, &decodeNewQueryFamilyPhone, &applyNewQueryFamilyPhone);
}

QVariantMap QZ_SocketFamilyNum::parseNewSetFamilyPhone(const QString &payload)
{
    return decodeThenApply(payload, &decodeNewSetFamilyPhone, &QZ_SocketReply::post);
}

bool QZ_SocketFamilyNum::parseSetFnsSwh(const QString &payload)
{
    // A decoded refusal also goes through applyWhiteList and gives its true, so the status has to
    // be read from the posted record.
    return decodeThenApply(payload, &decodeSetFnsSwh, &applyWhiteList);
}

bool QZ_SocketFamilyNum::parsePushFnsSwh(const QString &payload)
{
    return decodeThenApply(payload, &decodePushFnsSwh, &applyWhiteList);
}

QVariantMap QZ_SocketFamilyNum::parseQueryContactList(const QString &payload)
{
    return decodeThenApply(payload, &decodeQueryContactList, &applyContacts);
}

QVariantMap QZ_SocketFamilyNum::parseQueryCombineContactList(const QString &payload)
{
    return decodeThenApply(payload, &decodeQueryCombineContactList, &applyContacts);
}

QVariantMap QZ_SocketFamilyNum::parseSetContactList(const QString &payload)
{
    // Shares the applier with the contact queries, but stores nothing because the save reply
    // brings no contacts.
    return decodeThenApply(payload, &decodeSetContactList, &applyContacts);
}

QVariantMap QZ_SocketFamilyNum::parsePushContactList(const QString &payload)
{
    return decodeThenApply(payload, &decodePushContactList, &applyContacts);
}
