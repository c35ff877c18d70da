#include "FileWriteRecorder.h"
#include "QZTest.h"
#include "QZ_DatabaseQueue.h"
#include "QZ_WalCheckpointer.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

namespace {
constexpr sqlite3_int64 kLogHeaderBytes = 32;
constexpr sqlite3_int64 kFrameHeaderBytes = 24;
constexpr int kRowBytes = 3000; // one row a page

// Where a log holding that many pages ends.
sqlite3_int64 logBytes(int pages, int pageSize)
{
    return kLogHeaderBytes + sqlite3_int64(pages) * (pageSize + kFrameHeaderBytes);
}

int rowCount(QZ_DatabaseQueue &queue)
{
    int rows = -1;
    queue.inDatabase([&](QZ_SqlConnection &db) {
        db.execute("SELECT count(*) FROM notes", {}, [&](const QZ_SqlConnection::Row &row) {
            rows = int(row.toInt64(0));
            return false;
        });
    });
    return rows;
}
} // namespace

// The writers' commits leave the write-ahead log to a checkpointing thread: a commit never copies
// the log into the database file on its own thread, the log starts over once writes pause (its new
// header written and synced on the checkpointing thread, not by the next commit), and closing
// leaves every row in the file itself.
class TstWalCheckpoint : public QObject {
    Q_OBJECT

    std::unique_ptr<FileWriteRecorder> recorder;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QZ_DatabaseQueue> queue;
    int pageSize = 0;
    int rowsInserted = 0;

    QString path() const { return dir->filePath(QStringLiteral("notes.sqlite3")); }

    bool insertRows(int count)
    {
        bool ok = true;
        queue->inTransaction([&](QZ_SqlConnection &db) {
            for (int i = 0; i < count && ok; ++i)
                ok = db.execute("INSERT INTO notes (body) VALUES (randomblob(?))", {kRowBytes});
            return ok;
        });
        rowsInserted += ok ? count : 0;
        return ok;
    }

    // One more commit, and whether the log it was written to is short again.
    bool logIsShortAfterACommit()
    {
        recorder->clear();
        return insertRows(1) && recorder->longestLog() < logBytes(QZ_WalCheckpointer::kStartPages, pageSize);
    }

private slots:
    void initTestCase() { recorder = std::make_unique<FileWriteRecorder>(); }

    void cleanupTestCase() { recorder.reset(); }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        queue = std::make_unique<QZ_DatabaseQueue>(path());
        queue->inDatabase([&](QZ_SqlConnection &db) {
            QVERIFY(db.executeScript("CREATE TABLE notes (id INTEGER PRIMARY KEY, body BLOB)"));
            db.execute("PRAGMA page_size", {}, [&](const QZ_SqlConnection::Row &row) {
                pageSize = int(row.toInt64(0));
                return false;
            });
        });
        QVERIFY(pageSize > kRowBytes);
        rowsInserted = 0;
        recorder->clear();
    }

    void cleanup()
    {
        queue.reset();
        dir.reset();
    }

    void burstOfCommitsNeverCheckpointsOnTheWritersThread()
    {
        constexpr int kCommits = 4 * QZ_WalCheckpointer::kStartPages; // each a page or more
        for (int i = 0; i < kCommits; ++i)
            QVERIFY(insertRows(1));
        const QList<FileWriteRecorder::Event> written = recorder->events();
        sqlite3_int64 logWritten = 0;
        for (const FileWriteRecorder::Event &event : written)
            logWritten += event.kind == FileWriteRecorder::Kind::LogWrite ? event.end - event.offset : 0;
        QVERIFY2(logWritten > logBytes(kCommits, pageSize),
                 "the burst is too small to have needed checkpoints");
        QCOMPARE(recorder->databaseTouchesOn(std::this_thread::get_id()), 0);

        // Once the writes pause the checkpointer catches up, and the next commits start the log over.
        QTRY_VERIFY(logIsShortAfterACommit());
        QCOMPARE(recorder->databaseTouchesOn(std::this_thread::get_id()), 0);
        QCOMPARE(rowCount(*queue), rowsInserted);
    }

    void afterAPauseTheNextCommitOnlyAppendsToTheLog()
    {
        QVERIFY(insertRows(QZ_WalCheckpointer::kStartPages)); // a log long enough for a pass
        // The writes pause: the checkpointer copies the whole log and starts it over itself.
        QTRY_VERIFY(recorder->logHeaderWrittenBesides(std::this_thread::get_id()));

        recorder->clear();
        QVERIFY(insertRows(1));
        QCOMPARE(recorder->logHeaderWritesAndSyncsOn(std::this_thread::get_id()), 0);
        QCOMPARE(recorder->databaseTouchesOn(std::this_thread::get_id()), 0);
        QVERIFY(recorder->longestLog() > 0);
        QVERIFY(recorder->longestLog() < logBytes(QZ_WalCheckpointer::kStartPages, pageSize));
        QCOMPARE(rowCount(*queue), rowsInserted);
    }

    // Commits one at a time with work between them, as pushed notices come: a pass mostly overlaps
    // some of them, and then a write of the checkpointing thread would only append a page to a log
    // it cannot start over. It writes to a log only to start it over.
    void theCheckpointerWritesToALogOnlyToStartItOver()
    {
        const std::thread::id writer = std::this_thread::get_id();
        for (int i = 0; i < 3 * QZ_WalCheckpointer::kStartPages; ++i) {
            QVERIFY(insertRows(1));
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        const QList<FileWriteRecorder::Event> written = recorder->events();
        for (const FileWriteRecorder::Event &event : written) {
            if (event.kind == FileWriteRecorder::Kind::LogWrite && event.thread != writer)
                QVERIFY2(event.end <= logBytes(1, pageSize),
                         qPrintable(QStringLiteral("the checkpointer wrote bytes %1 to %2 of a log")
                                        .arg(event.offset)
                                        .arg(event.end)));
        }
        QTRY_VERIFY(logIsShortAfterACommit());
        QCOMPARE(rowCount(*queue), rowsInserted);
    }

    void closingLeavesEveryRowInTheFileItself()
    {
        QVERIFY(insertRows(QZ_WalCheckpointer::kStartPages * 3 / 2));
        queue.reset();
        const QFileInfo log(path() + QStringLiteral("-wal"));
        QVERIFY(!log.exists() || log.size() == 0);
        queue = std::make_unique<QZ_DatabaseQueue>(path());
        QCOMPARE(rowCount(*queue), rowsInserted);
    }
};

QZ_TEST_REGISTER(TstWalCheckpoint)
#include "tst_walcheckpoint.moc"
