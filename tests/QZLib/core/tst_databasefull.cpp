#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_SqlConnection.h"

#include <QTemporaryDir>

// A statement that fails because the database cannot grow tells the user, once, that the phone's
// storage is full; one that fails for another reason does not.
class TstDatabaseFull : public QObject {
    Q_OBJECT
private slots:
    void init() { QZTestWorld::reset(); }

    void onlyAFullDatabaseTellsTheUser_data()
    {
        QTest::addColumn<QByteArray>("limit"); // the file may hold no more pages than this
        QTest::addColumn<QStringList>("told");
        QTest::newRow("the file's page limit reached") << QByteArray("PRAGMA max_page_count = 4") << QStringList{"手机存储空间不足"};
        QTest::newRow("a row the table refuses") << QByteArray("PRAGMA max_page_count = 100000") << QStringList{};
    }
    void onlyAFullDatabaseTellsTheUser()
    {
        QFETCH(QByteArray, limit);
        QFETCH(QStringList, told);
        QTemporaryDir dir;
        QZ_SqlConnection db(dir.filePath(QStringLiteral("full.sqlite3")));
        QVERIFY(db.executeScript("CREATE TABLE notices (body TEXT NOT NULL CHECK (length(body) < 20000))"));
        QVERIFY(db.executeScript(limit));
        // Notices pushed one after the other, each larger than a page; the last breaks the check.
        int failed = 0;
        for (int i = 0; i < 6; ++i)
            failed += !db.execute("INSERT INTO notices VALUES (?)", {QString(i < 5 ? 8000 : 30000, u'n')});
        QVERIFY(failed > 0);
        QCOMPARE(QZTestWorld::notifier().textsOfKind("alert"), told);
    }
};

QZ_TEST_REGISTER(TstDatabaseFull)
#include "tst_databasefull.moc"
