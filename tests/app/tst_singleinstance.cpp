#include "DevServer.h"
#include "QZTest.h"
#include "QZ_SingleInstance.h"
#include "SimulatorDeployment.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

// One running instance per profile: a later start on a data folder in use hands over to the
// running one and ends, a lock left by a process that is gone stops nothing, and another profile
// is another instance.
class TstSingleInstance : public QObject {
    Q_OBJECT

    // A lock file as a process that has since ended left it: the format QLockFile writes, naming
    // the pid of a child that has finished.
    static bool leaveLockOfAnEndedProcess(const QString &path)
    {
        QProcess ended;
        ended.start(QStringLiteral("true"), {});
        if (!ended.waitForStarted(QZTest::kEventMsecs))
            return false;
        const QByteArray pid = QByteArray::number(ended.processId());
        if (!ended.waitForFinished(QZTest::kEventMsecs))
            return false;
        QTemporaryDir scratch;
        QByteArray contents;
        {
            QLockFile own(scratch.filePath(QStringLiteral("own.lock")));
            if (!own.tryLock(0))
                return false;
            QFile file(own.fileName());
            if (!file.open(QIODevice::ReadOnly))
                return false;
            contents = file.readAll();
        }
        contents = pid + contents.mid(contents.indexOf('\n'));
        QFile lock(path);
        return lock.open(QIODevice::WriteOnly) && lock.write(contents) == contents.size();
    }

    // The program as a user starts it, on the data home `home` (with a session's runtime folder of
    // its own, so that what it says is its own).
    static void startProgram(QProcess &process, const QString &program, const QString &home, const QStringList &arguments)
    {
        const QString runtime = home + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("QZ_DEPLOYMENT"));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
    }

    // Where the program keeps its profile under a data home.
    static QString profileOf(const QString &home) { return home + QStringLiteral("/QZWatch/Documents"); }

private slots:
    void claimTakesAProfileNobodyHolds_data()
    {
        QTest::addColumn<bool>("staleLock");
        QTest::addColumn<bool>("staleSocket");
        QTest::newRow("a new profile") << false << false;
        QTest::newRow("the lock of an ended process") << true << false;
        QTest::newRow("the lock and socket of an ended process") << true << true;
    }
    void claimTakesAProfileNobodyHolds()
    {
        QFETCH(bool, staleLock);
        QFETCH(bool, staleSocket);
        QTemporaryDir profile;
        const QString lockPath = profile.filePath(QZ_SingleInstance::lockFileName());
        if (staleLock)
            QVERIFY(leaveLockOfAnEndedProcess(lockPath));
        const QString socketPath = QDir(QDir::tempPath()).filePath(QZ_SingleInstance::serverName(profile.path()));
        if (staleSocket) {
            QFile left(socketPath);
            QVERIFY(left.open(QIODevice::WriteOnly));
        }
        {
            QZ_SingleInstance instance(profile.path());
            QCOMPARE(instance.claim(), QZ_SingleInstance::Claim::Holder);
            QLockFile probe(lockPath);
            qint64 holder = 0;
            QVERIFY(probe.getLockInfo(&holder, nullptr, nullptr));
            QCOMPARE(holder, QCoreApplication::applicationPid());
        }
        QVERIFY(!QFile::exists(lockPath));
        QVERIFY(!QFile::exists(socketPath));
    }

    void laterClaimHandsOverOnTheSameProfileOnly_data()
    {
        QTest::addColumn<QString>("laterFolder"); // under the same temporary folder as the first
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("the same profile") << "profile" << true;
        QTest::newRow("the same profile by another path") << "profile/../profile/." << true;
        QTest::newRow("another profile") << "other" << false;
    }
    void laterClaimHandsOverOnTheSameProfileOnly()
    {
        QFETCH(QString, laterFolder);
        QFETCH(bool, handedOver);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("profile")));
        QZ_SingleInstance first(root.filePath(QStringLiteral("profile")));
        QCOMPARE(first.claim(), QZ_SingleInstance::Claim::Holder);
        QSignalSpy asked(&first, &QZ_SingleInstance::activationRequested);

        // The later start blocks on the first's answer: it runs on a thread of its own, as it
        // would in a process of its own, while this one's event loop lets the first answer.
        QZ_SingleInstance::Claim laterClaim = QZ_SingleInstance::Claim::Unguarded;
        std::unique_ptr<QThread> later(QThread::create([&] {
            QZ_SingleInstance instance(root.filePath(laterFolder));
            laterClaim = instance.claim();
        }));
        later->start();
        QTRY_VERIFY(later->isFinished());
        QCOMPARE(laterClaim, handedOver ? QZ_SingleInstance::Claim::HandedOver : QZ_SingleInstance::Claim::Holder);
        QCOMPARE(asked.size(), handedOver ? 1 : 0);
    }

    // Two starts of the demo program on one profile against the simulator: the second ends at
    // once with exit code 0 and one line, the first is asked to show its window, and the
    // simulator sees one login of the account.
    void secondStartOnOneProfileHandsOverToTheFirst()
    {
        DevServer server;
        QVERIFY(server.listen());
        QTemporaryDir home;
        const QString deployment = SimulatorDeployment::write(home.path(), server.certificates(), server.hostPort());
        QVERIFY(!deployment.isEmpty());
        const QStringList arguments{QStringLiteral("--deployment"), deployment, QStringLiteral("--preferences"),
                                    home.filePath(QStringLiteral("preferences.ini")), QStringLiteral("--demo-login"),
                                    QStringLiteral("13800000000:demo1234"), QStringLiteral("--demo-tours"),
                                    QStringLiteral("activity"), QStringLiteral("--screenshots"),
                                    home.filePath(QStringLiteral("shots"))};
        QProcess first;
        QByteArray firstErrors;
        const auto firstSaid = [&](const QByteArray &line) {
            firstErrors += first.readAllStandardError();
            return firstErrors.contains(line);
        };
        startProgram(first, QStringLiteral(QZ_DEMO_BINARY), home.path(), arguments);
        QVERIFY(first.waitForStarted(QZTest::kEventMsecs));
        const auto endFirst = qScopeGuard([&first, &home] {
            first.kill();
            first.waitForFinished(QZTest::kEventMsecs);
            // A killed holder leaves its socket file behind, as a crash would.
            QLocalServer::removeServer(QZ_SingleInstance::serverName(profileOf(home.path())));
        });
        QTRY_VERIFY2(server.countOf("REQ") == 1 || first.state() == QProcess::NotRunning, "the first start logs in");
        QCOMPARE(first.state(), QProcess::Running);

        QProcess second;
        startProgram(second, QStringLiteral(QZ_DEMO_BINARY), home.path(), arguments);
        QVERIFY(second.waitForStarted(QZTest::kEventMsecs));
        QTRY_VERIFY(second.state() == QProcess::NotRunning);
        const QByteArray secondErrors = second.readAllStandardError();
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 0, secondErrors.constData());
        QVERIFY2(secondErrors.count('\n') == 1, secondErrors.constData());
        QVERIFY2(secondErrors.contains("already running on this profile"), secondErrors.constData());
        QVERIFY(second.readAllStandardOutput().isEmpty());

        QTRY_VERIFY2(firstSaid("another start on this profile: showing the window"), firstErrors.constData());
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(server.countOf("REQ"), 1);
    }

    // The installed program starts to its login screen on a profile whose last holder crashed.
    void startOnTheLockOfAnEndedProcess()
    {
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(profileOf(home.path())));
        const QString lockPath = QDir(profileOf(home.path())).filePath(QZ_SingleInstance::lockFileName());
        QVERIFY(leaveLockOfAnEndedProcess(lockPath));
        // Hosts on a port where nothing listens: the start reaches no server.
        const QString deployment = SimulatorDeployment::write(home.path(), DevServerCertificates::shared(), QStringLiteral("127.0.0.1:1"));
        QVERIFY(!deployment.isEmpty());
        QProcess app;
        startProgram(app, QStringLiteral(QZ_APP_BINARY), home.path(),
                     {QStringLiteral("--deployment"), deployment, QStringLiteral("--preferences"),
                      home.filePath(QStringLiteral("preferences.ini")), QStringLiteral("--timing-login-screen")});
        QVERIFY(app.waitForStarted(QZTest::kEventMsecs));
        QVERIFY(app.waitForFinished(QZTest::kEventMsecs));
        QVERIFY2(app.readAllStandardOutput().contains("painted"), app.readAllStandardError().constData());
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(!QFile::exists(lockPath));
    }
};

QZ_TEST_REGISTER(TstSingleInstance)
#include "tst_singleinstance.moc"
