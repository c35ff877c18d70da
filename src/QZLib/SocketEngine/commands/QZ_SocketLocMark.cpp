/*
 * Builds and sends the "&"-separated requests for location marks and home-school data, and turns
 * their replies into records that are posted to the screens. Apart from delete-mark requests,
 * senders put a "<stamp>_<id>" token in the second field, and the decoders of query, create and
 * update mark replies read the id back from its echo. Decoders work on the payload alone and leave
 * shared state untouched. The query applier is the step that may replace cached saved places; it
 * is guided by a hash of queries in flight, which sendQuery fills, the applier empties entry by
 * entry and forgetPendingQueries clears.
 */
#include "QZ_SocketLocMark.h"

#include "QZ_GlobalData.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketReply.h"
#include "QZ_WearerKey.h"

#include <QHash>

#include <limits>

using namespace QZ_SocketKeys;

namespace {
const QString kLocationType = QStringLiteral("locationType");
const QString kLocationMarks = QStringLiteral("locationMarks");
const QString kSavedPlaces = QStringLiteral("savedPlaces");
constexpr int kMaxPendingQueries = 64;

// A mark query in flight, by its echo token. Only the reply to a saved-place query may replace a
// wearer's saved places; its wearer is kept for a reply that lists none, which names no wearer.
struct PendingQuery {
    // False is also what an unknown echo gets, since the applier then uses a default-constructed
    // entry.
    bool savedPlaces = false;
    // Normalised with keyOf, the same form decodeQueryLocMark gives the wearer of each mark, so
    // either can serve as the cache key.
    QString wearer;
};

// The one hash shared by sendQuery, the applier and forgetPendingQueries. It is built on first use
// and has no lock of its own, so those three must not run at the same time.
QHash<QString, PendingQuery> &pendingQueries()
{
    static QHash<QString, PendingQuery> pending;
    return pending;
}

// Keeps the hash at 64 entries or fewer: with 63 waiting the new one makes 64, and with 64 waiting
// all are dropped first and the new one stands alone. A token already present has its entry
// replaced.
void rememberQuery(const QString &token, const PendingQuery &query)
{
    QHash<QString, PendingQuery> &pending = pendingQueries();
    if (pending.size() >= kMaxPendingQueries)
        pending.clear(); // replies that never came; a stale entry only costs a cache refresh
    pending.insert(token, query);
}

// Reads the request id out of the echoed token in the third field: "<stamp>_8031" splits into two
// pieces and gives 8031. A reply without that field, or whose token has no "_", gets the fallback.
int echoedId(const QStringList &fields, int fallback)
{
    if (fields.size() < 3)
        return fallback;
    const QStringList pieces = fields.at(2).split(QLatin1Char('_'));
    if (pieces.size() < 2)
        return fallback;
    const qint64 id = QZ_SocketCommandSupport::integerValue(pieces.at(1));
    // The range is checked on the 64-bit value before narrowing, so an id too large for int
    // becomes the fallback and not some other id.
    return id >= std::numeric_limits<int>::min() && id <= std::numeric_limits<int>::max() ? int(id) : fallback;
}

// A mark without a locationType counts as a saved place, just like one of type 0; home, school and
// go-home marks must therefore carry their type to stay out of the cached list.
bool isSavedPlace(const QVariantMap &mark)
{
    return !mark.contains(kLocationType) || QZ_SocketCommandSupport::integerValue(mark.value(kLocationType)) == 0;
}
} // namespace

// Pairs each reply word with a decoder and an applier. The mark query alone has an applier of its
// own, because its reply may change the cache; the others just post their record. The seven
// home-school words share one decoder, which takes the word from the payload itself.
void QZ_SocketLocMark::registerCommands(QZ_SocketCommandTable &table)
{
    table.registerCommand(kQueryWord, &decodeQueryLocMark, &applyQueryLocMark);
    table.registerCommand(kDeleteWord, &decodeDeleteLocMark, &QZ_SocketReply::post);
    table.registerCommand(kUpdateWord, &decodeUpdateLocMark, &QZ_SocketReply::post);
    table.registerCommand(kCreateWord, &decodeCreateLocMark, &QZ_SocketReply::post);
    for (const QZ_ReplyWord word : {kCreateLocationInfoWord, kUpdateLocationInfoWord, kCreateLocationTimesWord, kUpdateLocationTimesWord,
                                    kQueryLocationDataWord, kDeleteLocationInfoWord, kDeleteLocationTimesWord})
        table.registerCommand(word, &decodeHomeSchoolReply, &QZ_SocketReply::post);
    table.registerCommand(kCreatePushMessageWord, &decodeCreatePushMessage, &QZ_SocketReply::post);
    table.registerCommand(kHomeSchoolPushWord, &decodeHomeSchoolPush, &QZ_SocketReply::post);
}

// The id must stay the second "_" piece, since echoedId looks for it there.
QString QZ_SocketLocMark::token(int id)
{
    return getCurrentDate() + QLatin1Char('_') + QString::number(id);
}

// An invalid body leaves out the third field, so the line ends after the token; queryLacationData
// uses this for an empty request. An empty list is still a valid QVariant and is encoded and sent.
bool QZ_SocketLocMark::sendWithToken(const QString &word, int id, const QVariant &body)
{
    QString payload = word + QLatin1Char('&') + token(id);
    if (body.isValid())
        payload += QLatin1Char('&') + QZ_SocketCommandSupport::encodeJson(body);
    return QZ_SocketPackageSender::send(payload);
}

// Builds the token itself instead of calling sendWithToken, because the very string that was sent
// must become the key in the pending hash. A second call to token() could carry a later stamp and
// the echo would then match nothing.
bool QZ_SocketLocMark::sendQuery(const QVariantMap &query, int id)
{
    const QString echo = token(id);
    const QVariantList types = query.value(QStringLiteral("locationTypes")).toList();
    // When a list of types is given, its first element decides whether this is a saved-place
    // query; the single locationType is read when the list is missing or empty.
    const QVariant type = types.isEmpty() ? query.value(kLocationType) : types.first();
    const bool savedPlaces = QZ_SocketCommandSupport::integerValue(type) == 0;
    if (!QZ_SocketPackageSender::send(QStringLiteral("Q_LOC_MARK&") + echo + QLatin1Char('&')
                                      + QZ_SocketCommandSupport::encodeJson(query)))
        return false;
    // Remembered after a successful send, so a query that never left takes no place in the hash.
    rememberQuery(echo, {savedPlaces, QZ_WearerKey::keyOf(query.value(QStringLiteral("wearerId")))});
    return true;
}

// A reply that arrives after this is judged like one to a query the application did not send.
void QZ_SocketLocMark::forgetPendingQueries()
{
    pendingQueries().clear();
}

// Asks for type 0 but under the from-cache id, bypassing queryTokenId: the reply is posted as
// 8035, not 8030. It may still replace the saved places, since sendQuery goes by the type and not
// by the id.
bool QZ_SocketLocMark::packageQueryOneWearAllLoc(const QVariant &wearId)
{
    return sendQuery({{QStringLiteral("wearerId"), wearId}, {kLocationType, 0}}, kQueryFromCacheId);
}

// Picks the type in the same way as sendQuery, and the two must agree. Type 0 gives 8030, type 3
// gives 8038 and other types give 8035.
int QZ_SocketLocMark::queryTokenId(const QVariantMap &query)
{
    const QVariantList types = query.value(QStringLiteral("locationTypes")).toList();
    const qint64 type = QZ_SocketCommandSupport::integerValue(types.isEmpty() ? query.value(kLocationType) : types.first());
    if (type == 0)
        return kQuerySavedPlacesId;
    return type == 3 ? kQueryGoHomeId : kQueryFromCacheId;
}

bool QZ_SocketLocMark::packageQueryLocMark(const QVariantMap &query)
{
    if (query.isEmpty())
        return false;
    return sendQuery(query, queryTokenId(query));
}

// A single mark travels as a bare JSON object, several as an array.
bool QZ_SocketLocMark::packageCreateLocMark(const QVariantList &marks)
{
    const QVariant body = marks.size() == 1 ? marks.first() : QVariant(marks);
    return sendWithToken(QStringLiteral("C_LOC_MARK"), kCreatePlaceId, body);
}

// The first mark stands for the whole list. With a locationType above 0, state 1 gives 8032 and
// state 2 gives 8033; a first mark of type 0 gives 8028 whatever the state, as does an empty list.
int QZ_SocketLocMark::updateTokenId(const QVariantList &marks, int state)
{
    if (marks.isEmpty() || QZ_SocketCommandSupport::integerValue(marks.first().toMap().value(kLocationType)) <= 0)
        return kUpdateId;
    if (state == 1)
        return kUpdateHomeId;
    return state == 2 ? kUpdateSchoolId : kUpdateId;
}

bool QZ_SocketLocMark::packageUpdateLocMarkHsUpdateState(const QVariantList &marks, int state)
{
    const QVariant body = marks.size() == 1 ? marks.first() : QVariant(marks);
    return sendWithToken(QStringLiteral("U_LOC_MARK"), updateTokenId(marks, state), body);
}

// Sends the stamp without an id, which is why decodeDeleteLocMark uses a fixed id and does not
// look for one in the echo.
bool QZ_SocketLocMark::packageDeleteLocMark(const QVariantMap &request)
{
    if (request.isEmpty())
        return false;
    return QZ_SocketPackageSender::send(QStringLiteral("D_LOC_MARK&") + getCurrentDate() + QLatin1Char('&')
                                        + QZ_SocketCommandSupport::encodeJson(request));
}

// Wraps the mark in a list even though there is one, unlike packageCreateLocMark and
// packageUpdateGoHome, which send a lone mark as an object.
bool QZ_SocketLocMark::packageCreateGoHome(const QVariantMap &mark)
{
    if (mark.isEmpty())
        return false;
    return sendWithToken(QStringLiteral("C_LOC_MARK"), kCreateGoHomeId, QVariantList{mark});
}

bool QZ_SocketLocMark::packageUpdateGoHome(const QVariantMap &mark)
{
    if (mark.isEmpty())
        return false;
    return sendWithToken(QStringLiteral("U_LOC_MARK"), kUpdateGoHomeId, mark);
}

bool QZ_SocketLocMark::createLocationInfo(const QVariantList &places)
{
    return !places.isEmpty() && sendWithToken(QStringLiteral("C_LOCATION_INFO"), kCreateLocationInfoId, places);
}

bool QZ_SocketLocMark::updateLocationInfo(const QVariantList &places)
{
    return !places.isEmpty() && sendWithToken(QStringLiteral("U_LOCATION_INFO"), kUpdateLocationId, places);
}

bool QZ_SocketLocMark::delLocationInfo(const QVariantList &places)
{
    return !places.isEmpty() && sendWithToken(QStringLiteral("D_LOCATION_INFO"), kDeleteLocationInfoId, places);
}

bool QZ_SocketLocMark::createLocationTimes(const QVariantList &periods)
{
    return !periods.isEmpty() && sendWithToken(QStringLiteral("C_LOCATION_TIMES"), kCreateLocationTimesId, periods);
}

// Shares its token id with updateLocationInfo; the two replies are told apart by their reply word.
bool QZ_SocketLocMark::updateLocationTimes(const QVariantList &periods)
{
    return !periods.isEmpty() && sendWithToken(QStringLiteral("U_LOCATION_TIMES"), kUpdateLocationId, periods);
}

bool QZ_SocketLocMark::delLocationTimes(const QVariantList &periods)
{
    return !periods.isEmpty() && sendWithToken(QStringLiteral("D_LOCATION_TIMES"), kDeleteLocationTimesId, periods);
}

bool QZ_SocketLocMark::queryLacationData(const QVariantMap &request)
{
    return sendWithToken(QStringLiteral("Q_LOCATION_DATA"), kQueryLocationDataId,
                         request.isEmpty() ? QVariant() : QVariant(request));
}

bool QZ_SocketLocMark::createPushMessage(const QVariantMap &event)
{
    return !event.isEmpty() && sendWithToken(QStringLiteral("C_PUSH_MESSAGE_HIS"), kCreatePushMessageId, event);
}

// ---- decoders ----

QZ_SocketDecoded QZ_SocketLocMark::decodeQueryLocMark(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 4);
    QZ_SocketDecoded decoded = QZ_SocketReply::decodeStatusReply(payload, echoedId(fields, kQueryFromCacheId), 4,
                                                                 [](QVariantMap &para, const QStringList &fields) {
        // Without a fourth field para gets no mark list at all, which differs from an empty list:
        // the applier leaves the cache alone in the first case and may clear a wearer's places in
        // the second.
        if (fields.size() < 4)
            return;
        QVariantList all;
        for (const QVariant &item : QZ_SocketCommandSupport::decodeJson(fields.at(3)).toList()) {
            QVariantMap mark = item.toMap();
            if (mark.contains(QStringLiteral("wearerId")))
                mark.insert(kWearID, QZ_WearerKey::keyOf(mark.value(QStringLiteral("wearerId"))));
            // Adds keys beside the server's own: markType repeats locationType as an int and
            // locationMarkID repeats id, so both spellings can be read.
            mark.insert(QStringLiteral("markType"), int(QZ_SocketCommandSupport::integerValue(mark.value(kLocationType))));
            if (mark.contains(kId))
                mark.insert(QStringLiteral("locationMarkID"), mark.value(kId));
            all.append(mark);
        }
        para.insert(kLocationMarks, all);
    });
    const QVariantMap para = decoded.record.value(kPara).toMap();
    if (para.contains(kLocationMarks)) {
        QVariantList saved;
        for (const QVariant &mark : para.value(kLocationMarks).toList())
            if (isSavedPlace(mark.toMap()))
                saved.append(mark);
        // Kept beside para, whose list still holds marks of other types; the applier compares the
        // two sizes.
        decoded.record.insert(kSavedPlaces, saved);
    }
    return QZ_SocketReply::withEcho(decoded, payload);
}

// With mergeReplyObject, used for deletes, the id is fixed and the object in the fourth field is
// merged into para, its values winning where a key exists in both. Without it, used for creates
// and updates, the id comes from the echo, so a home change sent as 8032 is posted as 8032 and not
// as the default 8028.
QZ_SocketDecoded QZ_SocketLocMark::decodeMarkChange(const QString &payload, int defaultId, bool mergeReplyObject)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    const int id = mergeReplyObject ? defaultId : echoedId(fields, defaultId);
    // An empty status still reaches the screens, with an empty para.
    if (fields.at(1).isEmpty())
        return QZ_SocketDecoded::of(QZ_SocketReply::record(fields.at(0), id, {}));
    return QZ_SocketReply::decodeStatusReply(payload, id, 4, [mergeReplyObject](QVariantMap &para, const QStringList &fields) {
        if (mergeReplyObject && fields.size() >= 4)
            para.insert(QZ_SocketCommandSupport::decodeJson(fields.at(3)).toMap());
    });
}

QZ_SocketDecoded QZ_SocketLocMark::decodeCreateLocMark(const QString &payload)
{
    return decodeMarkChange(payload, kCreateId, false);
}

QZ_SocketDecoded QZ_SocketLocMark::decodeUpdateLocMark(const QString &payload)
{
    return decodeMarkChange(payload, kUpdateId, false);
}

QZ_SocketDecoded QZ_SocketLocMark::decodeDeleteLocMark(const QString &payload)
{
    return decodeMarkChange(payload, kDeleteId, true);
}

// An empty status is a failure here, whereas decodeMarkChange passes it on. Success puts the
// parsed fourth field into para as "data", left out when it is empty or does not parse. A refusal
// keeps just the status, plus an alert with the server's text when alertOnFailure is set and a
// fourth field came.
QZ_SocketDecoded QZ_SocketLocMark::decodeHomeSchool(const QString &payload, bool alertOnFailure)
{
    const QStringList fields = splitPayload(payload, 4);
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return QZ_SocketDecoded::failure(QStringLiteral("no status"));
    QVariantMap para{{kStatus, fields.at(1)}};
    if (fields.at(1) == kStatusOk) {
        if (fields.size() >= 4 && !fields.at(3).isEmpty()) {
            const QVariant data = QZ_SocketCommandSupport::decodeJson(fields.at(3));
            if (data.isValid())
                para.insert(QStringLiteral("data"), data);
        }
    } else if (fields.size() >= 4 && alertOnFailure) {
        return QZ_SocketDecoded::of(QZ_SocketReply::withAlert(QZ_SocketReply::record(fields.at(0), para), fields.at(3)));
    }
    return QZ_SocketDecoded::of(QZ_SocketReply::record(fields.at(0), para));
}

QZ_SocketDecoded QZ_SocketLocMark::decodeHomeSchoolReply(const QString &payload)
{
    return decodeHomeSchool(payload, true);
}

QZ_SocketDecoded QZ_SocketLocMark::decodeCreatePushMessage(const QString &payload)
{
    return decodeHomeSchool(payload, false);
}

// Split into two fields, so a "&" inside the JSON stays part of it. A push carries no status, so
// the OK status is filled in and para has the same shape as that of a good home-school reply.
// Empty data is still a valid push, without "data".
QZ_SocketDecoded QZ_SocketLocMark::decodeHomeSchoolPush(const QString &payload)
{
    const QStringList fields = splitPayload(payload, 2);
    if (fields.size() < 2)
        return QZ_SocketDecoded::failure(QStringLiteral("no data"));
    QVariantMap para{{kStatus, kStatusOk}};
    if (!fields.at(1).isEmpty()) {
        const QVariant data = QZ_SocketCommandSupport::decodeJson(fields.at(1));
        if (data.isValid())
            para.insert(QStringLiteral("data"), data);
    }
    return QZ_SocketDecoded::of(QZ_SocketReply::record(fields.at(0), para));
}

// ---- appliers and parsers ----

void QZ_SocketLocMark::applyQueryLocMark(const QVariantMap &record)
{
    const QString echo = record.value(kEcho).toString();
    const auto pending = pendingQueries().constFind(echo);
    // A reply to a query this application did not send counts as a saved-place reply only when
    // it holds nothing but saved places.
    const bool knownQuery = pending != pendingQueries().constEnd();
    // Copied out before the removal below, which invalidates the iterator.
    const PendingQuery query = knownQuery ? pending.value() : PendingQuery();
    const bool savedPlaceQuery = query.savedPlaces;
    // An entry serves one reply; a second reply with the same echo is treated as unknown.
    if (knownQuery)
        pendingQueries().remove(echo);
    if (record.contains(kSavedPlaces)) {
        const QVariantList all = record.value(kPara).toMap().value(kLocationMarks).toList();
        const QVariantList saved = record.value(kSavedPlaces).toList();
        // For an unknown echo, three marks of which two are saved places leave the cache as it was
        // (2 against 3), while three saved places replace it. A known query for another type never
        // replaces it, even if its marks happen to be saved places.
        const bool replacesSavedPlaces = savedPlaceQuery || (!knownQuery && saved.size() == all.size());
        // An empty answer to a saved-place query: the wearer has none left, deleted elsewhere.
        const QString wearerKey = all.isEmpty() ? (savedPlaceQuery ? query.wearer : QString())
                                                : all.last().toMap().value(kWearID).toString();
        // An unknown, empty reply passes the size test as 0 against 0, but names no wearer, so the
        // empty key stops it from clearing anything.
        if (replacesSavedPlaces && !wearerKey.isEmpty())
            QZ_GlobalData::shareQZData()->addDeviceArrivalMarkDataWithWearId(saved, wearerKey);
    }
    // Posted whether or not the cache changed, and after the change, so a screen that reads the
    // cache on this notification finds the new places.
    QZ_SocketReply::post(record);
}

// Uses the same decoder and applier as the registered word, so a direct call has the same effect
// on cache and pending hash.
void QZ_SocketLocMark::parseQueryLocMark(const QString &payload)
{
    decodeThenApply(payload, &decodeQueryLocMark, &applyQueryLocMark);
}

void QZ_SocketLocMark::parseCreateLocMark(const QString &payload)
{
    decodeThenApply(payload, &decodeCreateLocMark, &QZ_SocketReply::post);
}

void QZ_SocketLocMark::parseUpdateLocMark(const QString &payload)
{
    decodeThenApply(payload, &decodeUpdateLocMark, &QZ_SocketReply::post);
}

void QZ_SocketLocMark::parseDeleteLocMark(const QString &payload)
{
    decodeThenApply(payload, &decodeDeleteLocMark, &QZ_SocketReply::post);
}

void QZ_SocketLocMark::responseCreateLocationInfo(const QString &payload)
{
    decodeThenApply(payload, &decodeHomeSchoolReply, &QZ_SocketReply::post);
}

void QZ_SocketLocMark::responseUpdateLocationInfo(const QString &payload)
{
    decodeThenApply(payload, &decodeHomeSchoolReply, &QZ_SocketReply::post);
}

void QZ_SocketLocMark::responseDelLocationInfo(const QString &payload)
{
    decodeThenApply(payload, &decodeHomeSchoolReply, &QZ_SocketReply::post);
}

void QZ_SocketLocMark::responseCreateLocationTimes(const QString &payload)
{
    decodeThenApply(payload, &decodeHomeSchoolReply, &QZ_SocketReply::post);
}

void QZ_SocketLocMark::responseUpdateLocationTimes(const QString &payload)
{
    decodeThenApply(payload, &decodeHomeSchoolReply, &QZ_SocketReply::post);
}

void QZ_SocketLocMark::responseDelLocationTimes(const QString &payload)
{
    decodeThenApply(payload, &decodeHomeSchoolReply, &QZ_SocketReply::post);
}

void QZ_SocketLocMark::responseQueryLacationData(const QString &payload)
{
    decodeThenApply(payload, &decodeHomeSchoolReply, &QZ_SocketReply::post);
}

void QZ_SocketLocMark::responseCreatePushMessage(const QString &payload)
{
    decodeThenApply(payload, &decodeCreatePushMessage, &QZ_SocketReply::post);
}

void QZ_SocketLocMark::homeSchoolPushMessage(const QString &payload)
{
    decodeThenApply(payload, &decodeHomeSchoolPush, &QZ_SocketReply::post);
}
