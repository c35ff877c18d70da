#include "QZTest.h"
#include "QZ_FMDBEngine.h"
#include "QZ_FMDBSchema.h"
#include "QZ_GlobalData.h"
#include "QZ_SchemaMigration.h"
#include "QZ_SqlConnection.h"
#include "RawDatabaseFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// The tables exactly as the versions before the numbered schema wrote them: both tables, then the
// push table's account column added by this ALTER on open.
const char *const kVoiceCreate =
    "CREATE TABLE IF NOT EXISTS 'luvetra_voice' (mUserId TEXT DEFAULT NULL,mWearId TEXT DEFAULT NULL,mImei TEXT "
    "DEFAULT NULL,mVoiceTime TEXT DEFAULT NULL,mVoiceDuration Float DEFAULT 0,mSource TEXT DEFAULT NULL,mIsPlayed "
    "Boolen DEFAULT 0,mVoiceId TEXT DEFAULT NULL,mSourceType TEXT DEFAULT NULL,mVoiceState INTEGER DEFAULT "
    "0,mVoiceAmrPath TEXT DEFAULT NULL,mVoiceWavPath TEXT DEFAULT NULL,mIsRecieved Boolen DEFAULT 0);";
const char *const kPushCreate =
    "CREATE TABLE IF NOT EXISTS 'qz_pushmsg' (msgIndex integer primary key autoincrement, msgId Long DEFAULT 0, "
    "address TEXT DEFAULT NULL, content TEXT DEFAULT NULL, functionName TEXT DEFAULT NULL, imei TEXT DEFAULT NULL, "
    "latitude Double DEFAULT 0, longitude Double DEFAULT 0, memberId Long DEFAULT 0, operationTime Long DEFAULT "
    "0, title TEXT DEFAULT NULL, isReaded Boolen DEFAULT 0, jsonData TEXT DEFAULT NULL, type int DEFAULT 0);";
const char *const kPushAddAccount = "ALTER TABLE qz_pushmsg ADD COLUMN userId TEXT DEFAULT NULL";

const QString kOldRowsImei = QStringLiteral("861234567890123");

void logInAs(const QString &uid)
{
    QZ_GlobalData::shareQZData()->mLoginUidStr = uid;
}

// Chat rows and push notices of two accounts, written as the versions before the numbered schema did.
void writeUnnumberedFile()
{
    RawDatabaseFile file;
    file.exec(kVoiceCreate);
    file.exec(kPushCreate);
    file.exec(kPushAddAccount);
    for (int i = 0; i < 40; ++i) {
        const QByteArray uid = i % 4 ? "1001" : "2002";
        file.exec("INSERT INTO luvetra_voice (mUserId, mWearId, mImei, mVoiceTime, mVoiceDuration, mSource, mVoiceId, "
                  "mSourceType, mVoiceState, mVoiceAmrPath, mIsRecieved) VALUES ('" + uid + "', '77', '"
                  + kOldRowsImei.toUtf8() + "', '2024010112" + QByteArray::number(1000 + i) + "', 3.5, 'T', 'v"
                  + QByteArray::number(i) + "', 'DF', 12, 'v" + QByteArray::number(i) + ".amr', 1)");
        file.exec("INSERT INTO qz_pushmsg (msgId, imei, content, operationTime, type, userId) VALUES ("
                  + QByteArray::number(500 + i) + ", '" + kOldRowsImei.toUtf8() + "', 'notice " + QByteArray::number(i)
                  + "', " + QByteArray::number(1700000000000LL + i) + ", 3, '" + uid + "')");
    }
}

bool createA(QZ_SqlConnection &db)
{
    return db.executeScript("CREATE TABLE a (x)");
}
bool createB(QZ_SqlConnection &db)
{
    return db.executeScript("CREATE TABLE b (x)");
}
bool createBThenFail(QZ_SqlConnection &db)
{
    createB(db);
    return false;
}
} // namespace

class TstFMDBUpgrade : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QZ_FMDBEngine::destoryShareQZFMDBEngine();
        QFile::remove(QZ_FMDBEngine::databasePath());
        logInAs("1001");
    }
    void cleanupTestCase() { QZ_FMDBEngine::destoryShareQZFMDBEngine(); }

    void fileOfTheLandedSchemaUpgradesWithEveryRowFound()
    {
        writeUnnumberedFile();
        QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();

        QCOMPARE(db->getLuvetraVoiceWithWearIDWithImei("77", kOldRowsImei).size(), 30);
        QCOMPARE(db->readPushMsgWithRowNum(0, 100).size(), 30);
        const QVariantMap newest = db->readPushMsgWithRowNum(0, 1).first().toMap();
        QCOMPARE(newest.value("content").toString(), QString("notice 39"));
        QCOMPARE(db->getLuvetraVoiceWithWearIDWithImeiWithViceID("77", kOldRowsImei, "v1").first().mVoiceAmrPath,
                 QString("v1.amr"));
        logInAs("2002");
        QCOMPARE(db->getLuvetraVoiceWithWearIDWithImei("77", kOldRowsImei).size(), 10);
        QCOMPARE(db->readPushMsgWithRowNum(0, 100).size(), 10);
        QCOMPARE(db->queryUnreadPushMsg(), kOldRowsImei);

        RawDatabaseFile file;
        QCOMPARE(file.text("PRAGMA user_version"), QString::number(QZ_FMDBSchema::latestVersion()));
        QCOMPARE(file.text("PRAGMA journal_mode"), QString("wal"));
        QCOMPARE(file.texts("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"),
                 (QStringList{"luvetra_voice_account_message", "luvetra_voice_account_watch_message",
                              "luvetra_voice_account_watch_time",
                              "qz_pushmsg_account_notice", "qz_pushmsg_account_stored", "qz_pushmsg_account_time",
                              "qz_pushmsg_account_unread_time"}));
        QCOMPARE(file.text("SELECT count(*) FROM luvetra_voice"), QString("40"));
        QCOMPARE(file.text("SELECT count(*) FROM qz_pushmsg"), QString("40"));
    }

    // Files written before notices were unique and bounded: a repeated id keeps its first copy,
    // notices without an id all stay, and each account keeps its newest rows up to the bound.
    void upgradeDropsRepeatedNoticesAndHistoryBeyondTheBound()
    {
        const int bound = QZ_FMDBSchema::kPushHistoryPerAccount;
        {
            RawDatabaseFile file;
            file.exec(kVoiceCreate);
            file.exec(kPushCreate);
            file.exec(kPushAddAccount);
            file.exec("BEGIN");
            const auto insert = [&file](const QByteArray &msgId, const QByteArray &uid) {
                file.exec("INSERT INTO qz_pushmsg (msgId, content, userId) VALUES (" + msgId + ", 'n" + msgId + "', '"
                          + uid + "')");
            };
            for (int id = 1; id <= bound; ++id)
                insert(QByteArray::number(id), "1001");
            insert(QByteArray::number(bound), "1001"); // a repeat
            for (const char *none : {"0", "0", "NULL", "NULL"})
                insert(none, "1001");
            insert(QByteArray::number(bound), "2002"); // the same id for another account
            file.exec("COMMIT");
        }
        QZ_FMDBEngine::shareQZFMDBEngine();
        RawDatabaseFile file;
        QCOMPARE(file.text("SELECT count(*) FROM qz_pushmsg WHERE userId = '1001'"), QString::number(bound));
        QCOMPARE(file.text(("SELECT count(*) FROM qz_pushmsg WHERE userId = '1001' AND msgId = " + QByteArray::number(bound)).constData()),
                 QString("1"));
        QCOMPARE(file.text("SELECT count(*) FROM qz_pushmsg WHERE userId = '1001' AND (msgId IS NULL OR msgId = 0)"),
                 QString("4"));
        QCOMPARE(file.text("SELECT min(msgId) FROM qz_pushmsg WHERE userId = '1001' AND msgId <> 0"), QString("5"));
        QCOMPARE(file.text("SELECT count(*) FROM qz_pushmsg WHERE userId = '2002'"), QString("1"));
    }

    // Files written while two writers could both store one message: each message of an account and
    // watch keeps its first copy, and every other row stays. A row is "account/watch/id" ("-" for
    // no id) and is named r<its place> in its picture path.
    void upgradeKeepsTheFirstCopyOfARepeatedMessage_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("three copies") << QStringList{"1001/A/v1", "1001/A/v1", "1001/A/v1"} << QStringList{"r0"};
        QTest::newRow("repeats among other messages")
            << QStringList{"1001/A/v1", "1001/A/v2", "1001/A/v1", "1001/A/v3", "1001/A/v2"}
            << QStringList{"r0", "r1", "r3"};
        QTest::newRow("one id for other accounts and watches")
            << QStringList{"1001/A/v1", "2002/A/v1", "1001/B/v1"} << QStringList{"r0", "r1", "r2"};
        QTest::newRow("rows without an id") << QStringList{"1001/A/-", "1001/A/-", "1001/A/v1"}
                                            << QStringList{"r0", "r1", "r2"};
    }
    void upgradeKeepsTheFirstCopyOfARepeatedMessage()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, kept);
        {
            RawDatabaseFile file;
            file.exec(kVoiceCreate);
            file.exec(kPushCreate);
            file.exec(kPushAddAccount);
            file.exec("PRAGMA user_version = 4"); // every step before the chat's unique messages
            for (int i = 0; i < rows.size(); ++i) {
                const QStringList key = rows.at(i).split(QLatin1Char('/'));
                const QByteArray id = key.at(2) == "-" ? QByteArray("NULL") : "'" + key.at(2).toUtf8() + "'";
                file.exec("INSERT INTO luvetra_voice (mUserId, mWearId, mImei, mVoiceTime, mVoiceId, mVoiceAmrPath) "
                          "VALUES ('" + key.at(0).toUtf8() + "', '77', '" + key.at(1).toUtf8() + "', '20240101120000', "
                          + id + ", 'r" + QByteArray::number(i) + "')");
            }
        }
        QZ_FMDBEngine::shareQZFMDBEngine();
        RawDatabaseFile file;
        QCOMPARE(file.text("PRAGMA user_version"), QString::number(QZ_FMDBSchema::latestVersion()));
        QCOMPARE(file.texts("SELECT mVoiceAmrPath FROM luvetra_voice ORDER BY rowid"), kept);
    }

    // Whoever writes the file (this process's engine or another client), a message is stored once.
    void fileStoresAMessageOnceWhoeverWritesIt()
    {
        QZ_LuvetraVoiceMode message;
        message.mUserId = "1001";
        message.mWearId = "77";
        message.mImei = kOldRowsImei;
        message.mVoiceId = "v1";
        QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();
        QVERIFY(db->insertLuvetraVoiceTable(message));
        QVERIFY(!db->insertLuvetraVoiceTable(message));
        RawDatabaseFile file;
        QCOMPARE(file.tryExec("INSERT INTO luvetra_voice (mUserId, mImei, mVoiceId) VALUES ('1001', '"
                              + kOldRowsImei.toUtf8() + "', 'v1')"),
                 SQLITE_CONSTRAINT);
        QCOMPARE(file.text("SELECT count(*) FROM luvetra_voice"), QString("1"));
    }

    void upgradedFileReopensUnchanged()
    {
        writeUnnumberedFile();
        QZ_FMDBEngine::shareQZFMDBEngine();
        QZ_FMDBEngine::destoryShareQZFMDBEngine();
        {
            RawDatabaseFile file;
            file.exec("DROP INDEX qz_pushmsg_account_time"); // a step that ran again would bring it back
        }
        QCOMPARE(QZ_FMDBEngine::shareQZFMDBEngine()->readPushMsgWithRowNum(0, 100).size(), 30);
        RawDatabaseFile file;
        QVERIFY(file.texts("SELECT name FROM sqlite_master WHERE name = 'qz_pushmsg_account_time'").isEmpty());
    }

    void stepsApplyInOrderAndAFailureKeepsTheStepBefore_data()
    {
        QTest::addColumn<int>("fileVersion");
        QTest::addColumn<bool>("secondFails");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<int>("versionAfter");
        QTest::addColumn<QStringList>("tables");
        QTest::newRow("new file, both steps") << 0 << false << true << 2 << QStringList{"a", "b"};
        QTest::newRow("second step fails") << 0 << true << false << 1 << QStringList{"a"};
        QTest::newRow("only the missing step") << 1 << false << true << 2 << QStringList{"b"};
        QTest::newRow("file of a newer version") << 7 << false << true << 7 << QStringList{};
    }
    void stepsApplyInOrderAndAFailureKeepsTheStepBefore()
    {
        QFETCH(int, fileVersion);
        QFETCH(bool, secondFails);
        QFETCH(bool, applied);
        QFETCH(int, versionAfter);
        QFETCH(QStringList, tables);
        QTemporaryDir dir;
        QZ_SqlConnection db(dir.filePath("steps.sqlite3"));
        QVERIFY(db.setUserVersion(fileVersion));
        const QZ_SchemaStep steps[] = {
            {1, "a", &createA},
            {2, "b", secondFails ? &createBThenFail : &createB},
        };
        QCOMPARE(QZ_SchemaMigration::apply(db, steps), applied);
        QCOMPARE(db.userVersion(), versionAfter);
        QStringList found;
        db.execute("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", {},
                   [&](const QZ_SqlConnection::Row &row) {
                       found << row.text(0);
                       return true;
                   });
        QCOMPARE(found, tables);
    }
};

QZ_TEST_REGISTER(TstFMDBUpgrade)
#include "tst_fmdbupgrade.moc"
