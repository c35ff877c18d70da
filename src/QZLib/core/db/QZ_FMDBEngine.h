#pragma once

#include "QZ_LuvetraVoiceMode.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <optional>

class QZ_DatabaseQueue;
class QZ_SqlConnection;

// Size: one class because both tables live in the one file and run on the one serial queue; each query is a
// short block of statements.
// The application's one database file, "Luvetra_Voice.sqlite3" in the documents folder: the chat
// messages exchanged with the watches and the watches' push notices. Every operation runs its
// statements as one block on the engine's serial queue and waits for it, from any thread.
// Both tables are kept per account: a chat row carries its owner's uid, a push row the uid of the
// account that received it; reads and changes only ever see the logged-in account's rows.
// Creating the engine brings a file written by an earlier version up to the current schema
// (QZ_FMDBSchema) with its rows kept; a file that is no database or fails SQLite's quick check is
// kept aside (QZ_DamagedFiles) and a fresh one made in its place.
class QZ_FMDBEngine {
public:
    static QZ_FMDBEngine *shareQZFMDBEngine();
    static void destoryShareQZFMDBEngine();
    static QString databasePath();

    ~QZ_FMDBEngine();

    // Chat messages. Each returns true when a row was stored, changed or removed.
    bool insertLuvetraVoiceTable(const QZ_LuvetraVoiceMode &voice); // false for a duplicate
    bool updateLuvetraVoice(const QZ_LuvetraVoiceMode &voice);
    QList<QZ_LuvetraVoiceMode> getLuvetraVoiceWithWearIDWithImei(const QString &wearId, const QString &imei);
    // The count messages before the newest skipped ones, by time like the whole history: a long
    // chat read from its end, a page at a time.
    QList<QZ_LuvetraVoiceMode> getLuvetraVoicePageWithWearIDWithImei(const QString &wearId, const QString &imei,
                                                                    int skippedNewest, int count);
    QList<QZ_LuvetraVoiceMode> getLuvetraVoiceWithWearIDWithImeiWithViceID(const QString &wearId,
                                                                           const QString &imei,
                                                                           const QString &voiceId);
    bool deleteLuvetraVoiceWithSoundId(const QString &voiceId);
    // The one message of that watch: ids are the watch's or the phone's own, so another watch may
    // use the same id.
    bool deleteLuvetraVoiceWithImeiWithSoundId(const QString &imei, const QString &voiceId);
    // The messages received and not yet played of one watch for the logged-in account: counted
    // once, then kept as messages are stored, played and removed, so that every report that
    // redraws a watch's badge does not read the watch's whole conversation.
    int unreadCountOfWatch(const QString &wearId, const QString &imei);
    bool deleteLuvetraVoiceWithDeviceImei(const QString &imei);
    // Empties the chat table of every account (the whole cache is being cleared); true on success.
    bool dropTabelLuvetra_voice();
    // Every file name in the chat rows of every account (both path fields, text included); none
    // when the table cannot be read, or when this engine kept a damaged file aside (the names its
    // rows held are not known).
    std::optional<QSet<QString>> fileNamesOfEveryAccount();

    // Push notices: records with the keys "id", "address", "content", "functionName", "imei",
    // "latitude", "longitude", "memberId", "operationTime", "title", "type" (and on reading
    // "isReaded" and "msgIndex").
    void createPushMsgTable(); // when missing; creation makes it with the rest of the schema
    // All in one transaction. A record whose "id" (present, not 0) is stored for the account
    // already is left out; then only the newest kPushHistoryPerAccount rows are kept. Returns the
    // records that are no such repeat (all of them when nothing could be stored).
    QVariantList insertPushMsgArr(const QVariantList &records);
    QVariantList readPushMsgWithRowNum(int offset, int count); // newest first
    // The next count notices after the record read last, newest first: found by its time and
    // "msgIndex", so notices stored or dropped meanwhile move no page boundary.
    QVariantList readPushMsgAfter(const QVariantMap &lastRead, int count);
    QVariantList readPushMsgStoredAfter(int msgIndex);        // in the order they were stored
    bool deleteOnePushMsg(int msgIndex);  // false when no such row
    bool markAllPushMsgReaded();          // true when the statement succeeded
    bool markOneMsgRead(int msgIndex);    // false when no such row
    QString queryUnreadPushMsg();         // IMEI of the oldest unread notice; a null string when none
    void deletePushMsgTable();

    // Blocks run on the queue so far: each one wait of its caller and at most one transaction.
    std::uint64_t blocksRun() const;

private:
    QZ_FMDBEngine();

    std::unique_ptr<QZ_SqlConnection> mDB; // direct connection, only while the engine is being created
    std::unique_ptr<QZ_DatabaseQueue> mDBQueue;
    QString mTableName;
    bool mHistoryKeptAside = false;
    // Unread counts asked for so far, by account, wearer and imei: kept through the engine's own
    // inserts, dropped by its other writes; read and written only inside the queue's blocks.
    QHash<QString, int> mUnreadCounts;
};
