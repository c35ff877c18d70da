/*
 * Prepares a temporary data home in one of three database states, runs the installed program on it
 * as a separate process, then checks which chat pictures are left. The test process first points
 * its own paths at that home, so that the application's own code writes the rows and names the
 * photo folder, and points them back before the program starts. The program finds the same folder
 * through its environment. Only its output and the files on disk are judged.
 */
#include "DevServerCertificates.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_ChatFiles.h"
#include "QZ_FMDBEngine.h"
#include "QZ_LuvetraVoiceMode.h"
#include "QZ_Paths.h"
#include "SimulatorDeployment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// The application as a user starts it (the installed program, its own process) on a documents
// folder left by an earlier run: chat pictures written without their rows go at the start, and
// every picture a row names stays, whatever state the database is in.
class TstChatPhotoSweep : public QObject {
    Q_OBJECT

public:
    // What the start finds at the database's path: the file as the application wrote it, plain
    // bytes in its place, or a folder of that name.
    enum class Database { Intact, NotADatabase, AFolder };
    Q_ENUM(Database)

private:

    // A row that names its picture in mVoiceAmrPath by bare file name, without a folder. Only the
    // id and the picture differ between the rows.
    static QZ_LuvetraVoiceMode photoMessage(const QString &id, const QString &picture)
    {
        QZ_LuvetraVoiceMode message;
        message.mUserId = QStringLiteral("10001");
        message.mWearId = QStringLiteral("7001");
        message.mImei = QStringLiteral("860000000000011");
        message.mVoiceTime = QStringLiteral("20240102030405");
        message.mSource = QStringLiteral("M");
        message.mVoiceId = id;
        message.mSourceType = QStringLiteral("DI");
        message.mVoiceAmrPath = picture;
        return message;
    }

    // WriteOnly alone truncates, so old content is replaced whole. The file closes on return,
    // before another process looks at it.
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private slots:
    void init() { QZTestWorld::reset(); }

    // The unnamed picture may go only where the rows can be read. With no readable rows nothing
    // tells a named picture from an unnamed one, so all three have to stay.
    void startRemovesOnlyPicturesWithoutRows_data()
    {
        QTest::addColumn<Database>("database");
        QTest::addColumn<bool>("unnamedGoes");
        QTest::newRow("intact database") << Database::Intact << true;
        QTest::newRow("bytes that are no database") << Database::NotADatabase << false;
        QTest::newRow("a folder where the database was") << Database::AFolder << false;
    }

    void startRemovesOnlyPicturesWithoutRows()
    {
        QFETCH(Database, database);
        QFETCH(bool, unnamedGoes);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString worldDocuments = QZ_Paths::documentsFolder();
        // Where the program keeps its documents under this data home.
        const QString documents = home.filePath(QStringLiteral("QZWatch/Documents"));
        QVERIFY(QDir().mkpath(documents));
        QZ_Paths::setDocumentsFolder(documents);
        // Dropped on both sides of the writing: here so that the rows go into the folder just set,
        // and below so that no engine of this process holds the file while it is damaged or used
        // by the program.
        QZ_FMDBEngine::destoryShareQZFMDBEngine();

        // The earlier run's rows, written by the application's own database code.
        QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();
        QVERIFY(db->insertLuvetraVoiceTable(photoMessage(QStringLiteral("m1"), QStringLiteral("named-1.jpg"))));
        QVERIFY(db->insertLuvetraVoiceTable(photoMessage(QStringLiteral("m2"), QStringLiteral("named-2.jpg"))));
        QZ_FMDBEngine::destoryShareQZFMDBEngine();
        // Asked for while the paths still point into the temporary home. The strings go on naming
        // that home after the folder is set back, and the checks at the end use them.
        const QString photos = QZ_ChatFiles::photoPath();
        for (const QString &name : {QStringLiteral("named-1.jpg"), QStringLiteral("named-2.jpg"), QStringLiteral("unnamed.jpg")})
            QVERIFY(writeFile(photos + name, "picture"));
        const QString databasePath = QZ_FMDBEngine::databasePath();
        if (database == Database::NotADatabase)
            QVERIFY(writeFile(databasePath, QByteArray(8192, 'x')));
        if (database == Database::AFolder) {
            // A folder cannot be made where a file of the same name stands, so the file goes
            // first.
            QVERIFY(QFile::remove(databasePath));
            QVERIFY(QDir().mkpath(databasePath));
        }
        QZ_Paths::setDocumentsFolder(worldDocuments);

        // Hosts on a port where nothing listens: the start reaches no server.
        const QString deployment = SimulatorDeployment::write(home.path(), DevServerCertificates::shared(), QStringLiteral("127.0.0.1:1"));
        QVERIFY(!deployment.isEmpty());
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With this data home the program's documents are the QZWatch/Documents folder filled
        // above.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // An inherited value is taken out, leaving the argument below to name the deployment.
        environment.remove(QStringLiteral("QZ_DEPLOYMENT"));
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(QZ_APP_BINARY),
                  {QStringLiteral("--deployment"), deployment, QStringLiteral("--preferences"),
                   home.filePath(QStringLiteral("preferences.ini")), QStringLiteral("--timing-login-screen")});
        QVERIFY(app.waitForStarted(QZTest::kEventMsecs));
        // Nothing here closes the program: it has to end by itself within the time limit.
        QVERIFY(app.waitForFinished(QZTest::kEventMsecs));
        // Without this check a program that quit before its first screen would leave every picture
        // in place and pass both damaged rows.
        QVERIFY2(app.readAllStandardOutput().contains("painted"), app.readAllStandardError().constData());

        QVERIFY(QFile::exists(photos + QStringLiteral("named-1.jpg")));
        QVERIFY(QFile::exists(photos + QStringLiteral("named-2.jpg")));
        // Intact: the file is gone, so true is compared with true. Damaged: it is still there, so
        // false with false.
        QCOMPARE(!QFile::exists(photos + QStringLiteral("unnamed.jpg")), unnamedGoes);
    }
};

QZ_TEST_REGISTER(TstChatPhotoSweep)
#include "tst_chatphotosweep.moc"
