#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "RawDatabaseFile.h"

#include <QFile>
#include <QThread>

namespace {
QZ_FMDBEngine *db()
{
    return QZ_FMDBEngine::shareQZFMDBEngine();
}

void logIn(const QString &uid)
{
    QZ_GlobalData::shareQZData()->mLoginUidStr = uid;
}

QZ_LuvetraVoiceMode voice(const QString &voiceId, const QString &uid = "1001", const QString &imei = "861234567890123",
                          const QString &wearId = "77")
{
    QZ_LuvetraVoiceMode v;
    v.mUserId = uid;
    v.mWearId = wearId;
    v.mImei = imei;
    v.mVoiceTime = "20240101120000";
    v.mVoiceDuration = 5;
    v.mSource = "T";
    v.mIsPlayed = false;
    v.mVoiceId = voiceId;
    v.mSourceType = "DF";
    v.mVoiceState = QZ_LuvetraVoiceMode::State::Received;
    v.mVoiceAmrPath = voiceId + ".amr";
    v.mVoiceWavPath = voiceId + ".wav";
    v.mIsRecieved = true;
    return v;
}

QVariantMap notice(qint64 operationTime, const QString &imei = "861234567890123")
{
    return {{"id", 9000 + operationTime}, {"address", "school"}, {"content", "arrived"}, {"functionName", "fence"},
            {"imei", imei}, {"latitude", 22.5}, {"longitude", 113.9}, {"memberId", 55},
            {"operationTime", operationTime}, {"title", "notice"}, {"type", 3}};
}

const QStringList kVoiceColumns{"mUserId",    "mWearId",      "mImei",         "mVoiceTime", "mVoiceDuration",
                                "mSource",    "mIsPlayed",    "mVoiceId",      "mSourceType", "mVoiceState",
                                "mVoiceAmrPath", "mVoiceWavPath", "mIsRecieved"};
const QStringList kPushColumns{"msgIndex", "msgId",    "address",       "content", "functionName",
                               "imei",     "latitude", "longitude",     "memberId", "operationTime",
                               "title",    "isReaded", "jsonData",      "type"};
} // namespace

class TstFMDBEngine : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QZTestWorld::reset();
        logIn("1001");
    }

    void freshFileHasBothTablesAndASecondOpenKeepsTheRows()
    {
        QVERIFY(db()->insertLuvetraVoiceTable(voice("v1")));
        db()->insertPushMsgArr({notice(1)});
        {
            RawDatabaseFile file;
            QCOMPARE(file.texts("SELECT name FROM pragma_table_info('luvetra_voice')"), kVoiceColumns);
            QCOMPARE(file.texts("SELECT name FROM pragma_table_info('qz_pushmsg')"), kPushColumns + QStringList{"userId"});
            QCOMPARE(file.texts("SELECT type FROM pragma_table_info('qz_pushmsg') WHERE name = 'msgId'"),
                     QStringList{"Long"});
        }
        QZ_FMDBEngine::destoryShareQZFMDBEngine();
        QCOMPARE(db()->getLuvetraVoiceWithWearIDWithImei("77", "861234567890123").size(), 1);
        QCOMPARE(db()->readPushMsgWithRowNum(0, 30).size(), 1);
    }

    void fileWithoutAccountColumnGainsItAndKeepsWorking()
    {
        {
            RawDatabaseFile file;
            file.exec("CREATE TABLE IF NOT EXISTS 'qz_pushmsg' (msgIndex integer primary key autoincrement, msgId "
                      "Long DEFAULT 0, address TEXT DEFAULT NULL, content TEXT DEFAULT NULL, functionName TEXT "
                      "DEFAULT NULL, imei TEXT DEFAULT NULL, latitude Double DEFAULT 0, longitude Double DEFAULT 0, "
                      "memberId Long DEFAULT 0, operationTime Long DEFAULT 0, title TEXT DEFAULT NULL, isReaded "
                      "Boolen DEFAULT 0, jsonData TEXT DEFAULT NULL, type int DEFAULT 0);");
            file.exec("INSERT INTO qz_pushmsg (msgId, imei, operationTime) VALUES (1, 'old', 5)");
        }
        db()->insertPushMsgArr({notice(7, "new")});
        const QVariantList rows = db()->readPushMsgWithRowNum(0, 30);
        QCOMPARE(rows.size(), 1); // the old row belongs to no account and is shown to none
        QCOMPARE(rows.first().toMap().value("imei").toString(), QString("new"));
        QCOMPARE(db()->queryUnreadPushMsg(), QString("new"));
        RawDatabaseFile file;
        QCOMPARE(file.texts("SELECT count(*) FROM qz_pushmsg"), QStringList{"2"});
    }

    void textsComeBackUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("single quotes") << "it's 'quoted'";
        QTest::newRow("double quotes") << "say \"hi\"";
        QTest::newRow("statement breaker") << "x'); DELETE FROM luvetra_voice; --";
        QTest::newRow("parent path") << "../../etc/passwd";
        QTest::newRow("json text") << "{\"txtType\":1,\"content\":\"a'b\"}";
        QTest::newRow("chinese and percent") << "到达了 100% %@ %d";
        QTest::newRow("empty") << "";
    }
    void textsComeBackUnchanged()
    {
        QFETCH(QString, text);
        QZ_LuvetraVoiceMode v = voice(text);
        v.mVoiceAmrPath = text;
        v.mVoiceWavPath = text;
        QVERIFY(db()->insertLuvetraVoiceTable(v));
        QVERIFY(db()->insertLuvetraVoiceTable(voice("other")));
        const auto got = db()->getLuvetraVoiceWithWearIDWithImeiWithViceID("77", "861234567890123", text);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first().mVoiceId, text);
        QCOMPARE(got.first().mVoiceAmrPath, text);
        QCOMPARE(got.first().mVoiceWavPath, text);

        QVariantMap record = notice(1);
        record["content"] = text;
        record["title"] = text;
        db()->insertPushMsgArr({record});
        const QVariantMap read = db()->readPushMsgWithRowNum(0, 1).first().toMap();
        QCOMPARE(read.value("content").toString(), text);
        QCOMPARE(read.value("title").toString(), text);
        QCOMPARE(db()->getLuvetraVoiceWithWearIDWithImei("77", "861234567890123").size(), 2);
    }

    void duplicateIsSameAccountWatchAndMessage_data()
    {
        QTest::addColumn<QString>("secondUid");
        QTest::addColumn<QString>("secondImei");
        QTest::addColumn<QString>("secondId");
        QTest::addColumn<bool>("stored");
        QTest::newRow("same message again") << "1001" << "861234567890123" << "v1" << false;
        QTest::newRow("other account") << "2002" << "861234567890123" << "v1" << true;
        QTest::newRow("other watch") << "1001" << "869999999999999" << "v1" << true;
        QTest::newRow("other message") << "1001" << "861234567890123" << "v2" << true;
    }
    void duplicateIsSameAccountWatchAndMessage()
    {
        QFETCH(QString, secondUid);
        QFETCH(QString, secondImei);
        QFETCH(QString, secondId);
        QFETCH(bool, stored);
        QVERIFY(db()->insertLuvetraVoiceTable(voice("v1")));
        QCOMPARE(db()->insertLuvetraVoiceTable(voice(secondId, secondUid, secondImei)), stored);
        RawDatabaseFile file;
        QCOMPARE(file.texts("SELECT count(*) FROM luvetra_voice"), QStringList{stored ? "2" : "1"});
    }

    void chatRowsStayWithTheirAccount()
    {
        QVERIFY(db()->insertLuvetraVoiceTable(voice("a1", "1001")));
        QVERIFY(db()->insertLuvetraVoiceTable(voice("b1", "2002")));
        QVERIFY(db()->insertLuvetraVoiceTable(voice("b2", "2002")));
        auto mine = db()->getLuvetraVoiceWithWearIDWithImei("77", "861234567890123");
        QCOMPARE(mine.size(), 1);
        QCOMPARE(mine.first().mVoiceId, QString("a1"));
        QCOMPARE(mine.first().mUserId, QString("1001"));
        QVERIFY(db()->getLuvetraVoiceWithWearIDWithImeiWithViceID("77", "861234567890123", "b1").isEmpty());
        QVERIFY(!db()->deleteLuvetraVoiceWithSoundId("b1"));
        QVERIFY(db()->deleteLuvetraVoiceWithDeviceImei("861234567890123"));
        QVERIFY(!db()->deleteLuvetraVoiceWithDeviceImei("861234567890123"));
        logIn("2002");
        QCOMPARE(db()->getLuvetraVoiceWithWearIDWithImei("77", "861234567890123").size(), 2);
    }

    // A long chat read a page at a time from its end: the pages, joined, are the whole history in
    // its order (messages of one time in the order stored), and hold nothing of another watch or
    // account; past the first message a page is empty.
    void chatPagesFromTheEndJoinIntoTheWholeHistory()
    {
        for (int i = 0; i < 23; ++i) {
            QZ_LuvetraVoiceMode v = voice(QStringLiteral("m%1").arg(i));
            v.mVoiceTime = QStringLiteral("202401011200%1").arg(i / 3, 2, 10, QChar('0')); // three a second
            QVERIFY(db()->insertLuvetraVoiceTable(v));
        }
        // Stored late with an early time: it goes where its time puts it.
        QZ_LuvetraVoiceMode late = voice("early-but-late");
        late.mVoiceTime = "20240101115959";
        QVERIFY(db()->insertLuvetraVoiceTable(late));
        QVERIFY(db()->insertLuvetraVoiceTable(voice("other watch", "1001", "869999999999999", "78")));
        QVERIFY(db()->insertLuvetraVoiceTable(voice("other account", "2002")));

        QStringList whole;
        for (const QZ_LuvetraVoiceMode &v : db()->getLuvetraVoiceWithWearIDWithImei("77", "861234567890123"))
            whole << v.mVoiceId;
        QCOMPARE(whole.size(), 24);
        QCOMPARE(whole.first(), QStringLiteral("early-but-late"));
        QStringList joined;
        for (int skipped = 0;; skipped += 5) {
            QStringList page;
            for (const QZ_LuvetraVoiceMode &v : db()->getLuvetraVoicePageWithWearIDWithImei("77", "861234567890123", skipped, 5))
                page << v.mVoiceId;
            QVERIFY(page.size() <= 5);
            if (page.isEmpty())
                break;
            joined = page + joined;
        }
        QCOMPARE(joined, whole);
        QVERIFY(db()->getLuvetraVoicePageWithWearIDWithImei("77", "861234567890123", 0, 0).isEmpty());
        QVERIFY(db()->getLuvetraVoicePageWithWearIDWithImei("77", "861234567890123", -1, 5).isEmpty());
    }

    void noLoginMatchesNothing()
    {
        QVERIFY(db()->insertLuvetraVoiceTable(voice("a1")));
        db()->insertPushMsgArr({notice(1)});
        logIn("");
        QVERIFY(db()->getLuvetraVoiceWithWearIDWithImei("77", "861234567890123").isEmpty());
        QVERIFY(!db()->deleteLuvetraVoiceWithSoundId("a1"));
        QVERIFY(db()->readPushMsgWithRowNum(0, 30).isEmpty());
        QVERIFY(db()->queryUnreadPushMsg().isNull());
        logIn("1001");
        QCOMPARE(db()->getLuvetraVoiceWithWearIDWithImei("77", "861234567890123").size(), 1);
    }

    void readBackMatchesWhatWasStoredAndUpdated()
    {
        QZ_LuvetraVoiceMode v = voice("v1");
        v.mVoiceDuration = 3.7f;
        v.mVoiceTime = "20240102";
        QVERIFY(db()->insertLuvetraVoiceTable(v));
        QZ_LuvetraVoiceMode older = voice("v0");
        older.mVoiceTime = "20240101";
        QVERIFY(db()->insertLuvetraVoiceTable(older));

        auto got = db()->getLuvetraVoiceWithWearIDWithImei("77", "861234567890123");
        QCOMPARE(got.size(), 2);
        QCOMPARE(got.at(0).mVoiceId, QString("v0")); // oldest first
        const QZ_LuvetraVoiceMode &r = got.at(1);
        QCOMPARE(r.mVoiceDuration, 3.7f);
        QCOMPARE(r.mVoiceState, QZ_LuvetraVoiceMode::State::Received);
        QCOMPARE(r.mIsRecieved, true);
        QCOMPARE(r.mIsPlayed, false);
        QCOMPARE(r.mSourceType, QString("DF"));

        v.mIsPlayed = true;
        v.mVoiceDuration = 12.25f;
        QVERIFY(db()->updateLuvetraVoice(v));
        got = db()->getLuvetraVoiceWithWearIDWithImeiWithViceID("77", "861234567890123", "v1");
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first().mIsPlayed, true);
        QCOMPARE(got.first().mVoiceDuration, 12.25f);

        QVERIFY(!db()->updateLuvetraVoice(voice("never-stored")));
    }

    // Each state is kept as its number; a number of no state, from another writer, reads back as
    // it is and survives the row being written back when the message is played.
    void stateIsKeptAsItsNumber_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QZ_LuvetraVoiceMode::State>("state");
        QTest::newRow("sent") << qint64(3) << QZ_LuvetraVoiceMode::State::Sent;
        QTest::newRow("received") << qint64(12) << QZ_LuvetraVoiceMode::State::Received;
        QTest::newRow("column default") << qint64(0) << QZ_LuvetraVoiceMode::State::Unset;
        QTest::newRow("a number of no state") << qint64(7) << QZ_LuvetraVoiceMode::stateOfStored(7);
    }
    void stateIsKeptAsItsNumber()
    {
        QFETCH(qint64, stored);
        QFETCH(QZ_LuvetraVoiceMode::State, state);
        QZ_LuvetraVoiceMode written = voice("mine");
        written.mVoiceState = state;
        QVERIFY(db()->insertLuvetraVoiceTable(written));
        QVERIFY(db()->insertLuvetraVoiceTable(voice("theirs")));
        RawDatabaseFile file;
        QCOMPARE(file.text("SELECT mVoiceState FROM luvetra_voice WHERE mVoiceId = 'mine'"), QString::number(stored));
        file.exec("UPDATE luvetra_voice SET mVoiceState = " + QByteArray::number(stored)
                  + " WHERE mVoiceId = 'theirs'");

        auto got = db()->getLuvetraVoiceWithWearIDWithImeiWithViceID("77", "861234567890123", "theirs");
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first().mVoiceState, state);
        got.first().mIsPlayed = true;
        QVERIFY(db()->updateLuvetraVoice(got.first()));
        QCOMPARE(file.text("SELECT mVoiceState FROM luvetra_voice WHERE mVoiceId = 'theirs'"), QString::number(stored));
    }

    // The count is kept between questions: every store, play and removal in between moves it.
    void unreadCountFollowsStoresPlaysAndRemovals()
    {
        const auto unread = [] { return db()->unreadCountOfWatch("77", "861234567890123"); };
        QCOMPARE(unread(), 0);
        QVERIFY(db()->insertLuvetraVoiceTable(voice("r1")));
        QVERIFY(db()->insertLuvetraVoiceTable(voice("r2")));
        QCOMPARE(unread(), 2);
        QZ_LuvetraVoiceMode sent = voice("s1");
        sent.mIsRecieved = false;
        QZ_LuvetraVoiceMode played = voice("p1");
        played.mIsPlayed = true;
        QVERIFY(db()->insertLuvetraVoiceTable(sent));
        QVERIFY(db()->insertLuvetraVoiceTable(played));
        QVERIFY(!db()->insertLuvetraVoiceTable(voice("r1"))); // a repeat stores nothing
        QVERIFY(db()->insertLuvetraVoiceTable(voice("other watch", "1001", "869999999999999", "78")));
        QVERIFY(db()->insertLuvetraVoiceTable(voice("other account", "1002")));
        QCOMPARE(unread(), 2);
        QCOMPARE(db()->unreadCountOfWatch("78", "869999999999999"), 1);

        QZ_LuvetraVoiceMode read = voice("r1");
        read.mIsPlayed = true;
        QVERIFY(db()->updateLuvetraVoice(read));
        QCOMPARE(unread(), 1);
        QVERIFY(db()->insertLuvetraVoiceTable(voice("r3")));
        QCOMPARE(unread(), 2);
        QVERIFY(db()->deleteLuvetraVoiceWithSoundId("r2"));
        QCOMPARE(unread(), 1);
        logIn("1002");
        QCOMPARE(unread(), 1);
        logIn("1001");
        QVERIFY(db()->deleteLuvetraVoiceWithDeviceImei("861234567890123"));
        QCOMPARE(unread(), 0);
        QVERIFY(db()->insertLuvetraVoiceTable(voice("r4")));
        QCOMPARE(unread(), 1);
        QVERIFY(db()->dropTabelLuvetra_voice());
        QCOMPARE(unread(), 0);
    }

    void clearingTheChatTableLeavesItUsable()
    {
        QVERIFY(db()->insertLuvetraVoiceTable(voice("a1", "1001")));
        QVERIFY(db()->insertLuvetraVoiceTable(voice("b1", "2002")));
        QVERIFY(db()->dropTabelLuvetra_voice());
        RawDatabaseFile file;
        QCOMPARE(file.texts("SELECT count(*) FROM luvetra_voice"), QStringList{"0"});
        QVERIFY(db()->insertLuvetraVoiceTable(voice("a1", "1001")));
        QCOMPARE(db()->getLuvetraVoiceWithWearIDWithImei("77", "861234567890123").size(), 1);
    }

    void pushPagesAreNewestFirst()
    {
        QVariantList records;
        for (int t = 1; t <= 75; ++t)
            records << notice((t * 37) % 75 + 1); // every time 1..75 once, out of order
        db()->insertPushMsgArr(records);
        const QVariantList page = db()->readPushMsgWithRowNum(30, 30);
        QCOMPARE(page.size(), 30);
        QCOMPARE(page.first().toMap().value("operationTime").toString(), QString("45"));
        QCOMPARE(page.last().toMap().value("operationTime").toString(), QString("16"));
        QCOMPARE(db()->readPushMsgWithRowNum(60, 30).size(), 15);
        QVERIFY(db()->readPushMsgWithRowNum(0, 0).isEmpty());
    }

    // The page after a notice goes on where the whole list goes on after it, also once that
    // notice is no longer stored.
    void pushPageAfterANoticeGoesOnFromIt_data()
    {
        QTest::addColumn<QVariantList>("times"); // in the order stored; an invalid one: no time
        QTest::newRow("equal times") << QVariantList{5, 7, 5, 5, 7, 3};
        QTest::newRow("texts of 12 and 13 digits")
            << QVariantList{"1765700000000", "999999999999", "1765700000000", "1765700060000"};
        QTest::newRow("notices without a time") << QVariantList{4, QVariant(), 4, QVariant(), 9};
    }
    void pushPageAfterANoticeGoesOnFromIt()
    {
        QFETCH(QVariantList, times);
        QVariantList records;
        for (qsizetype i = 0; i < times.size(); ++i) {
            QVariantMap record = notice(i);
            record.insert("operationTime", times.at(i));
            records << record;
        }
        db()->insertPushMsgArr(records);
        const QVariantList all = db()->readPushMsgWithRowNum(0, 100);
        QCOMPARE(all.size(), times.size());
        for (qsizetype i = 0; i < all.size(); ++i) {
            QVERIFY(db()->deleteOnePushMsg(all.at(i).toMap().value("msgIndex").toInt()));
            QCOMPARE(db()->readPushMsgAfter(all.at(i).toMap(), 2), all.mid(i + 1, 2));
        }
    }

    void pushRecordReadsBackWithItsKeys()
    {
        QVariantMap sparse{{"id", "31"}, {"imei", "8612"}, {"operationTime", 100}, {"memberId", 0}};
        db()->insertPushMsgArr({notice(200), sparse});
        const QVariantList rows = db()->readPushMsgWithRowNum(0, 10);
        QCOMPARE(rows.size(), 2);
        const QVariantMap full = rows.at(0).toMap();
        QCOMPARE(full.value("id").toString(), QString("9200"));
        QCOMPARE(full.value("address").toString(), QString("school"));
        QCOMPARE(full.value("functionName").toString(), QString("fence"));
        QCOMPARE(full.value("latitude").toDouble(), 22.5);
        QCOMPARE(full.value("longitude").toDouble(), 113.9);
        QCOMPARE(full.value("memberId").toLongLong(), 55LL);
        QCOMPARE(full.value("type").toInt(), 3);
        QCOMPARE(full.value("isReaded").toBool(), false);
        QVERIFY(full.value("msgIndex").toInt() > 0);

        const QVariantMap part = rows.at(1).toMap();
        QCOMPARE(part.value("id").toString(), QString("31"));
        QVERIFY(!part.contains("functionName"));
        QVERIFY(!part.contains("content"));
        QVERIFY(!part.contains("memberId"));
        RawDatabaseFile file;
        QCOMPARE(file.texts("SELECT count(*) FROM qz_pushmsg WHERE functionName IS NULL AND jsonData = ''"),
                 QStringList{"1"});
    }

    void readMarksAndDeletionSayWhetherARowChanged()
    {
        db()->insertPushMsgArr({notice(3, "third"), notice(1, "first"), notice(2, "second")});
        QCOMPARE(db()->queryUnreadPushMsg(), QString("first"));
        const int firstIndex = db()->readPushMsgWithRowNum(2, 1).first().toMap().value("msgIndex").toInt();
        QVERIFY(db()->markOneMsgRead(firstIndex));
        QCOMPARE(db()->queryUnreadPushMsg(), QString("second"));
        QVERIFY(!db()->markOneMsgRead(9999));
        QVERIFY(!db()->deleteOnePushMsg(9999));
        QVERIFY(db()->deleteOnePushMsg(firstIndex));
        QVERIFY(!db()->deleteOnePushMsg(firstIndex));
        QCOMPARE(db()->readPushMsgWithRowNum(0, 30).size(), 2);
        QVERIFY(db()->markAllPushMsgReaded());
        QVERIFY(db()->queryUnreadPushMsg().isNull());
    }

    void pushNoticesStayWithTheirAccount()
    {
        db()->insertPushMsgArr({notice(1, "mine")});
        const int mineIndex = db()->readPushMsgWithRowNum(0, 1).first().toMap().value("msgIndex").toInt();
        logIn("2002");
        db()->insertPushMsgArr({notice(2, "theirs")});
        QCOMPARE(db()->readPushMsgWithRowNum(0, 30).size(), 1);
        QVERIFY(!db()->markOneMsgRead(mineIndex));
        QVERIFY(!db()->deleteOnePushMsg(mineIndex));
        QVERIFY(db()->markAllPushMsgReaded());
        db()->deletePushMsgTable();
        QVERIFY(db()->readPushMsgWithRowNum(0, 30).isEmpty());
        logIn("1001");
        QCOMPARE(db()->queryUnreadPushMsg(), QString("mine"));
        QCOMPARE(db()->readPushMsgWithRowNum(0, 30).size(), 1);
    }

    void callersOnManyThreadsAllGetTheirBlocksRun()
    {
        db(); // created on this thread
        QList<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            threads << QThread::create([t] {
                for (int i = 0; i < 25; ++i) {
                    QZ_FMDBEngine::shareQZFMDBEngine()->insertLuvetraVoiceTable(voice(QString("t%1-%2").arg(t).arg(i)));
                    QZ_FMDBEngine::shareQZFMDBEngine()->insertPushMsgArr({notice(t * 100 + i)});
                }
            });
            threads.last()->start();
        }
        // Joined without a deadline: the test's watchdog bounds a hang, and a deadline read off a
        // moved clock would end the wait at once.
        for (QThread *thread : threads) {
            QVERIFY(thread->wait());
            delete thread;
        }
        QCOMPARE(db()->getLuvetraVoiceWithWearIDWithImei("77", "861234567890123").size(), 100);
        QCOMPARE(db()->readPushMsgWithRowNum(0, 1000).size(), 100);
    }
};

QZ_TEST_REGISTER(TstFMDBEngine)
#include "tst_fmdbengine.moc"
