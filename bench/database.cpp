// The database engine against raw sqlite3 doing the same work: each engine operation beside a
// hand-written sqlite3 version that takes the same records, runs the same statements with the same
// transaction boundaries (one transaction per call where the engine stores one row per call, one
// for a whole list where it stores a list) on a file of the same schema, journal mode (WAL) and
// synchronous setting (NORMAL), and returns the same records. Several rounds on fresh files, engine
// and raw in turn; prints each operation's median times and their ratio engine / raw.
#include "BenchVerdict.h"
#include "QZ_CorePorts.h"
#include "QZ_FMDBEngine.h"
#include "QZ_FMDBSchema.h"
#include "QZ_GlobalData.h"
#include "QZ_Paths.h"
#include "QZ_Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace
{
// An odd number of rounds gives the median one true middle value. Since the sides swap places each
// round, raw runs first in four of the seven and the engine in three.
constexpr int kRounds = 7;
// This is both the signed-in account's list and the size of each other account's list. It equals
// the history bound, so the first insert fills the account without anything being trimmed.
constexpr int kPushRows = 2000;
constexpr int kVoiceRows = 500;
constexpr int kPage = 30;
constexpr int kMarks = 200;
constexpr int kLargePushRows = 50000; // the table's rows: 25 accounts, each at its bounded history
constexpr int kLargePages = 100;
// The highest engine time allowed as a multiple of raw time: an operation that takes raw sqlite3
// 10 ms may take the engine up to 13 ms.
constexpr double kGoal = 1.3;
const QString kUid = QStringLiteral("1001");
const QString kImei = QStringLiteral("861234567890123");
const QString kWearId = QStringLiteral("77");

// Builds the i-th notice. The id grows with i and stays unique across accounts, because each
// caller passes its own range of numbers; equal ids would risk being skipped as already stored.
QVariantMap notice(int i)
{
    // The time is scattered on purpose of the ordering work: the offset is 997,794 for i = 126 but
    // wraps to 5,710 for i = 127 (1,005,713 less 1,000,003). Insertion order therefore differs
    // from time order, and the page queries cannot simply follow the row index.
    return {{"id", 900000 + i},
            {"address", "school gate"},
            {"content", "arrived at school"},
            {"functionName", "fence"},
            {"imei", kImei},
            {"latitude", 22.5},
            {"longitude", 113.9},
            {"memberId", 55},
            {"operationTime", 1700000000000LL + (i * 7919LL) % 1000003},
            {"title", "notice"},
            {"type", 3}};
}

QVariantList notices(int from, int count)
{
    QVariantList records;
    for (int i = from; i < from + count; ++i)
        records << notice(i);
    return records;
}

// Builds the i-th chat record. The same i gives the same user, imei and voice id whatever played
// is, so the played variant addresses the row the unplayed one inserted.
QZ_LuvetraVoiceMode voice(int i, bool played = false)
{
    QZ_LuvetraVoiceMode v;
    v.mUserId = kUid;
    v.mWearId = kWearId;
    v.mImei = kImei;
    // The number keeps 14 digits for every i used here, so comparing these times as text gives the
    // same order as comparing them as numbers.
    v.mVoiceTime = QString::number(20240101000000LL + i);
    v.mVoiceDuration = 4.5f;
    v.mSource = "T";
    v.mVoiceId = QString("v%1").arg(i);
    v.mSourceType = "DF";
    v.mVoiceState = QZ_LuvetraVoiceMode::State::Received;
    v.mVoiceAmrPath = v.mVoiceId + ".amr";
    v.mVoiceWavPath = v.mVoiceId + ".wav";
    v.mIsRecieved = true;
    v.mIsPlayed = played;
    return v;
}

// The records both sides store, made before any timing.
struct Inputs {
    QVariantList pushList = notices(0, kPushRows);
    // Other accounts' histories, which fill the table to 50,000 rows around the one read.
    QList<QPair<QString, QVariantList>> otherAccounts;
    QList<QZ_LuvetraVoiceMode> voices, playedVoices;
    Inputs()
    {
        // Starts at 1 because account 0 would be the signed-in one, whose notices are pushList.
        // That leaves 24 accounts, 1002 to 1025, with numbers from 2,000 up to 49,999, so no id
        // repeats.
        for (int account = 1; account < kLargePushRows / kPushRows; ++account)
            otherAccounts.append({QString::number(kUid.toInt() + account), notices(account * kPushRows, kPushRows)});
        for (int i = 0; i < kVoiceRows; ++i) {
            voices << voice(i);
            playedVoices << voice(i, true);
        }
    }
};
// Hands both sides the same records, built on the first call and kept until the program ends. The
// first call has to come before any timer starts, or one operation would be charged for building
// them.
const Inputs &inputs()
{
    static const Inputs made;
    return made;
}

// Spread over the logged-in account's whole history, which the engine bounds at 2,000 rows.
int largePageOffset(int page)
{
    // Integer steps from the first full page to the last: page 0 starts at row 0, page 1 at 1970 /
    // 99 = 19, page 99 at 1970. No page runs past row 2,000, so each asks for 30 rows that exist
    // in a full history.
    return page * (kPushRows - kPage) / (kLargePages - 1);
}

// The operations, in the order they run; each returns a count of what it touched, checked alike
// on both sides.
const char *const kOperations[] = {
    "push list insert (2,000 rows, one call)",
    "chat insert (500 calls)",
    "push pages (2,000 rows, 30 a page)",
    "chat read (500 rows, 10 calls)",
    "chat update (500 calls)",
    "push mark read (200 calls)",
    "push oldest unread (200 calls)",
    "push pages of 30, 50,000 rows (100)",
};
// Taken from the table of names, so the loops follow its length. The switch in each side's run
// must keep the same order, since an operation is known only by its index.
constexpr int kOperationCount = int(std::size(kOperations));

// What runRound needs of a contestant. The operations share one file and build on each other: the
// reads, updates and marks find only what the earlier inserts stored, so they have to run in index
// order.
class Side
{
  public:
    virtual ~Side() = default;
    virtual long run(int operation) = 0;
    virtual void fillTo50000() = 0; // not timed
};

// Does each operation through the engine's public calls. It holds no state of its own: it uses
// whichever shared engine is open, so that engine must already be on this round's file.
class EngineSide : public Side
{
  public:
    long run(int operation) override
    {
        QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();
        long count = 0;
        switch (operation) {
        case 0:
            db->insertPushMsgArr(inputs().pushList);
            return kPushRows;
        case 1:
            for (const QZ_LuvetraVoiceMode &v : inputs().voices)
                count += db->insertLuvetraVoiceTable(v) ? 1 : 0;
            return count;
        case 2:
            for (int offset = 0; offset < kPushRows; offset += kPage)
                count += db->readPushMsgWithRowNum(offset, kPage).size();
            return count;
        case 3:
            // The whole chat is read ten times, so with all 500 messages stored the count is
            // 5,000.
            for (int i = 0; i < 10; ++i)
                count += db->getLuvetraVoiceWithWearIDWithImei(kWearId, kImei).size();
            return count;
        case 4:
            for (const QZ_LuvetraVoiceMode &v : inputs().playedVoices)
                count += db->updateLuvetraVoice(v) ? 1 : 0;
            return count;
        case 5:
            for (int index = 1; index <= kMarks; ++index)
                count += db->markOneMsgRead(index) ? 1 : 0;
            return count;
        case 6:
            for (int i = 0; i < kMarks; ++i)
                count += db->queryUnreadPushMsg().size();
            return count;
        default:
            for (int page = 0; page < kLargePages; ++page)
                count += db->readPushMsgWithRowNum(largePageOffset(page), kPage).size();
            return count;
        }
    }
    void fillTo50000() override
    {
        // The engine's insert takes no account, it works for the signed-in one, so the account is
        // switched before each list.
        QZ_GlobalData *global = QZ_GlobalData::shareQZData();
        for (const auto &[uid, records] : inputs().otherAccounts) {
            global->mLoginUidStr = uid;
            QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr(records);
        }
        // The timed page reads that follow are for kUid; without this they would read the last
        // filled account instead.
        global->mLoginUidStr = kUid;
    }
};

// What a careful hand-written sqlite3 version of the same operations does.
class RawSide : public Side
{
  public:
    // Opens an existing database file and never creates one, as the flags lack SQLITE_OPEN_CREATE:
    // the file and its tables must be there already. NOMUTEX drops SQLite's own locking of the
    // connection, so one thread at a time may use it.
    explicit RawSide(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_busy_timeout(mDb, 5000);
        // The synchronous and foreign_keys settings belong to a connection, not to the file, so
        // they have to be set here even though another connection made the file.
        sqlite3_exec(mDb, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", nullptr,
                     nullptr, nullptr);
    }
    ~RawSide() override
    {
        // Statements go before the connection, because sqlite3_close refuses to close while one is
        // left. Finalizing a null pointer does nothing, so statements that were never used need no
        // check; a new statement member has to be added to this list.
        for (sqlite3_stmt *statement : {mBegin, mCommit, mInsertPush, mTrimPush, mVoiceExists, mInsertVoice,
                                        mUpdateVoice, mReadVoices, mReadPage, mMarkRead, mOldestUnread})
            sqlite3_finalize(statement);
        sqlite3_close(mDb);
    }

    long run(int operation) override
    {
        long count = 0;
        switch (operation) {
        case 0:
            insertNotices(inputs().pushList, kUid);
            // The count is the number offered, not the number stored. The page reads of operation
            // 2 count the rows that really are in the table.
            return kPushRows;
        case 1:
            for (const QZ_LuvetraVoiceMode &v : inputs().voices)
                count += insertVoice(v) ? 1 : 0;
            return count;
        case 2:
            // Offsets 0, 30, up to 1980 make 67 pages, the last with 20 rows, so a full history
            // adds up to 2,000.
            for (int offset = 0; offset < kPushRows; offset += kPage)
                count += readPage(offset, kPage).size();
            return count;
        case 3:
            for (int i = 0; i < 10; ++i)
                count += readVoices().size();
            return count;
        case 4:
            for (const QZ_LuvetraVoiceMode &v : inputs().playedVoices)
                count += updateVoice(v) ? 1 : 0;
            return count;
        case 5:
            for (int index = 1; index <= kMarks; ++index)
                count += markRead(index) ? 1 : 0;
            return count;
        case 6:
            // Nothing is marked between these calls, so each finds the same notice. What is added
            // is the length of its imei, 15 characters, which makes 3,000 over 200 calls.
            for (int i = 0; i < kMarks; ++i)
                count += oldestUnread().size();
            return count;
        default:
            for (int page = 0; page < kLargePages; ++page)
                count += readPage(largePageOffset(page), kPage).size();
            return count;
        }
    }
    void fillTo50000() override
    {
        for (const auto &[uid, records] : inputs().otherAccounts)
            insertNotices(records, uid);
    }

  private:
    // Each statement is prepared on first use and kept in its own member.
    sqlite3_stmt *cached(sqlite3_stmt *&slot, const char *sql)
    {
        // The slot is a reference to the member, so the prepared statement lands there and later
        // calls skip the parsing. The SQL text counts only on the first call: a slot must always
        // be used with the same text.
        if (!slot)
            sqlite3_prepare_v2(mDb, sql, -1, &slot, nullptr);
        return slot;
    }
    static void bindText(sqlite3_stmt *st, int index, const QString &text)
    {
        // A null string becomes SQL NULL, while an empty one is stored as empty text.
        if (text.isNull()) {
            sqlite3_bind_null(st, index);
            return;
        }
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because utf8 is gone
        // when this method returns, before the statement is stepped.
        sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    // Takes the length from SQLite instead of looking for a terminator. An SQL NULL comes back as
    // a null string.
    static QString columnText(sqlite3_stmt *st, int column)
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)),
                                 sqlite3_column_bytes(st, column));
    }
    bool stepOnce(sqlite3_stmt *st)
    {
        // For statements that return no rows: success is SQLITE_DONE, and a row or an error gives
        // false. The reset makes the statement ready for new values but keeps the bound ones, so a
        // caller has to bind every parameter that changes.
        const bool done = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        return done;
    }

    // A notice already stored is skipped, and the account keeps its newest 2,000, as the engine does.
    QVariantList insertNotices(const QVariantList &records, const QString &uid)
    {
        QVariantList fresh;
        // One transaction around the whole list means one commit for 2,000 rows; without it each
        // insert would commit on its own.
        stepOnce(cached(mBegin, "BEGIN"));
        sqlite3_stmt *st = cached(
            mInsertPush, "insert or ignore into qz_pushmsg (msgId, address, content, functionName, imei, latitude, "
                         "longitude, memberId, "
                         "operationTime, title, isReaded, jsonData, type, userId) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const QVariant &item : records) {
            const QVariantMap r = item.toMap();
            sqlite3_bind_int64(st, 1, r.value("id").toLongLong());
            bindText(st, 2, r.value("address").toString());
            bindText(st, 3, r.value("content").toString());
            bindText(st, 4, r.value("functionName").toString());
            bindText(st, 5, r.value("imei").toString());
            sqlite3_bind_double(st, 6, r.value("latitude").toDouble());
            sqlite3_bind_double(st, 7, r.value("longitude").toDouble());
            sqlite3_bind_int64(st, 8, r.value("memberId").toLongLong());
            sqlite3_bind_int64(st, 9, r.value("operationTime").toLongLong());
            bindText(st, 10, r.value("title").toString());
            sqlite3_bind_int(st, 11, 0);
            sqlite3_bind_text(st, 12, "", 0, SQLITE_STATIC);
            sqlite3_bind_int64(st, 13, r.value("type").toLongLong());
            bindText(st, 14, uid);
            // An ignored duplicate finishes normally with zero changed rows, which is how it is
            // told from a stored notice and kept out of the list.
            if (!stepOnce(st) || sqlite3_changes(mDb) > 0)
                fresh.append(item);
        }
        // The subquery finds the newest row beyond the bound, and that row and all older ones go.
        // With 2,003 rows numbered 1 to 2003 and a bound of 2,000 it gives 3, so rows 1 to 3 are
        // deleted. With no row beyond the bound it gives NULL, the comparison is never true and
        // nothing is deleted.
        sqlite3_stmt *trim = cached(mTrimPush, "delete from qz_pushmsg where userId = ? and msgIndex <= (select "
                                               "msgIndex from qz_pushmsg where userId = ? order by msgIndex desc "
                                               "limit 1 offset ?)");
        bindText(trim, 1, uid);
        bindText(trim, 2, uid);
        sqlite3_bind_int(trim, 3, QZ_FMDBSchema::kPushHistoryPerAccount);
        stepOnce(trim);
        stepOnce(cached(mCommit, "COMMIT"));
        return fresh;
    }

    bool insertVoice(const QZ_LuvetraVoiceMode &v)
    {
        // IS instead of = lets a NULL match a NULL, so a record with a missing key field is still
        // recognised as already stored.
        sqlite3_stmt *check =
            cached(mVoiceExists, "SELECT 1 FROM luvetra_voice WHERE mVoiceId IS ? AND mUserId IS ? AND mImei IS ?");
        bindText(check, 1, v.mVoiceId);
        bindText(check, 2, v.mUserId);
        bindText(check, 3, v.mImei);
        const bool exists = sqlite3_step(check) == SQLITE_ROW;
        // Reset before the insert, so that the finished lookup does not keep its read transaction
        // open. There is no BEGIN here, so the insert commits by itself, one transaction per
        // message.
        sqlite3_reset(check);
        if (exists)
            return false;
        sqlite3_stmt *st = cached(
            mInsertVoice,
            "insert into luvetra_voice (mUserId,mWearId,mImei,mVoiceTime,mVoiceDuration,mSource,mIsPlayed,mVoiceId,"
            "mVoiceState,mVoiceAmrPath,mVoiceWavPath,mIsRecieved,mSourceType) values(?,?,?,?,?,?,?,?,?,?,?,?,?)");
        bindText(st, 1, v.mUserId);
        bindText(st, 2, v.mWearId);
        bindText(st, 3, v.mImei);
        bindText(st, 4, v.mVoiceTime);
        sqlite3_bind_double(st, 5, v.mVoiceDuration);
        bindText(st, 6, v.mSource);
        sqlite3_bind_int(st, 7, v.mIsPlayed);
        bindText(st, 8, v.mVoiceId);
        sqlite3_bind_int64(st, 9, QZ_LuvetraVoiceMode::storedState(v.mVoiceState));
        bindText(st, 10, v.mVoiceAmrPath);
        bindText(st, 11, v.mVoiceWavPath);
        sqlite3_bind_int(st, 12, v.mIsRecieved);
        bindText(st, 13, v.mSourceType);
        return stepOnce(st) && sqlite3_changes(mDb) > 0;
    }

    // Rewrites the row found by user, imei and voice id, and returns false when there is none.
    // SQLite counts matched rows as changed even if the values are the same, so repeating an
    // update still returns true.
    bool updateVoice(const QZ_LuvetraVoiceMode &v)
    {
        sqlite3_stmt *st =
            cached(mUpdateVoice,
                   "update luvetra_voice set mVoiceTime = ?,mVoiceDuration = ?,mSource = ?,mIsPlayed = ?,mVoiceId = ?,"
                   "mVoiceState = ?,mVoiceAmrPath = ?,mVoiceWavPath = ?,mIsRecieved = ? ,mSourceType = ? "
                   "where mUserId = ? and mImei = ? and mVoiceId = ?");
        bindText(st, 1, v.mVoiceTime);
        sqlite3_bind_double(st, 2, v.mVoiceDuration);
        bindText(st, 3, v.mSource);
        sqlite3_bind_int(st, 4, v.mIsPlayed);
        bindText(st, 5, v.mVoiceId);
        sqlite3_bind_int64(st, 6, QZ_LuvetraVoiceMode::storedState(v.mVoiceState));
        bindText(st, 7, v.mVoiceAmrPath);
        bindText(st, 8, v.mVoiceWavPath);
        sqlite3_bind_int(st, 9, v.mIsRecieved);
        bindText(st, 10, v.mSourceType);
        // The last three parameters are the key of the where clause. The voice id is bound twice,
        // as a new value at 5 and as the key at 13, so the row keeps its id.
        bindText(st, 11, v.mUserId);
        bindText(st, 12, v.mImei);
        bindText(st, 13, v.mVoiceId);
        return stepOnce(st) && sqlite3_changes(mDb) > 0;
    }

    QList<QZ_LuvetraVoiceMode> readVoices()
    {
        QList<QZ_LuvetraVoiceMode> voices;
        // The rowid settles equal times in order of insertion, which keeps the result stable. The
        // column numbers below follow this select list, so the two must be changed together.
        sqlite3_stmt *st = cached(
            mReadVoices,
            "SELECT mWearId,mImei,mVoiceTime,mVoiceDuration,mSource,mIsPlayed,mVoiceId,mVoiceState,mVoiceAmrPath,"
            "mVoiceWavPath,mIsRecieved,mSourceType FROM luvetra_voice where mWearId = ? and mImei = ? and "
            "mUserId = ? order by mVoiceTime, rowid");
        bindText(st, 1, kWearId);
        bindText(st, 2, kImei);
        bindText(st, 3, kUid);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QZ_LuvetraVoiceMode v;
            // The user id is not among the selected columns; the where clause has already fixed it
            // to this value.
            v.mUserId = kUid;
            v.mWearId = columnText(st, 0);
            v.mImei = columnText(st, 1);
            v.mVoiceTime = columnText(st, 2);
            v.mVoiceDuration = float(sqlite3_column_double(st, 3));
            v.mSource = columnText(st, 4);
            v.mIsPlayed = sqlite3_column_int(st, 5) != 0;
            v.mVoiceId = columnText(st, 6);
            v.mVoiceState = QZ_LuvetraVoiceMode::stateOfStored(sqlite3_column_int64(st, 7));
            v.mVoiceAmrPath = columnText(st, 8);
            v.mVoiceWavPath = columnText(st, 9);
            v.mIsRecieved = sqlite3_column_int(st, 10) != 0;
            v.mSourceType = columnText(st, 11);
            voices.append(v);
        }
        // Ends the read transaction the select opened and readies the statement for the next call.
        sqlite3_reset(st);
        return voices;
    }

    QVariantList readPage(int offset, int count)
    {
        QVariantList records;
        // Newest first, with the higher msgIndex ahead where times are equal, so that consecutive
        // pages neither repeat nor skip a row. The limit is bound before the offset, the reverse
        // of this method's parameters.
        sqlite3_stmt *st = cached(
            mReadPage, "select msgIndex, msgId, address, content, functionName, imei, latitude, longitude, memberId, "
                       "operationTime, title, isReaded, type from qz_pushmsg where userId = ? "
                       "order by operationTime desc, msgIndex desc limit ? offset ?");
        bindText(st, 1, kUid);
        sqlite3_bind_int(st, 2, count);
        sqlite3_bind_int(st, 3, offset);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVariantMap record;
            // A NULL column leaves its key out of the record, so a reader can tell a missing value
            // from an empty text.
            const auto putText = [&](const char *key, int column) {
                if (sqlite3_column_type(st, column) != SQLITE_NULL)
                    record.insert(QLatin1String(key), columnText(st, column));
            };
            record.insert(QStringLiteral("msgIndex"), sqlite3_column_int(st, 0));
            putText("id", 1);
            putText("address", 2);
            putText("content", 3);
            putText("functionName", 4);
            putText("imei", 5);
            record.insert(QStringLiteral("latitude"), sqlite3_column_double(st, 6));
            record.insert(QStringLiteral("longitude"), sqlite3_column_double(st, 7));
            // A NULL reads as 0 here, so a notice with no member gets no memberId entry.
            if (sqlite3_column_int64(st, 8) > 0)
                record.insert(QStringLiteral("memberId"), sqlite3_column_int64(st, 8));
            putText("operationTime", 9);
            putText("title", 10);
            record.insert(QStringLiteral("isReaded"), sqlite3_column_int(st, 11) != 0);
            record.insert(QStringLiteral("type"), sqlite3_column_int(st, 12));
            records.append(record);
        }
        sqlite3_reset(st);
        return records;
    }

    bool markRead(int msgIndex)
    {
        // The account is part of the condition, so an index belonging to another account changes
        // nothing and returns false.
        sqlite3_stmt *st = cached(mMarkRead, "update qz_pushmsg set isReaded = 1 where msgIndex = ? and userId = ?");
        sqlite3_bind_int(st, 1, msgIndex);
        bindText(st, 2, kUid);
        return stepOnce(st) && sqlite3_changes(mDb) > 0;
    }

    QString oldestUnread()
    {
        // The page order reversed: earliest time first, then the lowest msgIndex. The result is an
        // empty string when nothing is unread.
        sqlite3_stmt *st = cached(mOldestUnread, "select imei from qz_pushmsg where userId = ? and isReaded = 0 "
                                                 "order by operationTime, msgIndex limit 1");
        bindText(st, 1, kUid);
        QString imei;
        if (sqlite3_step(st) == SQLITE_ROW)
            imei = columnText(st, 0);
        sqlite3_reset(st);
        return imei;
    }

    sqlite3 *mDb = nullptr;
    sqlite3_stmt *mBegin = nullptr, *mCommit = nullptr, *mInsertPush = nullptr, *mTrimPush = nullptr,
                 *mVoiceExists = nullptr, *mInsertVoice = nullptr, *mUpdateVoice = nullptr, *mReadVoices = nullptr,
                 *mReadPage = nullptr, *mMarkRead = nullptr, *mOldestUnread = nullptr;
};

double median(std::vector<double> values)
{
    // Sorts its own copy, so the caller's round order is kept. It needs at least one value; seven
    // give the one at index 3, and an even number would give the upper of the two middle ones.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs every operation once on a fresh file through one side; adds each one's milliseconds.
void runRound(Side &side, std::vector<std::vector<double>> &times, std::vector<long> &counts)
{
    for (int op = 0; op < kOperationCount; ++op) {
        // The other accounts are added just before the last operation and ahead of the timer, so
        // the earlier operations run on the small table and the filling is in no figure.
        if (op == kOperationCount - 1)
            side.fillTo50000();
        QElapsedTimer timer;
        timer.start();
        // Overwritten in each round, while the times pile up, so the counts compared at the end
        // are those of the last round.
        counts[size_t(op)] = side.run(op);
        times[size_t(op)].push_back(timer.nsecsElapsed() / 1e6);
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false")); // the engine's own log lines
    // Makes the shared records now, so that the first timed operation does not pay for them.
    inputs();
    QTemporaryDir dir;
    // Set before the data facade is used, so that preferences read or written in this run are
    // those in the temporary folder.
    QZ_Preferences::useFile(dir.filePath("preferences.ini"));
    QZ_CorePorts::install(); // the engine's account is the data facade's, as in the application
    QZ_GlobalData::shareQZData()->mLoginUidStr = kUid;

    std::vector<std::vector<double>> engineTimes(kOperationCount), rawTimes(kOperationCount);
    std::vector<long> engineCounts(kOperationCount), rawCounts(kOperationCount);
    for (int round = 0; round < kRounds; ++round) {
        // The raw side's file is made by the engine too, so both have the same schema and indexes.
        const QString engineFolder = dir.filePath(QString("engine%1").arg(round));
        const QString rawFolder = dir.filePath(QString("raw%1").arg(round));
        QZ_Paths::setDocumentsFolder(rawFolder);
        QZ_FMDBEngine::shareQZFMDBEngine();
        // Lets go of the file just made, so the raw side has it alone and the next call opens an
        // engine in another folder.
        QZ_FMDBEngine::destoryShareQZFMDBEngine();
        // The path follows the documents folder, so it has to be taken while that is still the raw
        // folder, before the switch below.
        RawSide raw(QZ_FMDBEngine::databasePath());
        QZ_Paths::setDocumentsFolder(engineFolder);
        QZ_FMDBEngine::shareQZFMDBEngine(); // opened before the timing, as the raw side's file is
        EngineSide engine;
        // Each side goes first in every other round.
        Side &first = round % 2 ? static_cast<Side &>(engine) : raw;
        // The cast gives both branches the common type Side, which the conditional needs because
        // the two classes are not related to each other.
        Side &second = round % 2 ? static_cast<Side &>(raw) : engine;
        // Times and counts are picked by the same test as the side: in round 0 raw is first and
        // fills rawTimes, in round 1 the engine is first and fills engineTimes. Changing one test
        // alone would swap the figures.
        runRound(first, round % 2 ? engineTimes : rawTimes, round % 2 ? engineCounts : rawCounts);
        runRound(second, round % 2 ? rawTimes : engineTimes, round % 2 ? rawCounts : engineCounts);
        // Closes this round's engine, so that the next round opens new ones in its own folders
        // instead of going on with this file.
        QZ_FMDBEngine::destoryShareQZFMDBEngine();
    }

    std::printf("database: engine against raw sqlite3 doing the same work (WAL, synchronous=NORMAL), "
                "median of %d rounds\n",
                kRounds);
    bool allMet = true;
    for (int op = 0; op < kOperationCount; ++op) {
        const double engine = median(engineTimes[size_t(op)]);
        const double raw = median(rawTimes[size_t(op)]);
        // Lower is better, and this is a ratio of two medians, not a median of per-round ratios.
        // One operation above the goal is enough to miss the verdict.
        const double ratio = engine / raw;
        allMet = allMet && ratio <= kGoal;
        std::printf("  %-42s engine %8.2f ms, raw %8.2f ms, ratio %.2f%s\n", kOperations[op], engine, raw, ratio,
                    engineCounts[size_t(op)] == rawCounts[size_t(op)] ? "" : "  (results differ!)");
    }
    printVerdict(allMet, "every operation at most %.1fx raw sqlite3", kGoal);
    // The exit code does not depend on the goal; the verdict is in the printed line.
    return 0;
}
