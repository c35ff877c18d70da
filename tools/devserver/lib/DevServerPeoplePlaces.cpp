/*
 * Plays the server's side for people, phone numbers, places, fences and tracks, keeping it all in
 * memory. The constructor registers one handler per request word; loadWorld() separately fills the
 * stores from the world's description, and handlers then read and change those same stores. The
 * push methods send what is stored at that moment, so a test changes the store first and pushes
 * afterwards. Marks, home-school places, periods and new fences take their ids from one shared
 * counter, mNextId. Most stores are keyed by watch imei, but avatars and event logs are keyed by
 * wearer id in text form.
 */
#include "DevServerPeoplePlaces.h"

#include "DevServer.h"
#include "DevServerFrame.h"
#include "DevServerWire.h"
#include "QZ_Clock.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <utility>

using DevServerWire::json;

namespace {
// An array gives a list and an object gives a map. Empty or unreadable text gives an empty map, so
// callers see missing keys rather than an error.
QVariant peopleDecode(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isArray() ? QVariant(document.array().toVariantList()) : QVariant(document.object().toVariantMap());
}

// The request's JSON: its third field to the end of the payload.
QVariantMap peopleBody(const DevServerFrame &request)
{
    // A body that is a list comes out as an empty map here; handlers that take lists go through
    // records() instead.
    return peopleDecode(request.field(2, true)).toMap();
}

// Builds "R_<word>&<status>&<echo>", where the echo is the request's field 1, by which a reply can
// be matched to its request. A Q_FN with echo 7, status 0 and rest [] gives "R_Q_FN&0&7&[]". A
// null rest leaves out the last "&" as well, while an empty but not null one keeps it.
QByteArrayList peopleReply(const DevServerFrame &request, const char *status, const QByteArray &rest = {})
{
    QByteArray payload = "R_" + request.word().toUtf8() + '&' + status + '&' + request.field(1).toUtf8();
    if (!rest.isNull())
        payload += '&' + rest;
    return {payload};
}

// Ids come both as JSON numbers and as strings, and this brings them to one text form, so 12 and
// "12" match. A missing id gives "0", so callers that must tell it apart check contains() first.
QString peopleKeyOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString::number(value.toLongLong());
}

// A body that is one record or a list of them.
QVariantList records(const QString &text)
{
    // A single object is wrapped in a list of one, so handlers can loop either way. Unreadable
    // text also gives one entry, an empty map, not an empty list.
    const QVariant decoded = peopleDecode(text);
    return decoded.typeId() == QMetaType::QVariantList ? decoded.toList() : QVariantList{decoded};
}
} // namespace

// The handlers capture this object, and some refer straight to its maps, so it must live as long
// as the server can call them.
DevServerPeoplePlaces::DevServerPeoplePlaces(DevServer &server) : mServer(server)
{
    installPeople();
    installNumbers();
    installPlaces();
    installFencesAndTracks();
}

void DevServerPeoplePlaces::loadWorld()
{
    const DevServerWorld &world = mServer.world();
    // Read once, so that all tracks are dated from the same day even if midnight passes during the
    // load.
    const QDate startDay = QZ_Clock::now().date();
    const QString today = startDay.toString(QStringLiteral("yyMMdd"));
    for (const QString &imei : world.imeis()) {
        const QVariantMap watch = world.description(imei);
        const QString wearerId = world.wearer(imei).value("id").toString();
        // A key the watch's description lacks leaves the store untouched, so later lookups for
        // that watch give an empty list.
        const auto load = [&](const char *key, QHash<QString, QVariantList> &store) {
            if (watch.contains(key))
                store.insert(imei, watch.value(key).toList());
        };
        // The networks of the watch's last report are the ones it sees.
        const QVariantList wifi = watch.value("report").toMap().value("wifi").toList();
        if (!wifi.isEmpty())
            mWifis.insert(imei, wifi);
        load("familyNumbers", mFamily);
        load("extendedNumbers", mExtended);
        load("contacts", mContacts);
        load("friends", mFriends);
        load("wishes", mWishes);
        load("members", mMembers);
        // Head images are files beside the world's description, built in with it.
        QFile head(QStringLiteral(":/devserver/") + watch.value("headImage").toString());
        // The key is checked before the file is opened, since without it the path would be just
        // the folder.
        if (watch.contains("headImage") && head.open(QIODevice::ReadOnly))
            setAvatar(wearerId, head.readAll());
        if (watch.contains("fence")) {
            QVariantMap fence = watch.value("fence").toMap();
            // The wearer is kept with the stored fence only; fenceWire() takes it out again before
            // the fence is sent.
            fence.insert("wearerId", wearerId);
            setFence(fence.value("id").toLongLong(), fence);
        }
        for (const QVariant &item : watch.value("places").toList()) {
            QVariantMap place = item.toMap();
            place.insert("wearerId", wearerId);
            place.insert("imei", imei);
            place.insert("coordinateType", 4);
            addMark(place);
        }
        if (watch.contains("homeSchool"))
            loadHomeSchool(imei, wearerId, watch.value("homeSchool").toMap());
        QVariantList track;
        for (const QVariant &item : watch.value("track").toList()) {
            // Taking daysAgo out also keeps it from reaching the phone. With a start on 1 December
            // 2026, a point with daysAgo 1 and time "080500" is stored as "261130080500";
            // Q_LOCATION puts "20" in front before it compares.
            QVariantMap point = item.toMap();
            // A point of an earlier day names how many days ago; its type defaults to a base station.
            const int daysAgo = point.take("daysAgo").toInt();
            const QString day = daysAgo > 0 ? startDay.addDays(-daysAgo).toString(QStringLiteral("yyMMdd")) : today;
            point.insert("time", day + point.value("time").toString());
            if (!point.contains("locateType"))
                point.insert("locateType", 1);
            track << point;
        }
        if (!track.isEmpty())
            mTracks.insert(imei, track);
    }
}

// A watch's home-school block: its places, and its periods placed around the time the simulator
// starts (minutes from now, kept within today), all changed last at start.
void DevServerPeoplePlaces::loadHomeSchool(const QString &imei, const QString &wearerId, const QVariantMap &block)
{
    // The first watch that names this value sets it for the whole simulator; later watches do not
    // change it.
    if (block.contains("pushNewHomeSchool") && mPushNewHomeSchool.isNull())
        mPushNewHomeSchool = block.value("pushNewHomeSchool").toString();
    const QString stamp = homeSchoolStamp();
    // The record's id and its map key must be the same number, so mNextId is read for the id and
    // only moved on at the insert. Type 2 is the school and type 1 a home.
    const auto place = [&](QVariantMap record, int type) {
        record.insert("id", mNextId);
        record.insert("wearerId", wearerId);
        record.insert("imei", imei);
        record.insert("type", type);
        record.insert("coordinateType", 4);
        record.insert("lastUpdateTime", stamp);
        mPlaces.insert(mNextId++, record);
    };
    if (block.contains("school"))
        place(block.value("school").toMap(), 2);
    for (const QVariant &home : block.value("homes").toList())
        place(home.toMap(), 1);
    // The event log: entries of school days (Monday to Friday) counted back from today, each at its
    // time of day on the day it names; one of today only once its time has come.
    const QDateTime now = QZ_Clock::now();
    for (const QVariant &item : block.value("alertLogs").toList()) {
        QVariantMap entry = item.toMap();
        QDate day = now.date();
        // A weekend start first falls back to Friday, and the count begins there. Started on a
        // Sunday, schoolDaysAgo 0 means Friday and 1 means Thursday; started on a Monday, 1 means
        // the Friday before.
        while (day.dayOfWeek() > Qt::Friday)
            day = day.addDays(-1);
        for (int back = entry.take("schoolDaysAgo").toInt(); back > 0; --back) {
            // The step runs at least once per school day counted and then goes on over Sunday and
            // Saturday, so a weekend never uses up a count.
            do
                day = day.addDays(-1);
            while (day.dayOfWeek() > Qt::Friday);
        }
        const QString time = entry.take("time").toString();
        // Only an entry dated today can be later than now, since the others lie on earlier days.
        // One at exactly this moment is kept.
        if (QDateTime(day, QTime::fromString(time, QStringLiteral("HHmmss"))) > now)
            continue;
        entry.insert("tldTime", day.toString(QStringLiteral("yyyyMMdd")) + time);
        entry.insert("wearerId", wearerId);
        // homeSchoolData() looks the logs up under the same text key, so it has to be made with
        // peopleKeyOf() here too.
        mAlertLogs[peopleKeyOf(wearerId)] << entry;
    }
    for (const QVariant &item : block.value("periods").toList()) {
        const QVariantMap period = item.toMap();
        // The times are copied as the block gives them, and a period without an end gets its start
        // as the end. The week type and both enabled values belong to the block, so all periods of
        // one watch share them.
        QVariantMap record{{"id", mNextId},
                           {"wearerId", wearerId},
                           {"imei", imei},
                           {"name", period.value("name")},
                           {"type", period.value("type")},
                           {"startTime", period.value("startTime")},
                           {"endTime", period.value("endTime", period.value("startTime"))},
                           {"weekType", block.value("weekType")},
                           {"enabled", block.value("enabled")},
                           {"eachEnabled", block.value("eachEnabled")},
                           {"lastUpdateTime", stamp}};
        mTimes.insert(mNextId++, record);
    }
}

void DevServerPeoplePlaces::installPeople()
{
    // The wearer id is the plain field 2, not JSON. The picture goes last, after the fourth "&",
    // because its bytes may contain "&" themselves. A wearer without a picture gets status 1 and
    // an empty last part.
    mServer.on("G_WEARER_AVATAR", [this](const DevServerFrame &request) {
        const QString echo = request.field(1);
        const QByteArray image = mAvatars.value(request.field(2));
        if (image.isEmpty())
            return QByteArrayList{"R_G_WEARER_AVATAR&1&" + echo.toUtf8() + "&no image&"};
        return QByteArrayList{"R_G_WEARER_AVATAR&0&" + echo.toUtf8() + "&{}&" + image};
    });
    mServer.on("C_WEARER_AVATAR", [this](const DevServerFrame &request) {
        // Text header of three fields, each ended by "&", then the picture bytes.
        qsizetype at = -1;
        // After the loop, at is the position of the third "&": in
        // "C_WEARER_AVATAR&7&{...}&<bytes>" the one just before the picture. With fewer than
        // three, indexOf() gives -1, which ends the loop and is refused below. Later "&" bytes
        // belong to the picture and are not looked at.
        for (int i = 0; i < 3 && (at = request.payload.indexOf('&', at + 1)) >= 0; ++i) {
        }
        if (at < 0)
            return peopleReply(request, "1", "bad upload");
        const QVariantMap info = peopleDecode(request.field(2)).toMap();
        const QByteArray image = request.payload.mid(at + 1);
        // The announced length is compared as text, so it may come as a number or a string. A cut
        // upload is refused before it can replace the stored picture.
        if (info.value("dataLength").toString() != QString::number(image.size()))
            return peopleReply(request, "1", "length mismatch");
        const QString wearerId = peopleKeyOf(info.value("wearerId"));
        mAvatars.insert(wearerId, image);
        return peopleReply(request, "0", json(QVariantMap{{"wearerId", info.value("wearerId")}, {"lut", info.value("lut")}}));
    });
    mServer.on("WEARER_GET_ALL_BINDINGS", [this](const DevServerFrame &request) {
        // Members are looked up by the plain field 2, which has to be the imei they were loaded
        // under; an unknown one gives an empty list.
        return peopleReply(request, "0", json(mMembers.value(request.field(2))));
    });
    mServer.on("Q_WISHES", [this](const DevServerFrame &request) {
        const QString imei = peopleBody(request).value("imei").toString();
        return peopleReply(request, "0", json(QVariantMap{{"list", mWishes.value(imei)}, {"imageServerUrl", mImageServerUrl}}));
    });
}

void DevServerPeoplePlaces::installNumbers()
{
    mServer.on("Q_FN", [this](const DevServerFrame &request) {
        const QString imei = peopleBody(request).value("imei").toString();
        return peopleReply(request, "0", json(QVariantList{QVariantMap{{"imei", imei}, {"fns", mFamily.value(imei)}}}));
    });
    mServer.on("S_FN", [this](const DevServerFrame &request) {
        const QVariantMap saved = peopleBody(request);
        // The sent list replaces the stored one whole, so a number left out is removed.
        mFamily.insert(saved.value("imei").toString(), saved.value("fns").toList());
        return peopleReply(request, "0", "ok&saved");
    });
    mServer.on("Q_FN_EX", [this](const DevServerFrame &request) {
        const QString imei = peopleBody(request).value("imei").toString();
        return peopleReply(request, "0", json(QVariantList{QVariantMap{{"imei", imei}, {"fns", mExtended.value(imei)}}}));
    });
    mServer.on("S_FN_EX", [this](const DevServerFrame &request) {
        const QVariantMap saved = peopleBody(request);
        // Checked before the insert, so a refused save leaves the stored list as it was.
        if (saved.value("fns").toList().size() > kMaxExtendedNumbers)
            return peopleReply(request, "1", "too many numbers");
        mExtended.insert(saved.value("imei").toString(), saved.value("fns").toList());
        return peopleReply(request, "0", "ok"); // no message: the phone says "设置成功" itself
    });
    mServer.on("E_WL", [this](const DevServerFrame &request) {
        const QVariantMap change = peopleBody(request);
        mWhiteList.insert(change.value("imei").toString(), change.value("on").toInt() != 0);
        // The reply has two parts after the echo: the change as it was sent, then a message.
        return peopleReply(request, "0", json(change) + "&switched");
    });
    // One handler serves both query words. With an imei it answers for that watch, without one for
    // all of them. The loop runs over mContacts, so a watch that has friends but no contacts entry
    // is not listed.
    const auto contactQuery = [this](const DevServerFrame &request) {
        const QString imei = peopleBody(request).value("imei").toString();
        QVariantList list;
        for (auto it = mContacts.cbegin(); it != mContacts.cend(); ++it) {
            if (imei.isEmpty() || it.key() == imei)
                list << QVariantMap{{"imei", it.key()}, {"imageServer", mImageServer}, {"ctts", it.value()},
                                    {"friends", mFriends.value(it.key())}};
        }
        return peopleReply(request, "0", json(list));
    };
    mServer.on("MG_CTTS", contactQuery);
    mServer.on("MG_ALL_CTTS", contactQuery);
    mServer.on("MS_CTTS", [this](const DevServerFrame &request) {
        const QVariantMap saved = peopleBody(request);
        if (saved.value("ctts").toList().size() > kMaxContacts)
            return peopleReply(request, "1", QStringLiteral("联系人不能超过%1个").arg(kMaxContacts).toUtf8());
        mContacts.insert(saved.value("imei").toString(), saved.value("ctts").toList());
        return peopleReply(request, "0", "saved");
    });
    mServer.on("Q_FRI", [this](const DevServerFrame &request) {
        // The request's body is not read: the friends of all watches are returned.
        QVariantList lists;
        for (auto it = mFriends.cbegin(); it != mFriends.cend(); ++it)
            lists << QVariantMap{{"imei", it.key()}, {"friends", it.value()}};
        return peopleReply(request, "0", json(lists));
    });
    mServer.on("U_FRI", [this](const DevServerFrame &request) {
        const QVariantMap rename = peopleBody(request);
        QVariantList friends = mFriends.value(rename.value("imei").toString());
        // The list and each map taken from it are copies, so the renamed friend goes back into the
        // list and the list back into the store. Leaving out either step would lose the new name
        // while the reply still said it was done.
        for (QVariant &item : friends) {
            QVariantMap buddy = item.toMap();
            if (peopleKeyOf(buddy.value("id")) == peopleKeyOf(rename.value("id"))) {
                buddy.insert("name", rename.value("name"));
                item = buddy;
                mFriends.insert(rename.value("imei").toString(), friends);
                return peopleReply(request, "0", "ok&renamed");
            }
        }
        return peopleReply(request, "1", "no such friend");
    });
    mServer.on("D_FRI", [this](const DevServerFrame &request) {
        const QVariantMap removal = peopleBody(request);
        // Friends are removed by their own imei, while U_FRI finds them by id. An imei that
        // matches no friend is passed over, and the reply is still a success.
        const QStringList gone = removal.value("friend").toStringList();
        QVariantList friends = mFriends.value(removal.value("imei").toString());
        friends.removeIf([&](const QVariant &f) { return gone.contains(f.toMap().value("imei").toString()); });
        mFriends.insert(removal.value("imei").toString(), friends);
        return peopleReply(request, "0", "removed");
    });
}

// Adds a mark or replaces one: a mark with an id overwrites the record under that id whole, and
// one without gets the next free number. The returned copy carries the id, which is how a caller
// learns a new one.
QVariantMap DevServerPeoplePlaces::addMark(const QVariantMap &mark)
{
    QVariantMap stored = mark;
    const qint64 id = mark.contains("id") ? mark.value("id").toLongLong() : mNextId++;
    stored.insert("id", id);
    // Home and school marks carry the day they last changed, as the older reminder reads it.
    const int type = mark.value("locationType").toInt();
    if ((type == 1 || type == 2) && !stored.contains("lastUpdateTime"))
        stored.insert("lastUpdateTime", QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    mMarks.insert(id, stored);
    return stored;
}

void DevServerPeoplePlaces::installPlaces()
{
    mServer.on("Q_LOC_MARK", [this](const DevServerFrame &request) {
        // Once a refusal text is set, querying, creating and updating marks all fail with it as
        // their message. Deleting does not look at it.
        if (!mMarkRefusal.isNull())
            return peopleReply(request, "1", mMarkRefusal.toUtf8());
        const QVariantMap query = peopleBody(request);
        // A query may name several types in a list or one on its own. With neither it asks for
        // type 0, which is also what a stored mark without a type counts as.
        QVariantList types = query.value("locationTypes").toList();
        if (types.isEmpty())
            types << query.value("locationType", 0);
        QVariantList found;
        for (const QVariantMap &mark : std::as_const(mMarks)) {
            // The wearer id decides when the query has one, and the imei is compared only without
            // it. Testing contains() matters, since a missing id would turn into "0".
            const bool wearer = query.contains("wearerId") ? peopleKeyOf(mark.value("wearerId")) == peopleKeyOf(query.value("wearerId"))
                                                           : mark.value("imei").toString() == query.value("imei").toString();
            bool typed = false;
            for (const QVariant &type : types)
                typed = typed || type.toInt() == mark.value("locationType", 0).toInt();
            if (wearer && typed)
                found << mark;
        }
        return peopleReply(request, "0", json(found));
    });
    mServer.on("C_LOC_MARK", [this](const DevServerFrame &request) {
        if (!mMarkRefusal.isNull())
            return peopleReply(request, "1", mMarkRefusal.toUtf8());
        for (const QVariant &mark : records(request.field(2, true)))
            addMark(mark.toMap());
        return peopleReply(request, "0");
    });
    mServer.on("U_LOC_MARK", [this](const DevServerFrame &request) {
        if (!mMarkRefusal.isNull())
            return peopleReply(request, "1", mMarkRefusal.toUtf8());
        for (const QVariant &item : records(request.field(2, true))) {
            const QVariantMap mark = item.toMap();
            // A mark sent without an id is new (a home or school place the server never had).
            if (mark.contains("id") && !mMarks.contains(mark.value("id").toLongLong()))
                return peopleReply(request, "1", "no such mark");
            addMark(mark);
        }
        return peopleReply(request, "0");
    });
    mServer.on("D_LOC_MARK", [this](const DevServerFrame &request) {
        const QVariantMap removal = peopleBody(request);
        for (const QVariant &id : removal.value("ids").toList())
            mMarks.remove(id.toLongLong());
        // The reply repeats the ids that were asked for, whether or not a mark was held under
        // each.
        return peopleReply(request, "0", json(QVariantMap{{"ids", removal.value("ids")}}));
    });
    mServer.on("C_LOCATION_INFO", [this](const DevServerFrame &request) {
        return peopleReply(request, "0", json(createHomeSchool(mPlaces, request)));
    });
    mServer.on("C_LOCATION_TIMES", [this](const DevServerFrame &request) {
        // Unlike the marks' refusal text, this value is sent as the status itself, with an empty
        // list as the body. The temporary bytes live until the call returns, which is long enough
        // because the payload copies them.
        if (!mPeriodRefusal.isNull())
            return peopleReply(request, mPeriodRefusal.toUtf8().constData(), "[]");
        return peopleReply(request, "0", json(createHomeSchool(mTimes, request)));
    });
    mServer.on("U_LOCATION_INFO", [this](const DevServerFrame &request) {
        QVariantList done;
        for (const QVariant &item : records(request.field(2, true))) {
            QVariantMap place = item.toMap();
            const qint64 id = place.value("id").toLongLong();
            place.remove("order");
            place.insert("id", id);
            place.insert("lastUpdateTime", homeSchoolStamp());
            // A place with an id not held yet is stored as new, whereas U_LOCATION_TIMES leaves an
            // unknown period out. The order value belongs to the request and is not kept.
            mPlaces.insert(id, place);
            done << QVariantMap{{"id", id}, {"wearerId", place.value("wearerId")}, {"lastUpdateTime", place.value("lastUpdateTime")}};
        }
        return peopleReply(request, "0", json(done));
    });
    mServer.on("U_LOCATION_TIMES", [this](const DevServerFrame &request) {
        if (!mPeriodRefusal.isNull())
            return peopleReply(request, mPeriodRefusal.toUtf8().constData(), "[]");
        QVariantList done;
        for (const QVariant &item : records(request.field(2, true))) {
            QVariantMap period = item.toMap();
            const qint64 id = period.value("id").toLongLong();
            // Only a period the server holds is changed.
            const bool known = mTimes.contains(id);
            if (known) {
                period.remove("order");
                period.insert("id", id);
                period.insert("lastUpdateTime", homeSchoolStamp());
                mTimes.insert(id, period);
            }
            // An unknown period does not fail the whole request: its own entry carries result 0,
            // and the changed ones carry 1.
            done << QVariantMap{{"id", id}, {"wearerId", period.value("wearerId")}, {"result", known ? 1 : 0}};
        }
        return peopleReply(request, "0", json(done));
    });
    // Makes the delete handler for one of the two stores. The inner function keeps a reference to
    // the member map itself, so it works on live data. A record that was not held is reported as
    // removed as well.
    const auto removeHomeSchool = [](QMap<qint64, QVariantMap> &store) {
        return [&store](const DevServerFrame &request) {
            QVariantList done;
            for (const QVariant &item : records(request.field(2, true))) {
                const QVariantMap record = item.toMap();
                store.remove(record.value("id").toLongLong());
                done << QVariantMap{{"id", record.value("id")}, {"wearerId", record.value("wearerId")}};
            }
            return peopleReply(request, "0", json(done));
        };
    };
    mServer.on("D_LOCATION_INFO", removeHomeSchool(mPlaces));
    mServer.on("D_LOCATION_TIMES", removeHomeSchool(mTimes));
    mServer.on("Q_LOCATION_DATA", [this](const DevServerFrame &request) {
        const QStringList watches = mWatchesOf ? mWatchesOf(request.connectionId) : QStringList();
        // homeSchoolData() takes an empty watch list to mean no limit. A connection that has no
        // watches must therefore be answered here, or it would be given the data of all of them.
        // Without the callback there is no limit at all.
        if (mWatchesOf && watches.isEmpty())
            return peopleReply(request, "0", "[]");
        return peopleReply(request, "0", json(homeSchoolData(peopleBody(request), watches)));
    });
    mServer.on("C_PUSH_MESSAGE_HIS", [this](const DevServerFrame &request) {
        const QVariantMap event = peopleBody(request);
        // The event is kept twice: in mPushMessages as received, and in the wearer's log, so the
        // next Q_LOCATION_DATA can show it.
        mPushMessages << event;
        mAlertLogs[peopleKeyOf(event.value("wearerId"))] << event;
        return peopleReply(request, "0", "{}");
    });
}

QVariantList DevServerPeoplePlaces::listOf(const QMap<qint64, QVariantMap> &records)
{
    QVariantList list;
    // The map is sorted by key, so the list comes out in rising id order.
    for (const QVariantMap &record : records)
        list << record;
    return list;
}

void DevServerPeoplePlaces::setFence(qint64 areaId, const QVariantMap &fence)
{
    QVariantMap stored = fence;
    // The id in the record is overwritten with the key, so the two agree, and as a number, even if
    // the caller sent it as text.
    stored.insert("id", areaId);
    mFences.insert(areaId, stored);
}

// The wearer's one fence is the new one: the next wearer list names it, and the phone fetches it.
void DevServerPeoplePlaces::joinWearerAreas(const QString &wearerId, qint64 areaId)
{
    DevServerWorld &world = mServer.world();
    for (const QString &imei : world.imeis()) {
        // This is a copy, so the change only takes effect through setWearer(). The loop does not
        // stop at the first match, because one wearer may be listed under several watches.
        QVariantMap wearer = world.wearer(imei);
        if (wearer.value("id").toString() != wearerId)
            continue;
        wearer.insert("areas", QVariantList{QVariantMap{{"id", areaId}}});
        world.setWearer(wearer);
    }
}

QVariantMap DevServerPeoplePlaces::fenceWire(qint64 areaId) const
{
    QVariantMap fence = mFences.value(areaId);
    fence.remove("wearerId"); // the server's fence object names no wearer
    return fence;
}

void DevServerPeoplePlaces::installFencesAndTracks()
{
    mServer.on("G_ALERT_AREA", [this](const DevServerFrame &request) {
        const qint64 id = request.field(2).toLongLong();
        if (!mFences.contains(id))
            return peopleReply(request, "1", "no such area");
        return peopleReply(request, "0", json(fenceWire(id)));
    });
    mServer.on("C_ALERT_AREA", [this](const DevServerFrame &request) {
        const qint64 id = mNextId++;
        QVariantMap fence = peopleBody(request);
        // A new fence starts switched off, whatever the request says; ENABLE_ALERT_AREA is the
        // request that switches it on.
        fence.insert("enabled", false);
        setFence(id, fence);
        joinWearerAreas(fence.value("wearerId").toString(), id);
        return peopleReply(request, "0", json(QVariantMap{{"id", id}}));
    });
    mServer.on("U_ALERT_AREA", [this](const DevServerFrame &request) {
        QVariantMap fence = peopleBody(request);
        const qint64 id = fence.value("id").toLongLong();
        if (!mFences.contains(id))
            return peopleReply(request, "1", "no such area");
        // An update replaces the whole fence but keeps the stored switch, so editing the area
        // cannot turn the alarm on or off. It has to be read before setFence() overwrites the
        // record.
        fence.insert("enabled", mFences.value(id).value("enabled"));
        setFence(id, fence);
        return peopleReply(request, "0", json(QVariantMap{{"id", id}}));
    });
    mServer.on("ENABLE_ALERT_AREA", [this](const DevServerFrame &request) {
        const QVariantMap change = peopleBody(request);
        const qint64 id = change.value("id").toString().toLongLong();
        if (!mFences.contains(id))
            return peopleReply(request, "1", "no such area");
        // The request calls the value "enable" while the stored fence calls it "enabled"; the rest
        // of the fence stays as it is.
        mFences[id].insert("enabled", change.value("enable").toBool());
        return peopleReply(request, "0", "switched");
    });
    mServer.on("G_TRACKER_WIFI", [this](const DevServerFrame &request) {
        return peopleReply(request, "0", json(mWifis.value(peopleBody(request).value("imei").toString())));
    });
    mServer.on("U_WIFI_LOCATION", [this](const DevServerFrame &request) {
        // A correction is only recorded; the networks that G_TRACKER_WIFI returns do not change.
        mCorrections << peopleBody(request);
        return peopleReply(request, "0", "{}");
    });
    mServer.on("Q_LOCATION", [this](const DevServerFrame &request) {
        const QVariantMap query = peopleBody(request);
        const QString from = query.value("fromTime").toString();
        // The watch has not been where it will be later today: nothing after the simulator's now.
        const QString to = std::min(query.value("toTime").toString(),
                                    QZ_Clock::now().addSecs(1).toString(QStringLiteral("yyyyMMddHHmmss")));
        QVariantList points;
        for (const QVariant &item : mTracks.value(query.value("imei").toString())) {
            const QString time = "20" + item.toMap().value("time").toString();
            if (time >= from && time < to)
                points << item;
        }
        return peopleReply(request, "0", json(QVariantMap{{"list", points}}));
    });
}

void DevServerPeoplePlaces::pushFamilyNumbers(const QString &imei)
{
    // The same record shape as the Q_FN reply, taken from the store, so a list saved with S_FN is
    // what goes out.
    mServer.push("P_FN&" + json(QVariantList{QVariantMap{{"imei", imei}, {"fns", mFamily.value(imei)}}}));
}

void DevServerPeoplePlaces::pushExtendedNumbers(const QString &imei)
{
    mServer.push("P_FN_EX&" + json(QVariantList{QVariantMap{{"imei", imei}, {"fns", mExtended.value(imei)}}}));
}

void DevServerPeoplePlaces::pushWhiteList(const QString &imei)
{
    // A watch whose white list was never switched counts as off and is sent as 0.
    mServer.push("P_E_WL&" + json(QVariantMap{{"imei", imei}, {"on", mWhiteList.value(imei) ? 1 : 0}}));
}

void DevServerPeoplePlaces::pushContacts(const QString &imei)
{
    // Carries the contacts alone, without the image server and the friends that the contact query
    // adds.
    mServer.push("P_CTTS&" + json(QVariantList{QVariantMap{{"imei", imei}, {"ctts", mContacts.value(imei)}}}));
}

void DevServerPeoplePlaces::pushFriendship(const QString &message, const QString &imei)
{
    mServer.push("P_FRI&" + json(QVariantMap{{"message", message}, {"friends", mFriends.value(imei)}}));
}

void DevServerPeoplePlaces::pushWishes(const QString &imei, const QVariantList &wishes)
{
    // The new wishes are added to the stored ones, so a later Q_WISHES returns old and new
    // together, while the push itself names only the new.
    mWishes[imei] << wishes;
    mServer.push("P_WISHES&" + json(QVariantMap{{"list", wishes}, {"imageServerUrl", mImageServerUrl}}));
}

bool DevServerPeoplePlaces::pushAvatar(const QString &wearerId)
{
    const QByteArray image = mAvatars.value(wearerId);
    if (image.isEmpty())
        return false;
    // There is no request to answer here, so the echo is made up from the wearer id and the time,
    // as in "12_20261201100000". The message otherwise has the form of a successful
    // G_WEARER_AVATAR reply.
    const QByteArray echo = wearerId.toUtf8() + "_" + QDateTime::currentDateTime().toString("yyyyMMddHHmmss").toUtf8();
    mServer.push("R_G_WEARER_AVATAR&0&" + echo + "&{}&" + image);
    return true;
}

void DevServerPeoplePlaces::pushShutDown(const QString &imei, const QString &text)
{
    mServer.push("P_TSTP&" + imei.toUtf8() + "&" + QDateTime::currentDateTime().toString("yyyyMMddHHmmss").toUtf8() + "&"
                 + text.toUtf8());
}

void DevServerPeoplePlaces::pushFence(qint64 areaId)
{
    // An area id that is not held is still pushed, with an empty object as its fence.
    mServer.push("P_ALERT&" + QByteArray::number(areaId) + "&" + json(fenceWire(areaId)));
}

void DevServerPeoplePlaces::pushFenceAlarm(const QString &imei, const QString &content, const QString &occurrenceTime)
{
    mServer.push(fenceAlarmPush(imei, content, occurrenceTime));
}

QByteArray DevServerPeoplePlaces::fenceAlarmPush(const QString &imei, const QString &content, const QString &occurrenceTime)
{
    // Only builds the bytes, so the same message can be had without sending it. The imei appears
    // twice, as a field of its own and inside the JSON.
    return "P_ALERT_MSG&" + imei.toUtf8() + "&"
           + json(QVariantMap{{"imei", imei}, {"content", content}, {"occurrenceTime", occurrenceTime}});
}

void DevServerPeoplePlaces::pushHomeSchool(const QVariantList &entries)
{
    // Each entry is filed under its own wearer before the push, so a query prompted by the push
    // already finds it.
    for (const QVariant &entry : entries)
        mAlertLogs[peopleKeyOf(entry.toMap().value("wearerId"))] << entry;
    mServer.push("P_HS&" + json(entries));
}

void DevServerPeoplePlaces::setHomeSchool(const QVariantList &places, const QVariantList &periods)
{
    // Both stores are replaced whole, and the records must bring their own ids: of two with the
    // same id, the later one stays. The event logs are not touched.
    mPlaces.clear();
    mTimes.clear();
    for (const QVariant &place : places)
        mPlaces.insert(place.toMap().value("id").toLongLong(), place.toMap());
    for (const QVariant &period : periods)
        mTimes.insert(period.toMap().value("id").toLongLong(), period.toMap());
}

QString DevServerPeoplePlaces::homeSchoolStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

QVariantList DevServerPeoplePlaces::createHomeSchool(QMap<qint64, QVariantMap> &store, const DevServerFrame &request)
{
    QVariantList done;
    for (const QVariant &item : records(request.field(2, true))) {
        QVariantMap record = item.toMap();
        // The order value is the phone's own mark for a record that has no id yet. It is taken out
        // of what is stored and returned beside the new id, so the phone can tell which of its
        // records got which id.
        const QVariant order = record.take("order");
        const qint64 id = mNextId++;
        record.insert("id", id);
        record.insert("lastUpdateTime", homeSchoolStamp());
        store.insert(id, record);
        done << QVariantMap{{"order", order}, {"id", id}, {"wearerId", record.value("wearerId")},
                            {"lastUpdateTime", record.value("lastUpdateTime")}};
    }
    return done;
}

QVariantList DevServerPeoplePlaces::homeSchoolData(const QVariantMap &filter, const QStringList &onlyWatches) const
{
    const QString onlyWearer = peopleKeyOf(filter.value("wearerId"));
    const QString onlyImei = filter.value("imei").toString();
    // The filter counts only when both the wearer id and the imei are given; with just one of them
    // nothing is filtered out. The list of watches is a separate limit that applies on top.
    const bool filtered = filter.contains("wearerId") && filter.contains("imei");
    // One item per wearer with places or periods, in wearer-id order.
    QMap<QString, QVariantMap> byWearer;
    const auto gather = [&](const QMap<qint64, QVariantMap> &store, const char *list) {
        for (const QVariantMap &record : store) {
            const QString wearer = peopleKeyOf(record.value("wearerId"));
            if (filtered && (wearer != onlyWearer || record.value("imei").toString() != onlyImei))
                continue;
            if (!onlyWatches.isEmpty() && !onlyWatches.contains(record.value("imei").toString()))
                continue;
            // The entry is made only once a record has passed both limits, so a wearer with
            // nothing but event logs gets no item. The keys are text, so wearer "10" comes before
            // wearer "9".
            QVariantMap &item = byWearer[wearer];
            QVariantList entries = item.value(list).toList();
            entries << record;
            item.insert(list, entries);
        }
    };
    gather(mPlaces, "locationInfos");
    gather(mTimes, "locationTimes");
    QVariantList data;
    for (auto item = byWearer.begin(); item != byWearer.end(); ++item) {
        // Both lists are present in every item, empty where the wearer has only places or only
        // periods.
        for (const char *list : {"locationInfos", "locationTimes"})
            if (!item->contains(list))
                item->insert(list, QVariantList());
        item->insert("alertLogs", mAlertLogs.value(item.key()));
        // The result is still empty only for the first wearer, so this value is sent once per
        // reply, on the first item.
        if (data.isEmpty() && !mPushNewHomeSchool.isNull())
            item->insert("pushNewHomeSchool", mPushNewHomeSchool);
        data << *item;
    }
    return data;
}
