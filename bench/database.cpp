// Inserts and pages push notices and chat rows through the database engine, and the same work
// with raw sqlite3 calls in one transaction; prints both times and their ratio.
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_Paths.h"
#include "QZ_Preferences.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {
constexpr int kPushRows = 2000;
constexpr int kVoiceRows = 500;
constexpr int kPage = 30;

QVariantMap notice(int i)
{
    return {{"id", i}, {"address", "school gate"}, {"content", "arrived at school"}, {"functionName", "fence"},
            {"imei", "861234567890123"}, {"latitude", 22.5}, {"longitude", 113.9}, {"memberId", 55},
            {"operationTime", 1700000000000LL + i}, {"title", "notice"}, {"type", 3}};
}

QZ_LuvetraVoiceMode voice(int i)
{
    QZ_LuvetraVoiceMode v;
    v.mUserId = "1001";
    v.mWearId = "77";
    v.mImei = "861234567890123";
    v.mVoiceTime = QString::number(20240101000000LL + i);
    v.mVoiceDuration = 4.5f;
    v.mSource = "T";
    v.mVoiceId = QString("v%1").arg(i);
    v.mSourceType = "DF";
    v.mVoiceState = 12;
    v.mVoiceAmrPath = v.mVoiceId + ".amr";
    v.mVoiceWavPath = v.mVoiceId + ".wav";
    v.mIsRecieved = true;
    return v;
}

qint64 throughEngine()
{
    QElapsedTimer timer;
    timer.start();
    QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();
    QVariantList records;
    for (int i = 0; i < kPushRows; ++i)
        records << notice(i);
    db->insertPushMsgArr(records);
    for (int i = 0; i < kVoiceRows; ++i)
        db->insertLuvetraVoiceTable(voice(i));
    int read = 0;
    for (int offset = 0; offset < kPushRows; offset += kPage)
        read += int(db->readPushMsgWithRowNum(offset, kPage).size());
    read += int(db->getLuvetraVoiceWithWearIDWithImei("77", "861234567890123").size());
    if (read != kPushRows + kVoiceRows)
        std::fprintf(stderr, "engine read %d rows\n", read);
    return timer.nsecsElapsed();
}

qint64 rawSqlite(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TABLE p (msgIndex integer primary key autoincrement, msgId Long, address TEXT, "
                     "content TEXT, functionName TEXT, imei TEXT, latitude Double, longitude Double, memberId Long, "
                     "operationTime Long, title TEXT, isReaded Boolen, jsonData TEXT, type int, userId TEXT);"
                     "CREATE TABLE v (mUserId TEXT, mWearId TEXT, mImei TEXT, mVoiceTime TEXT, mVoiceDuration "
                     "Float, mSource TEXT, mIsPlayed Boolen, mVoiceId TEXT, mSourceType TEXT, mVoiceState INTEGER, "
                     "mVoiceAmrPath TEXT, mVoiceWavPath TEXT, mIsRecieved Boolen);",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insertPush = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO p (msgId, address, content, functionName, imei, latitude, longitude, "
                           "memberId, operationTime, title, isReaded, jsonData, type, userId) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,0,'',?,?)", -1, &insertPush, nullptr);
    for (int i = 0; i < kPushRows; ++i) {
        sqlite3_bind_int(insertPush, 1, i);
        sqlite3_bind_text(insertPush, 2, "school gate", -1, SQLITE_STATIC);
        sqlite3_bind_text(insertPush, 3, "arrived at school", -1, SQLITE_STATIC);
        sqlite3_bind_text(insertPush, 4, "fence", -1, SQLITE_STATIC);
        sqlite3_bind_text(insertPush, 5, "861234567890123", -1, SQLITE_STATIC);
        sqlite3_bind_double(insertPush, 6, 22.5);
        sqlite3_bind_double(insertPush, 7, 113.9);
        sqlite3_bind_int(insertPush, 8, 55);
        sqlite3_bind_int64(insertPush, 9, 1700000000000LL + i);
        sqlite3_bind_text(insertPush, 10, "notice", -1, SQLITE_STATIC);
        sqlite3_bind_int(insertPush, 11, 3);
        sqlite3_bind_text(insertPush, 12, "1001", -1, SQLITE_STATIC);
        sqlite3_step(insertPush);
        sqlite3_reset(insertPush);
    }
    sqlite3_finalize(insertPush);
    sqlite3_stmt *insertVoice = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO v VALUES ('1001','77','861234567890123',?,4.5,'T',0,?,'DF',12,?,?,1)", -1,
                       &insertVoice, nullptr);
    for (int i = 0; i < kVoiceRows; ++i) {
        const QByteArray time = QByteArray::number(20240101000000LL + i);
        const QByteArray id = "v" + QByteArray::number(i);
        const QByteArray amr = id + ".amr", wav = id + ".wav";
        sqlite3_bind_text(insertVoice, 1, time.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertVoice, 2, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertVoice, 3, amr.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertVoice, 4, wav.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insertVoice);
        sqlite3_reset(insertVoice);
    }
    sqlite3_finalize(insertVoice);
    int read = 0;
    sqlite3_stmt *page = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM p WHERE userId = '1001' ORDER BY operationTime DESC LIMIT ? OFFSET ?", -1,
                       &page, nullptr);
    for (int offset = 0; offset < kPushRows; offset += kPage) {
        sqlite3_bind_int(page, 1, kPage);
        sqlite3_bind_int(page, 2, offset);
        while (sqlite3_step(page) == SQLITE_ROW)
            ++read;
        sqlite3_reset(page);
    }
    sqlite3_finalize(page);
    sqlite3_stmt *voices = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM v WHERE mUserId = '1001' ORDER BY mVoiceTime", -1, &voices, nullptr);
    while (sqlite3_step(voices) == SQLITE_ROW)
        ++read;
    sqlite3_finalize(voices);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (read != kPushRows + kVoiceRows)
        std::fprintf(stderr, "raw read %d rows\n", read);
    return timer.nsecsElapsed();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QZ_Preferences::useFile(dir.filePath("preferences.ini"));
    QZ_Paths::setDocumentsFolder(dir.filePath("Documents"));
    QZ_GlobalData::shareQZData()->mLoginUidStr = "1001";

    const qint64 engine = throughEngine();
    QZ_FMDBEngine::destoryShareQZFMDBEngine();
    const qint64 raw = rawSqlite(dir.filePath("raw.sqlite3"));
    std::printf("database: %d push rows and %d chat rows inserted and paged\n", kPushRows, kVoiceRows);
    std::printf("  engine (one block per call, chat rows one by one): %.1f ms\n", engine / 1e6);
    std::printf("  raw sqlite3 in one transaction:                   %.1f ms\n", raw / 1e6);
    std::printf("  ratio engine / raw: %.1f\n", double(engine) / double(raw));
    return 0;
}
