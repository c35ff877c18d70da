/*
 * Keeps voice messages and push notices in one SQLite file, with rows separated by account. The
 * constructor repairs and upgrades the file over a short-lived connection, then hands it to a
 * queue through which the later statements run. Methods that work for the logged-in account read
 * its id once, before waiting for their turn, so a change of login during the wait does not
 * redirect them; without a login they touch no row. Unread counts are cached in a map that is used
 * only inside queue blocks, so the queue's turns also guard the map.
 */
#include "QZ_FMDBEngine.h"

#include "QZ_DamagedFiles.h"
#include "QZ_DatabaseAccount.h"
#include "QZ_DatabaseLog.h"
#include "QZ_DatabaseQueue.h"
#include "QZ_FMDBSchema.h"
#include "QZ_Paths.h"
#include "QZ_SharedInstance.h"
#include "QZ_SqlConnection.h"

#include <QDebug>
#include <QVariantMap>

#include <algorithm>

namespace {
// Builds the key of the unread cache. The line breaks keep the parts apart: without them, watch
// "1" with IMEI "23" and watch "12" with IMEI "3" would share one count.
QString unreadKey(const QString &uid, const QString &wearId, const QString &imei)
{
    return uid + QLatin1Char('\n') + wearId + QLatin1Char('\n') + imei;
}

// The order is a contract with voiceFromRow, which reads by position: moving or inserting a column
// here means renumbering there. mUserId is left out because the reads that use this list already
// filter on it.
const char *const kVoiceColumns = "mWearId,mImei,mVoiceTime,mVoiceDuration,mSource,mIsPlayed,mVoiceId,"
                                  "mVoiceState,mVoiceAmrPath,mVoiceWavPath,mIsRecieved,mSourceType";

// An empty result stands for "nobody is logged in", whether no account source is installed or the
// source itself gives an empty id. Callers test for it before they enter the queue.
QString loginUid()
{
    const QZ_DatabaseAccount *account = QZ_DatabaseAccount::installed();
    return account ? account->loginUid() : QString();
}

// Turns one row selected with kVoiceColumns into a message. The account id comes from the caller,
// since the row does not carry it.
QZ_LuvetraVoiceMode voiceFromRow(const QZ_SqlConnection::Row &row, const QString &uid)
{
    QZ_LuvetraVoiceMode voice;
    voice.mUserId = uid;
    voice.mWearId = row.text(0);
    voice.mImei = row.text(1);
    voice.mVoiceTime = row.text(2);
    voice.mVoiceDuration = float(row.toDouble(3)); // as stored: 3.7 s stays 3.7 s
    voice.mSource = row.text(4);
    voice.mIsPlayed = row.toInt64(5) != 0;
    voice.mVoiceId = row.text(6);
    // The state is stored in a converted form: the insert and the update write it through
    // storedState, and this is the way back. A read or write that skips the conversion would mix
    // the two forms.
    voice.mVoiceState = QZ_LuvetraVoiceMode::stateOfStored(row.toInt64(7));
    voice.mVoiceAmrPath = row.text(8);
    voice.mVoiceWavPath = row.text(9);
    voice.mIsRecieved = row.toInt64(10) != 0;
    voice.mSourceType = row.text(11);
    return voice;
}

// Turns one push row into the record map callers work with. The three push reads select the same
// thirteen columns in the same order, and the positions below depend on it, so a change to one
// select must be made in all of them.
QVariantMap pushRecordFromRow(const QZ_SqlConnection::Row &row)
{
    QVariantMap record;
    const auto putText = [&](const char *key, int column) {
        // A NULL column leaves its key out of the record, so a reader can tell a missing text from
        // a stored one with contains().
        if (!row.isNull(column))
            record.insert(QLatin1String(key), row.text(column));
    };
    record.insert(QStringLiteral("msgIndex"), int(row.toInt64(0)));
    putText("id", 1);
    putText("address", 2);
    putText("content", 3);
    putText("functionName", 4);
    putText("imei", 5);
    record.insert(QStringLiteral("latitude"), row.toDouble(6));
    record.insert(QStringLiteral("longitude"), row.toDouble(7));
    // A zero, negative or NULL member id counts as no member, and the key is left out.
    if (row.toInt64(8) > 0)
        record.insert(QStringLiteral("memberId"), row.toInt64(8));
    putText("operationTime", 9);
    putText("title", 10);
    record.insert(QStringLiteral("isReaded"), row.toInt64(11) != 0);
    record.insert(QStringLiteral("type"), int(row.toInt64(12)));
    return record;
}
} // namespace

QString QZ_FMDBEngine::databasePath()
{
    return QZ_Paths::documentsFolder() + QStringLiteral("/Luvetra_Voice.sqlite3");
}

QZ_FMDBEngine *QZ_FMDBEngine::shareQZFMDBEngine()
{
    return QZ_SharedInstance<QZ_FMDBEngine>::get([] { return new QZ_FMDBEngine; });
}

void QZ_FMDBEngine::destoryShareQZFMDBEngine()
{
    QZ_SharedInstance<QZ_FMDBEngine>::destroy();
}

// Prepares the file before anyone can queue work on it: open, set a damaged file aside, upgrade
// the tables, close, and only then open the queue's own connection.
QZ_FMDBEngine::QZ_FMDBEngine()
    : mTableName(QZ_FMDBSchema::kVoiceTable)
{
    const QString path = databasePath();
    mDB = std::make_unique<QZ_SqlConnection>(path);
    if (mDB->isDamaged()) {
        // The connection is closed before the files are moved, so that nothing still holds the
        // damaged file open when the second connection is made under the same path.
        mDB.reset();
        // The log and the shared index belong to the damaged file: beside a fresh one they would
        // be applied to it.
        mHistoryKeptAside = !QZ_DamagedFiles::keepAside(path, QZ_DamagedFiles::Kind::History,
                                                        {QStringLiteral("-wal"), QStringLiteral("-shm"),
                                                         QStringLiteral("-journal")})
                                 .isEmpty();
        mDB = std::make_unique<QZ_SqlConnection>(path);
    }
    // A failed open is only logged. The queue is created below in either case, so mDBQueue is
    // never null for the methods; their statements then fail and they return their empty or false
    // results.
    if (mDB->isOpen()) {
        qCDebug(lcDatabase, "Open success db !");
        QZ_FMDBSchema::upgrade(*mDB);
    } else {
        qWarning("Failed to open db!");
    }
    // The set-up connection goes before the queue opens its own, so the upgrade is finished and
    // its connection closed when the queue starts.
    mDB.reset();
    mDBQueue = std::make_unique<QZ_DatabaseQueue>(path);
}

// Defined here because deleting through unique_ptr needs the complete types of the connection and
// the queue, which this file includes.
QZ_FMDBEngine::~QZ_FMDBEngine() = default;

void QZ_FMDBEngine::createPushMsgTable()
{
    mDBQueue->inDatabase(&QZ_FMDBSchema::createPushMsgTable);
}

// Stores one message under the account named in the message itself, not the logged-in one. The
// result is true only for a new row: "insert or ignore" also succeeds when it skips a duplicate,
// so changes() has to decide.
bool QZ_FMDBEngine::insertLuvetraVoiceTable(const QZ_LuvetraVoiceMode &voice)
{
    bool inserted = false;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        // A duplicate is the same message of the same account and watch (other accounts keep their own
        // copy): the unique index turns it into no insert at all, whoever else writes the file.
        inserted = db.execute(
            "insert or ignore into luvetra_voice (mUserId,mWearId,mImei,mVoiceTime,mVoiceDuration,mSource,mIsPlayed,"
            "mVoiceId,mVoiceState,mVoiceAmrPath,mVoiceWavPath,mIsRecieved,mSourceType) values(?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {voice.mUserId, voice.mWearId, voice.mImei, voice.mVoiceTime, double(voice.mVoiceDuration), voice.mSource,
             voice.mIsPlayed, voice.mVoiceId, QZ_LuvetraVoiceMode::storedState(voice.mVoiceState),
             voice.mVoiceAmrPath, voice.mVoiceWavPath, voice.mIsRecieved, voice.mSourceType})
            && db.changes() > 0;
        // A new row can only raise the count by one, so a cached count is adjusted instead of
        // thrown away: 3 becomes 4 for a received, unplayed message. If the watch has no cached
        // count, nothing is added, and the next unreadCountOfWatch counts the table with this row
        // in it.
        const auto counted = mUnreadCounts.find(unreadKey(voice.mUserId, voice.mWearId, voice.mImei));
        if (inserted && voice.mIsRecieved && !voice.mIsPlayed && counted != mUnreadCounts.end())
            ++*counted;
    });
    return inserted;
}

// Rewrites the message found by account, IMEI and voice id. mWearId is neither matched nor
// changed, and the voice id can't be changed this way, because the new value is also the one
// searched for.
bool QZ_FMDBEngine::updateLuvetraVoice(const QZ_LuvetraVoiceMode &voice)
{
    bool updated = false;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        updated = db.execute("update luvetra_voice set mVoiceTime = ?,mVoiceDuration = ?,mSource = ?,mIsPlayed = ?,"
                             "mVoiceId = ?,mVoiceState = ?,mVoiceAmrPath = ?,mVoiceWavPath = ?,mIsRecieved = ? ,"
                             "mSourceType = ? where mUserId = ? and mImei = ? and mVoiceId = ?",
                             {voice.mVoiceTime, double(voice.mVoiceDuration), voice.mSource, voice.mIsPlayed,
                              voice.mVoiceId, QZ_LuvetraVoiceMode::storedState(voice.mVoiceState),
                              voice.mVoiceAmrPath, voice.mVoiceWavPath, voice.mIsRecieved, voice.mSourceType,
                              voice.mUserId, voice.mImei, voice.mVoiceId})
            && db.changes() > 0;
        // The row's earlier played state isn't known here, so the change to the count can't be
        // worked out; all cached counts are dropped and recounted on demand.
        if (updated)
            mUnreadCounts.clear();
    });
    qCDebug(lcDatabase, "更新数据库：：：suc？＝%d", int(updated));
    return updated;
}

// Reads the whole history of one watch, oldest first. Messages with the same time keep the order
// in which rowid ranks them, so repeated reads agree.
QList<QZ_LuvetraVoiceMode> QZ_FMDBEngine::getLuvetraVoiceWithWearIDWithImei(const QString &wearId,
                                                                            const QString &imei)
{
    QList<QZ_LuvetraVoiceMode> voices;
    const QString uid = loginUid();
    if (uid.isEmpty())
        return voices;
    static const QByteArray sql = QByteArray("SELECT ") + kVoiceColumns
        + " FROM luvetra_voice where mWearId = ? and mImei = ? and mUserId = ? order by mVoiceTime, rowid";
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        db.execute(sql.constData(), {wearId, imei, uid}, [&](const QZ_SqlConnection::Row &row) {
            voices.append(voiceFromRow(row, uid));
            return true;
        });
    });
    return voices;
}

// Reads one page counted from the newest message but returns it oldest first. With messages 1 to
// 10, skippedNewest 3 and count 4, the query yields 7, 6, 5, 4 and the reversal makes it 4, 5, 6,
// 7.
QList<QZ_LuvetraVoiceMode> QZ_FMDBEngine::getLuvetraVoicePageWithWearIDWithImei(const QString &wearId,
                                                                                const QString &imei, int skippedNewest,
                                                                                int count)
{
    QList<QZ_LuvetraVoiceMode> voices;
    const QString uid = loginUid();
    // The check on count also matters for the SQL: SQLite takes a negative limit as no limit,
    // which would return the whole history.
    if (uid.isEmpty() || count <= 0 || skippedNewest < 0)
        return voices;
    // Read backwards along the per-watch time index, so a page costs the same in any history.
    static const QByteArray sql = QByteArray("SELECT ") + kVoiceColumns
        + " FROM luvetra_voice where mWearId = ? and mImei = ? and mUserId = ? order by mVoiceTime desc, rowid desc "
          "limit ? offset ?";
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        db.execute(sql.constData(), {wearId, imei, uid, count, skippedNewest}, [&](const QZ_SqlConnection::Row &row) {
            voices.append(voiceFromRow(row, uid));
            return true;
        });
    });
    std::reverse(voices.begin(), voices.end());
    return voices;
}

QList<QZ_LuvetraVoiceMode> QZ_FMDBEngine::getLuvetraVoiceWithWearIDWithImeiWithViceID(const QString &wearId,
                                                                                     const QString &imei,
                                                                                     const QString &voiceId)
{
    QList<QZ_LuvetraVoiceMode> voices;
    const QString uid = loginUid();
    if (uid.isEmpty())
        return voices;
    // "+" keeps the watch columns out of the index choice: matched with the time order they would
    // pick the per-watch index and read the whole history instead of the message's own rows.
    static const QByteArray sql = QByteArray("SELECT ") + kVoiceColumns
        + " FROM luvetra_voice where +mWearId = ? and +mImei = ? and mUserId = ? and mVoiceId = ? order by "
          "mVoiceTime, rowid";
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        db.execute(sql.constData(), {wearId, imei, uid, voiceId}, [&](const QZ_SqlConnection::Row &row) {
            voices.append(voiceFromRow(row, uid));
            return true;
        });
    });
    return voices;
}

// Removes the message from every watch of the account that holds this voice id; the overload by
// IMEI below is the narrower one. True means at least one row went.
bool QZ_FMDBEngine::deleteLuvetraVoiceWithSoundId(const QString &voiceId)
{
    const QString uid = loginUid();
    if (uid.isEmpty())
        return false;
    bool deleted = false;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        deleted = db.execute("delete from luvetra_voice where mVoiceId = ? and mUserId = ?", {voiceId, uid})
            && db.changes() > 0;
        // Cleared even when nothing was deleted, which costs no more than a recount. The deleted
        // rows may have been unread and may belong to several watches, so no single count could be
        // adjusted.
        mUnreadCounts.clear();
    });
    return deleted;
}

bool QZ_FMDBEngine::deleteLuvetraVoiceWithImeiWithSoundId(const QString &imei, const QString &voiceId)
{
    const QString uid = loginUid();
    if (uid.isEmpty())
        return false;
    bool deleted = false;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        deleted = db.execute("delete from luvetra_voice where mImei = ? and mVoiceId = ? and mUserId = ?",
                             {imei, voiceId, uid})
            && db.changes() > 0;
        mUnreadCounts.clear();
    });
    return deleted;
}

// Removes the account's whole history for one device, whatever mWearId its rows carry. False can
// mean a failed statement or simply no rows to delete.
bool QZ_FMDBEngine::deleteLuvetraVoiceWithDeviceImei(const QString &imei)
{
    const QString uid = loginUid();
    if (uid.isEmpty())
        return false;
    bool deleted = false;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        deleted = db.execute("delete from luvetra_voice where mImei = ? and mUserId = ?", {imei, uid})
            && db.changes() > 0;
        mUnreadCounts.clear();
    });
    return deleted;
}

// Empties the table for all accounts, with no login needed, and leaves the table itself in place.
// Unlike the other deletes it returns true for an already empty table, since only the statement's
// success is checked.
bool QZ_FMDBEngine::dropTabelLuvetra_voice()
{
    bool ok = false;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        ok = db.execute("Delete From luvetra_voice");
        mUnreadCounts.clear();
    });
    return ok;
}

// Counts in the table on the first call for a watch and answers from the cache afterwards. Any new
// code that changes mIsPlayed or mIsRecieved, or removes rows, must adjust or clear mUnreadCounts
// within the same block, or this keeps returning the old number.
int QZ_FMDBEngine::unreadCountOfWatch(const QString &wearId, const QString &imei)
{
    const QString uid = loginUid();
    if (uid.isEmpty() || wearId.isEmpty() || imei.isEmpty())
        return 0;
    int count = 0;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        const QString key = unreadKey(uid, wearId, imei);
        const auto counted = mUnreadCounts.constFind(key);
        if (counted != mUnreadCounts.cend()) {
            count = *counted;
            return;
        }
        // A message counts when it was received and not played. A NULL mIsPlayed is taken as not
        // played, while a NULL mIsRecieved leaves the row out.
        const bool read = db.execute("SELECT COUNT(*) FROM luvetra_voice WHERE mWearId = ? AND mImei = ? AND mUserId = ? "
                                     "AND mIsRecieved AND NOT IFNULL(mIsPlayed, 0)",
                                     {wearId, imei, uid}, [&](const QZ_SqlConnection::Row &row) {
                                         count = int(row.toInt64(0));
                                         return false;
                                     });
        // A failed read isn't cached: the caller gets 0 this time, but the next call asks the
        // table again.
        if (read)
            mUnreadCounts.insert(key, count);
    });
    return count;
}

// Collects the audio paths named by any row, regardless of login. No value means the names can't
// be known, which differs from an empty set: after a damaged history was set aside, its rows are
// no longer in this table, so the list would be incomplete.
std::optional<QSet<QString>> QZ_FMDBEngine::fileNamesOfEveryAccount()
{
    if (mHistoryKeptAside)
        return std::nullopt;
    QSet<QString> names;
    bool read = false;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        read = db.execute("SELECT mVoiceAmrPath, mVoiceWavPath FROM luvetra_voice", {}, [&](const QZ_SqlConnection::Row &row) {
            names << row.text(0) << row.text(1);
            return true;
        });
    });
    if (!read)
        return std::nullopt;
    return names;
}

// Stores a batch of notices and returns those that were not already there, in their incoming
// order. Without a login nothing can be compared, so the whole batch comes back as new though none
// of it is stored.
QVariantList QZ_FMDBEngine::insertPushMsgArr(const QVariantList &records)
{
    const QString uid = loginUid();
    if (uid.isEmpty() || records.isEmpty()) {
        if (uid.isEmpty())
            qWarning("push notices not stored: no account is logged in");
        return records;
    }
    QVariantList fresh;
    // One transaction covers the batch and the trimming, so there is one commit instead of one per
    // notice, and other blocks see the table before or after, not between.
    mDBQueue->inTransaction([&](QZ_SqlConnection &db) {
        for (const QVariant &item : records) {
            const QVariantMap record = item.toMap();
            const auto value = [&record](const char *key) { return record.value(QLatin1String(key)); };
            // The unique index on (userId, msgId) turns a repeated id into no insert at all.
            const bool ok = db.execute(
                "insert or ignore into qz_pushmsg (msgId, address, content, functionName, imei, latitude, "
                "longitude, memberId, operationTime, title, isReaded, jsonData, type, userId) "
                "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {value("id"), value("address"), value("content"), value("functionName"), value("imei"),
                 value("latitude"), value("longitude"), value("memberId"), value("operationTime"), value("title"),
                 false, QStringLiteral(""), value("type"), uid});
            // A notice whose insert failed is still reported as new; only one that was skipped as
            // a duplicate is held back.
            if (!ok || db.changes() > 0)
                fresh.append(item);
        }
        // Trims the account to its latest stored notices, judged by msgIndex and not by
        // operationTime. With a limit of 3 and indexes 10 to 14, offset 3 finds 11, so 10 and 11
        // go and 12 to 14 stay. With 3 rows or fewer the inner select gives NULL and nothing is
        // deleted.
        db.execute("delete from qz_pushmsg where userId = ? and msgIndex <= (select msgIndex from qz_pushmsg "
                   "where userId = ? order by msgIndex desc limit 1 offset ?)",
                   {uid, uid, QZ_FMDBSchema::kPushHistoryPerAccount});
        return true;
    });
    return fresh;
}

// Reads a page by position, newest time first; a negative offset counts as 0. Positions shift when
// a notice is stored or deleted between two pages, which readPushMsgAfter avoids by continuing
// from a record.
QVariantList QZ_FMDBEngine::readPushMsgWithRowNum(int offset, int count)
{
    QVariantList records;
    const QString uid = loginUid();
    if (uid.isEmpty() || count <= 0)
        return records;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        db.execute("select msgIndex, msgId, address, content, functionName, imei, latitude, longitude, memberId, "
                   "operationTime, title, isReaded, type from qz_pushmsg where userId = ? "
                   "order by operationTime desc, msgIndex desc limit ? offset ?",
                   {uid, count, qMax(offset, 0)}, [&](const QZ_SqlConnection::Row &row) {
                       records.append(pushRecordFromRow(row));
                       return true;
                   });
    });
    return records;
}

// Continues the list below lastRead, which must still carry its msgIndex and operationTime. After
// time 500 and index 8 come rows with time 500 and an index below 8, then earlier times, then rows
// without a time.
QVariantList QZ_FMDBEngine::readPushMsgAfter(const QVariantMap &lastRead, int count)
{
    QVariantList records;
    const QString uid = loginUid();
    if (uid.isEmpty() || count <= 0)
        return records;
    // The same order as the pages by row number: time (NULL last), then the later stored first.
    // The time is bound as read; the column's numeric affinity compares it as the stored value.
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        db.execute("select msgIndex, msgId, address, content, functionName, imei, latitude, longitude, memberId, "
                   "operationTime, title, isReaded, type from qz_pushmsg where userId = ?1 "
                   "and (operationTime < ?2 or (operationTime is ?2 and msgIndex < ?3) "
                   "or (operationTime is null and ?2 is not null)) "
                   "order by operationTime desc, msgIndex desc limit ?4",
                   {uid, lastRead.value(QStringLiteral("operationTime")), lastRead.value(QStringLiteral("msgIndex")).toInt(),
                    count},
                   [&](const QZ_SqlConnection::Row &row) {
                       records.append(pushRecordFromRow(row));
                       return true;
                   });
    });
    return records;
}

// Returns every notice with a higher msgIndex, in storing order and without a limit. The given
// index itself is excluded, so passing the last one seen brings no repeat.
QVariantList QZ_FMDBEngine::readPushMsgStoredAfter(int msgIndex)
{
    QVariantList records;
    const QString uid = loginUid();
    if (uid.isEmpty())
        return records;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        db.execute("select msgIndex, msgId, address, content, functionName, imei, latitude, longitude, memberId, "
                   "operationTime, title, isReaded, type from qz_pushmsg where userId = ? and msgIndex > ? "
                   "order by msgIndex",
                   {uid, msgIndex}, [&](const QZ_SqlConnection::Row &row) {
                       records.append(pushRecordFromRow(row));
                       return true;
                   });
    });
    return records;
}

// The account condition keeps an index that belongs to another account from being deleted; that
// case returns false, like an unknown index.
bool QZ_FMDBEngine::deleteOnePushMsg(int msgIndex)
{
    const QString uid = loginUid();
    if (uid.isEmpty())
        return false;
    bool deleted = false;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        deleted = db.execute("delete from qz_pushmsg where msgIndex = ? and userId = ?", {msgIndex, uid})
            && db.changes() > 0;
    });
    return deleted;
}

// True means the statement ran, even if the account has no notices, whereas markOneMsgRead also
// needs a matching row.
bool QZ_FMDBEngine::markAllPushMsgReaded()
{
    const QString uid = loginUid();
    if (uid.isEmpty())
        return false;
    bool ok = false;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        ok = db.execute("update qz_pushmsg set isReaded = 1 where userId = ?", {uid});
    });
    return ok;
}

// SQLite counts matched rows as changed even if the value stays the same, so marking a notice that
// is already read returns true again.
bool QZ_FMDBEngine::markOneMsgRead(int msgIndex)
{
    const QString uid = loginUid();
    if (uid.isEmpty())
        return false;
    bool marked = false;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        marked = db.execute("update qz_pushmsg set isReaded = 1 where msgIndex = ? and userId = ?", {msgIndex, uid})
            && db.changes() > 0;
    });
    return marked;
}

// Gives the IMEI of the oldest unread notice by time, with msgIndex deciding between equal times.
// The string stays null when nobody is logged in or no unread notice is found.
QString QZ_FMDBEngine::queryUnreadPushMsg()
{
    QString imei;
    const QString uid = loginUid();
    if (uid.isEmpty())
        return imei;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) {
        db.execute("select imei from qz_pushmsg where userId = ? and isReaded = 0 "
                   "order by operationTime, msgIndex limit 1",
                   {uid}, [&](const QZ_SqlConnection::Row &row) {
                       imei = row.isNull(0) ? QStringLiteral("") : row.text(0);
                       return false;
                   });
    });
    return imei;
}

std::uint64_t QZ_FMDBEngine::blocksRun() const
{
    return mDBQueue->blocksRun();
}

// Removes only the logged-in account's notices and keeps the table. No result is returned, so a
// failed statement goes unnoticed by the caller.
void QZ_FMDBEngine::deletePushMsgTable()
{
    const QString uid = loginUid();
    if (uid.isEmpty())
        return;
    mDBQueue->inDatabase([&](QZ_SqlConnection &db) { db.execute("Delete From qz_pushmsg where userId = ?", {uid}); });
}
