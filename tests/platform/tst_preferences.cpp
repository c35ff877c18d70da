/*
 * Exercises the preferences store against a real file in a temporary folder. Each test points the
 * store at its own file with useFile(), then works through standard() or a worker's handle. Saves
 * are visible in memory at once and reach the file later, so a test that looks at the disk first
 * calls flush() or opens the file again.
 */
#include "QZTest.h"
#include "QZ_Preferences.h"

#include <QTemporaryDir>
#include <QThread>

#include <memory>

class TstPreferences : public QObject {
    Q_OBJECT
private slots:
    void valuesSurviveReopeningTheFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("p.ini");
        QZ_Preferences::useFile(file);
        auto &prefs = QZ_Preferences::standard();
        prefs.setValue("qz_autoLogin", true);
        prefs.setValue("qz_savedsocket", 2);
        prefs.setValue("arrivalMarkState/1234", QVariantMap{{"a", 1}});
        // Opening the same path again makes the checks below read what the file holds, not what
        // memory kept. The handle is asked for anew after each switch.
        QZ_Preferences::useFile(file);
        QVERIFY(QZ_Preferences::standard().boolValue("qz_autoLogin"));
        QCOMPARE(QZ_Preferences::standard().intValue("qz_savedsocket"), 2);
        QCOMPARE(QZ_Preferences::standard().mapValue("arrivalMarkState/1234").value("a").toInt(), 1);
        QVERIFY(!QZ_Preferences::standard().contains("qz_loginName"));
    }

    // A flood of saves (a latest-data push saves what it holds, changed or not): the caller reads
    // the newest value at once, an unchanged save never reaches the disk, and the last change does.
    void savesAreReadFromMemoryAndOnlyChangesReachTheDisk()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("p.ini");
        QZ_Preferences::useFile(file);
        auto &prefs = QZ_Preferences::standard();
        const QVariantList config{QVariantMap{{"wearID", "5001"}, {"onoff", "1"}}};
        prefs.setValue("homeSchoolConfig1", config);
        // The first save must be on disk before the count is taken; otherwise its own write could
        // land during the flood and look like a write of an unchanged value.
        QZ_Preferences::flush();
        const int writes = QZ_Preferences::fileWrites();
        for (int push = 0; push < 2000; ++push)
            prefs.setValue("homeSchoolConfig1", config);
        QZ_Preferences::flush();
        QCOMPARE(QZ_Preferences::fileWrites(), writes);

        for (int push = 0; push < 2000; ++push) {
            prefs.setValue("lastPush", push);
            // Read back with no flush in between, so the answer cannot depend on the writer having
            // caught up.
            QCOMPARE(prefs.intValue("lastPush"), push);
        }
        prefs.remove("homeSchoolConfig1");
        QVERIFY(!prefs.contains("homeSchoolConfig1"));
        QZ_Preferences::useFile(file); // waits for the writer, then reads the file again
        QCOMPARE(QZ_Preferences::standard().intValue("lastPush"), 1999);
        QVERIFY(!QZ_Preferences::standard().contains("homeSchoolConfig1"));
        QVERIFY(QZ_Preferences::fileWrites() > writes);
    }

    // A worker thread's handle and the main thread's are one store.
    void aWorkerThreadSeesTheSameStore()
    {
        QTemporaryDir dir;
        QZ_Preferences::useFile(dir.filePath("p.ini"));
        QZ_Preferences::standard().setValue("arrivalMarkState5001", QVariantList{1, 2});
        // Declared outside the thread so that the handle outlives it; it is destroyed here, when
        // the test returns.
        std::unique_ptr<QZ_Preferences> worker;
        QThread *thread = QThread::create([&worker] {
            worker = QZ_Preferences::openForWorkerThread();
            worker->setValue("arrivalMarkState5001", worker->value("arrivalMarkState5001").toList() << 3);
        });
        thread->start();
        // The worker must have finished before its value is read; the handle is not flushed or
        // closed first.
        QVERIFY(thread->wait());
        delete thread;
        QCOMPARE(QZ_Preferences::standard().value("arrivalMarkState5001").toList(), (QVariantList{1, 2, 3}));
    }
};

QZ_TEST_REGISTER(TstPreferences)
#include "tst_preferences.moc"
