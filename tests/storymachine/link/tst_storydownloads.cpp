// The toy's files from the content host: the list's freshness on a fixed clock, the stamp raising
// the pack flags, one download per pack at a time, the need tests, and packs that must not land.

#include "QZTest.h"

#include "BTMachineDownloadManager.h"
#include "BTSettingKeys.h"
#include "BTUserDefaults.h"
#include "DevServerCertificates.h"
#include "DevServerStoryContent.h"
#include "QZTestWorld.h"
#include "QZ_Clock.h"
#include "SimulatorDeployment.h"

#include <QJsonDocument>
#include <QTemporaryDir>

namespace {
// Epoch seconds at which init() freezes the clock, so a list stored with kDownloadsNow - 86400 is
// one day old to the second, however long a test runs.
constexpr qint64 kDownloadsNow = 1765000000;

// Keeps the callbacks in order, so comparing calls with a one-entry list checks which outcome came
// and that no other came before it.
class RecordingRadishDelegate : public LuoBoDunDownloadDelegate {
public:
    QStringList calls;
    void luoBoDunDownloadFinish() override { calls << "finish"; }
    void luoBoDunDownloadFailed() override { calls << "failed"; }
};

// The content host on 127.0.0.1, a deployment naming it, and a manager on a folder of its own
// inside a parent folder that must stay empty.
struct ContentWorld {
    // Members are destroyed in reverse order: the manager first, then the server it talks to, then
    // the folder it writes to.
    QTemporaryDir dir;
    DevServerStoryContent content;
    std::unique_ptr<BTMachineDownloadManager> manager;

    // The server has to start before the deployment is written, because its port goes into the SR
    // entry. False means that the server did not start or that the deployment was not written or
    // loaded.
    bool setUp()
    {
        if (!content.start())
            return false;
        const QString deployment = SimulatorDeployment::write(
            dir.path(), DevServerCertificates::shared(), QStringLiteral("127.0.0.1:9"),
            {{QStringLiteral("SR"), QStringLiteral("127.0.0.1:%1").arg(content.port())}});
        manager = std::make_unique<BTMachineDownloadManager>(folder());
        return !deployment.isEmpty() && QZ_DeploymentConfig::shared().loadFile(deployment);
    }
    QString folder() const { return dir.filePath(QStringLiteral("documents/zeviRevoz/machine")); }
    // Plants a list as if it had been fetched at downloadedAt. File and stored time are set
    // together, since a fresh list needs both. QFile creates no directories, so the machine folder
    // must exist by now.
    void writeList(const QJsonObject &list, qint64 downloadedAt)
    {
        QFile file(QDir(folder()).filePath(BTMachineDownloadManager::kListFile));
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(list).toJson());
        BTUserDefaults::setInteger(downloadedAt, BTSettingKeys::linkListTime);
    }
    // Counts by substring: a request matches when name occurs anywhere in it.
    int requestsOf(const QString &name) const { return int(content.requested().filter(name).size()); }
};
} // namespace

class TestStoryDownloads : public QObject {
    Q_OBJECT
    std::unique_ptr<ContentWorld> w;

private slots:
    void init()
    {
        QZTestWorld::reset();
        QZ_Clock::setFixedNow(QDateTime::fromSecsSinceEpoch(kDownloadsNow));
        w = std::make_unique<ContentWorld>();
        QVERIFY(w->setUp());
    }
    void cleanup()
    {
        // Drops the manager and the server while the clock is still frozen.
        w.reset();
        QZ_Clock::reset();
    }

    void listFreshness_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("seventhKey");
        QTest::addColumn<bool>("fresh");
        QTest::newRow("86399 s old: fresh") << qint64(86399) << false << true;
        // One day is the first stale age: 86399 s passes, 86400 s does not.
        QTest::newRow("86400 s old: stale") << qint64(86400) << false << false;
        // Age 0 rules out the clock, so the extra key alone makes this list stale.
        QTest::newRow("just fetched with a 7th key: stale") << qint64(0) << true << false;
    }
    void listFreshness()
    {
        QFETCH(qint64, age);
        QFETCH(bool, seventhKey);
        QFETCH(bool, fresh);
        w->content.setSeventhKey(seventhKey);
        w->writeList(w->content.list(), kDownloadsNow - age);
        QCOMPARE(w->manager->checkLinkListReady(), fresh);
        w->manager->checkUpdateInfo();
        QTRY_COMPARE(w->requestsOf(BTMachineDownloadManager::kListFile), fresh ? 0 : 1);
    }

    void aFirstListRaisesEveryPackFlag()
    {
        // Nothing was planted, so there is no earlier stamp to compare the fetched list with.
        w->manager->checkUpdateInfo();
        QTRY_VERIFY(w->manager->bNeedDownLubo());
        QVERIFY(w->manager->bNeedDownMutou());
        QVERIFY(w->manager->bNeedDownMP3());
        QVERIFY(BTUserDefaults::boolForKey(BTMachineDownloadManager::kUpdateLuoBoDu));
        QCOMPARE(BTUserDefaults::integerForKey(BTSettingKeys::linkListTime), kDownloadsNow);
        QVERIFY(w->manager->checkLinkListReady());
    }

    void theSameStampLeavesTheFlags()
    {
        w->writeList(w->content.list(), kDownloadsNow - 86400);
        QVERIFY(!w->manager->checkLinkListReady());
        w->manager->checkUpdateInfo();
        // The stored time moves from a day ago to now once the fetched list is taken. Waiting for
        // that gives the negative checks below their meaning: the list was renewed, yet its
        // unchanged stamp raised nothing.
        QTRY_COMPARE(BTUserDefaults::integerForKey(BTSettingKeys::linkListTime), kDownloadsNow);
        QVERIFY(!w->manager->bNeedDownLubo());
        QVERIFY(!BTUserDefaults::boolForKey(BTMachineDownloadManager::kUpdateLuoBoDu));
    }

    void aPackQueuedTwiceRunsOnceAndLands()
    {
        w->writeList(w->content.list(), kDownloadsNow);
        RecordingRadishDelegate delegate;
        w->manager->setLuoBoDunDelegate(&delegate);
        QVERIFY(w->manager->needDownLoadLuoBoDun());
        w->manager->startDownRadishTip();
        // Comes while the first call's download is still queued; the request count of 1 below
        // shows that it started no second transfer.
        w->manager->startDownRadishTip();
        QVERIFY(w->manager->isInDownloadQueue(BTMachineDownData::RadishPack));
        QTRY_COMPARE(delegate.calls, QStringList{"finish"});
        QCOMPARE(w->requestsOf(QStringLiteral("radishTip.zip")), 1);
        QVERIFY(w->manager->checkRadishTip());
        QVERIFY(!w->manager->needDownLoadLuoBoDun());

        // Losing one file of a landed pack makes the pack needed again, so the need test looks at
        // the files themselves.
        QFile::remove(QDir(w->folder()).filePath(QStringLiteral("radishTip/background.mp3")));
        QVERIFY(w->manager->needDownLoadLuoBoDun());
    }

    void refusedPacksWriteNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("an entry leaving the folder") << "escaping";
        QTest::newRow("a transfer cut short") << "cut";
        QTest::newRow("no pack") << "404";
    }
    void refusedPacksWriteNothing()
    {
        QFETCH(QString, fault);
        w->writeList(w->content.list(), kDownloadsNow);
        // The fault must be armed before the download starts; the last line of the server's answer
        // confirms it.
        QCOMPARE(w->content.execute({fault}).constLast(), QStringLiteral("ok"));
        RecordingRadishDelegate delegate;
        w->manager->setLuoBoDunDelegate(&delegate);
        w->manager->startDownRadishTip();
        QTRY_COMPARE(delegate.calls, QStringList{"failed"});
        QVERIFY(!QFileInfo::exists(QDir(w->folder()).filePath(QStringLiteral("radishTip"))));
        // Nothing anywhere above the machine folder.
        QDirIterator it(w->dir.path(), QStringList{QStringLiteral("escaped.mp3")}, QDir::Files, QDirIterator::Subdirectories);
        // The search starts at the temporary root, three levels above the machine folder, so an
        // entry that climbed out by up to three levels is still found.
        QVERIFY(!it.hasNext());
    }
};

QZ_TEST_REGISTER(TestStoryDownloads)
#include "tst_storydownloads.moc"
