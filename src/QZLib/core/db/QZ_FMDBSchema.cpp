#include "QZ_FMDBSchema.h"

#include "QZ_DatabaseLog.h"
#include "QZ_SchemaMigration.h"
#include "QZ_SqlConnection.h"

#include <QDebug>
#include <array>

namespace {
// The account that received a push notice. Files made before it existed gain it on upgrade; their
// old rows keep NULL there and belong to no account.
const QString kPushAccountColumn = QStringLiteral("userId");

const char *const kVoiceCreate =
    "CREATE TABLE IF NOT EXISTS '%1' (mUserId TEXT DEFAULT NULL,mWearId TEXT DEFAULT NULL,mImei TEXT DEFAULT "
    "NULL,mVoiceTime TEXT DEFAULT NULL,mVoiceDuration Float DEFAULT 0,mSource TEXT DEFAULT NULL,mIsPlayed Boolen "
    "DEFAULT 0,mVoiceId TEXT DEFAULT NULL,mSourceType TEXT DEFAULT NULL,mVoiceState INTEGER DEFAULT "
    "0,mVoiceAmrPath TEXT DEFAULT NULL,mVoiceWavPath TEXT DEFAULT NULL,mIsRecieved Boolen DEFAULT 0);";
const char *const kPushCreate =
    "CREATE TABLE IF NOT EXISTS '%1' (msgIndex integer primary key autoincrement, msgId Long DEFAULT 0, address "
    "TEXT DEFAULT NULL, content TEXT DEFAULT NULL, functionName TEXT DEFAULT NULL, imei TEXT DEFAULT NULL, "
    "latitude Double DEFAULT 0, longitude Double DEFAULT 0, memberId Long DEFAULT 0, operationTime Long DEFAULT "
    "0, title TEXT DEFAULT NULL, isReaded Boolen DEFAULT 0, jsonData TEXT DEFAULT NULL, type int DEFAULT 0);";
const char *const kPushAddAccount = "ALTER TABLE qz_pushmsg ADD COLUMN userId TEXT DEFAULT NULL";

bool createTables(QZ_SqlConnection &db)
{
    if (!db.tableExists(QZ_FMDBSchema::kVoiceTable)) {
        if (!db.executeScript(QString::fromLatin1(kVoiceCreate).arg(QZ_FMDBSchema::kVoiceTable).toUtf8()))
            return false;
        qCDebug(lcDatabase, "create success");
    }
    QZ_FMDBSchema::createPushMsgTable(db);
    return db.tableExists(QZ_FMDBSchema::kPushTable) && db.columnExists(QZ_FMDBSchema::kPushTable, kPushAccountColumn);
}

// Chat rows are read per account and watch in time order, and found per account by message id;
// push notices are paged per account by time, and the oldest unread one is looked up.
bool createReadIndexes(QZ_SqlConnection &db)
{
    return db.executeScript(
        "CREATE INDEX IF NOT EXISTS luvetra_voice_account_watch_time "
        "ON luvetra_voice (mUserId, mImei, mWearId, mVoiceTime);"
        "CREATE INDEX IF NOT EXISTS luvetra_voice_account_message ON luvetra_voice (mUserId, mVoiceId);"
        "CREATE INDEX IF NOT EXISTS qz_pushmsg_account_time ON qz_pushmsg (userId, operationTime);"
        "CREATE INDEX IF NOT EXISTS qz_pushmsg_account_unread_time ON qz_pushmsg (userId, isReaded, operationTime);");
}

// A notice id (present and not 0) is stored once per account, so a repeated push is not kept
// twice; earlier files lose their repeats (the first copy stays) and the history beyond the bound.
bool boundPushNotices(QZ_SqlConnection &db)
{
    return db.executeScript(
               "DELETE FROM qz_pushmsg WHERE msgId IS NOT NULL AND msgId <> 0 AND msgIndex NOT IN "
               "(SELECT MIN(msgIndex) FROM qz_pushmsg WHERE msgId IS NOT NULL AND msgId <> 0 GROUP BY userId, msgId);"
               "CREATE UNIQUE INDEX IF NOT EXISTS qz_pushmsg_account_notice ON qz_pushmsg (userId, msgId) "
               "WHERE msgId IS NOT NULL AND msgId <> 0;")
        && db.execute("DELETE FROM qz_pushmsg WHERE msgIndex IN (SELECT msgIndex FROM (SELECT msgIndex, ROW_NUMBER() "
                      "OVER (PARTITION BY userId ORDER BY msgIndex DESC) AS newer FROM qz_pushmsg) WHERE newer > ?)",
                      {QZ_FMDBSchema::kPushHistoryPerAccount});
}

// Each stored notice trims the account's history and wakes the open list to read what came
// after its newest row: both go by the account's rows in storage order, which without this index
// meant sorting every stored notice of the account at each push.
bool indexPushStorageOrder(QZ_SqlConnection &db)
{
    return db.executeScript("CREATE INDEX IF NOT EXISTS qz_pushmsg_account_stored ON qz_pushmsg (userId, msgIndex);");
}

// A chat message (its id with the account and the watch) is stored once, so two writers that both
// found it missing cannot both keep it; earlier files lose their repeats (the first copy stays).
// A row missing one of the three is no known message and stays.
bool uniqueChatMessages(QZ_SqlConnection &db)
{
    return db.executeScript(
        "DELETE FROM luvetra_voice WHERE mUserId IS NOT NULL AND mImei IS NOT NULL AND mVoiceId IS NOT NULL "
        "AND rowid NOT IN (SELECT MIN(rowid) FROM luvetra_voice WHERE mUserId IS NOT NULL AND mImei IS NOT NULL "
        "AND mVoiceId IS NOT NULL GROUP BY mUserId, mImei, mVoiceId);"
        "CREATE UNIQUE INDEX IF NOT EXISTS luvetra_voice_account_watch_message "
        "ON luvetra_voice (mUserId, mImei, mVoiceId);");
}

// Never renumber or change a step that has shipped: files already carry its number.
constexpr std::array<QZ_SchemaStep, 5> kSteps{{
    {1, "chat and push tables, the push table's account column", &createTables},
    {2, "indexes of the reads per account, watch and time", &createReadIndexes},
    {3, "push notices unique by id per account, a bounded history", &boundPushNotices},
    {4, "push notices per account in storage order", &indexPushStorageOrder},
    {5, "chat messages unique by id per account and watch", &uniqueChatMessages},
}};
} // namespace

bool QZ_FMDBSchema::upgrade(QZ_SqlConnection &db)
{
    return QZ_SchemaMigration::apply(db, kSteps);
}

int QZ_FMDBSchema::latestVersion()
{
    return kSteps.back().version;
}

void QZ_FMDBSchema::createPushMsgTable(QZ_SqlConnection &db)
{
    if (!db.isOpen())
        return;
    if (!db.tableExists(kPushTable))
        db.executeScript(QString::fromLatin1(kPushCreate).arg(kPushTable).toUtf8());
    if (db.tableExists(kPushTable) && !db.columnExists(kPushTable, kPushAccountColumn))
        db.executeScript(kPushAddAccount);
}
