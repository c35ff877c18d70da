#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_FMDBEngine.h"
#include "QZ_FMDBSchema.h"
#include "QZ_FrameWriter.h"
#include "QZ_GlobalData.h"
#include "QZ_NotificationCenter.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketTLD.h"

#include <QFile>
#include <sqlite3.h>

namespace {
const QString kWord = QStringLiteral("P_TRACKER_NOTICE_TO_MEMBER");

// A notice as the server pushes it; an invalid id leaves the key out.
QByteArray noticeFrame(const QVariant &id, const QString &content)
{
    QJsonObject notice{{"imei", "860000000000011"}, {"content", content}, {"operationTime", qint64(1765600000000)}};
    if (id.isValid())
        notice.insert("id", QJsonValue::fromVariant(id));
    return QZ_FrameWriter::frameForText(kWord + "&" + QString::fromUtf8(QJsonDocument(notice).toJson(QJsonDocument::Compact)));
}

// Rows of the file as another connection sees them: only what was committed.
int committedRows()
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QZ_FMDBEngine::databasePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM qz_pushmsg", -1, &statement, nullptr);
    const int rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}
} // namespace

// A burst of member notices in one read of the socket: one transaction for all of them, each
// distinct notice stored once and posted after the commit, and a bounded history.
class TstNoticeFlood : public QObject {
    Q_OBJECT

    QZ_SocketCommandTable table;
    std::unique_ptr<QZ_SocketEngine> engine;
    QObject observer;
    QStringList postedContents;
    std::function<void()> onFirstPost;

    QZ_FMDBEngine *db() { return QZ_FMDBEngine::shareQZFMDBEngine(); }

    int storedRows() { return int(db()->readPushMsgWithRowNum(0, 100000).size()); }

private slots:
    void init()
    {
        QZTestWorld::reset();
        QZ_FMDBEngine::destoryShareQZFMDBEngine();
        QFile::remove(QZ_FMDBEngine::databasePath());
        QZ_GlobalData::shareQZData()->mLoginUidStr = "10001";
        table.clear();
        QZ_SocketTLD::registerCommands(table);
        engine = std::make_unique<QZ_SocketEngine>();
        engine->setCommandTable(&table);
        postedContents.clear();
        onFirstPost = {};
        QZ_NotificationCenter::defaultCenter()->addObserver(&observer, "QZ_SocketReadData", [this](const QZ_Notification &n) {
            if (n.userInfo.value("cmd") != kWord)
                return;
            if (postedContents.isEmpty() && onFirstPost)
                onFirstPost();
            postedContents << n.userInfo.value("para").toMap().value("content").toString();
        });
    }

    void cleanup()
    {
        QZ_NotificationCenter::defaultCenter()->removeObserver(&observer);
        engine.reset();
        QZ_FMDBEngine::destoryShareQZFMDBEngine();
    }

    void burstIsOneTransactionStoredOncePostedAfterTheCommit()
    {
        engine->socketReadData(noticeFrame(1, "earlier 1") + noticeFrame(2, "earlier 2"));
        QCOMPARE(storedRows(), 2);
        postedContents.clear();
        QCoreApplication::processEvents(); // a later read comes in a turn of the event loop of its own

        QByteArray burst;
        QStringList fresh;
        for (int id = 1; id <= 1000; ++id) { // 1 and 2 are stored already
            burst += noticeFrame(id, QString("notice %1").arg(id));
            if (id > 2)
                fresh << QString("notice %1").arg(id);
        }
        for (int id = 500; id < 1000; ++id) // repeats within the burst
            burst += noticeFrame(id, QString("again %1").arg(id));
        for (int i = 0; i < 500; ++i) { // no id, or the id 0: each one is kept
            const QString content = QString("no id %1").arg(i);
            burst += noticeFrame(i % 2 ? QVariant(0) : QVariant(), content);
            fresh << content;
        }
        int rowsAtFirstPost = -1;
        onFirstPost = [&rowsAtFirstPost] { rowsAtFirstPost = committedRows(); };
        const std::uint64_t blocksBefore = db()->blocksRun();
        engine->socketReadData(burst);
        QCOMPARE(db()->blocksRun() - blocksBefore, std::uint64_t(1));

        QCOMPARE(postedContents, fresh);
        QCOMPARE(rowsAtFirstPost, 2 + int(fresh.size())); // the whole burst was committed first
        QCOMPARE(storedRows(), 2 + int(fresh.size()));
    }

    void repeatInALaterReadIsNeitherStoredNorPosted()
    {
        engine->socketReadData(noticeFrame(7, "first"));
        engine->socketReadData(noticeFrame(7, "again") + noticeFrame(QVariant(), "plain"));
        QCOMPARE(postedContents, (QStringList{"first", "plain"}));
        QCOMPARE(storedRows(), 2);
        QZ_GlobalData::shareQZData()->mLoginUidStr = "10002"; // another account keeps its own copy
        engine->socketReadData(noticeFrame(7, "first"));
        QCOMPARE(storedRows(), 1);
    }

    void historyKeepsTheNewestNoticesOfTheAccount()
    {
        QByteArray full;
        for (int id = 1; id <= QZ_FMDBSchema::kPushHistoryPerAccount; ++id)
            full += noticeFrame(id, QString("notice %1").arg(id));
        engine->socketReadData(full);
        QCoreApplication::processEvents();
        engine->socketReadData(noticeFrame(QZ_FMDBSchema::kPushHistoryPerAccount + 1, "newest"));
        const QVariantList rows = db()->readPushMsgWithRowNum(0, 100000);
        QCOMPARE(rows.size(), QZ_FMDBSchema::kPushHistoryPerAccount);
        QStringList contents;
        for (const QVariant &row : rows)
            contents << row.toMap().value("content").toString();
        QVERIFY(contents.contains("newest"));
        QVERIFY(!contents.contains("notice 1")); // the oldest went
        QVERIFY(contents.contains("notice 2"));
    }
};

QZ_TEST_REGISTER(TstNoticeFlood)
#include "tst_noticeflood.moc"
