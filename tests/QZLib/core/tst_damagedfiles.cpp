/*
 * Damages a file that the database engine or the preferences store really wrote, then opens the
 * store on it and checks what is kept, what is reported and whether the store still works. Each
 * row goes through the same steps: write a real file, let go of it, overwrite it with damaged
 * bytes, fix the clock, open the store. The order matters, because the damage must be in place
 * before the store opens the file, and the clock must be fixed before that too, as the name of the
 * kept file carries the time.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_Clock.h"
#include "QZ_DamagedFiles.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_Preferences.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

// A database or preferences file that cannot be read whole is kept aside under a dated name with
// its bytes as they were, a fresh one works in its place, and the user is told once; an empty file
// is a fresh one, not a damaged one.
class TstDamagedFiles : public QObject {
    Q_OBJECT

public:
    enum class Store { Database, Preferences };
    Q_ENUM(Store)
    enum class Damage { RandomBytes, GarbageAfterFirstPage, CutInHalf, ZeroLength };
    Q_ENUM(Damage)

private:
    // This is the fixed time set in the test below, written as year, month, day, then hour,
    // minute, second. The two have to be changed together.
    static constexpr const char *kStamp = ".damaged-20260304-050607";

    // Each n gives its own voice id and time; n is padded to six digits, so 7 ends the time with
    // 000007. The wearer and device numbers are the ones the final query asks for.
    static QZ_LuvetraVoiceMode message(int n)
    {
        QZ_LuvetraVoiceMode voice;
        voice.mUserId = QStringLiteral("1001");
        voice.mWearId = QStringLiteral("77");
        voice.mImei = QStringLiteral("861234567890123");
        voice.mVoiceTime = QStringLiteral("20260301%1").arg(n, 6, 10, QLatin1Char('0'));
        voice.mSource = QStringLiteral("T");
        voice.mVoiceId = QStringLiteral("text-%1").arg(n);
        voice.mSourceType = QStringLiteral("DT");
        voice.mVoiceAmrPath = QStringLiteral("a message long enough to fill a few pages of the file, number %1").arg(n);
        voice.mIsRecieved = true;
        return voice;
    }

    // The fixed seed makes each run use the same bytes. It also makes a shorter result the
    // beginning of a longer one, so calls do not give independent data.
    static QByteArray randomBytes(qsizetype size)
    {
        QRandomGenerator generator(20260304);
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(generator.bounded(256));
        return bytes;
    }

    // A file that is missing or cannot be opened gives the same empty array as an empty one, so
    // callers that care must check for existence separately.
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool writeAll(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    // A database the engine wrote, with rows over several pages, closed.
    static QByteArray realDatabase()
    {
        // Enough rows to spread over several pages, which the damage after the first page relies
        // on.
        for (int n = 0; n < 120; ++n)
            QZ_FMDBEngine::shareQZFMDBEngine()->insertLuvetraVoiceTable(message(n));
        // The engine is closed before the file is read, because rows still waiting in a
        // write-ahead log would be missing from the copy.
        QZ_FMDBEngine::destoryShareQZFMDBEngine();
        return readAll(QZ_FMDBEngine::databasePath());
    }

    // A preferences file the store wrote, as a signed-in user's holds it.
    static QByteArray realPreferences(const QString &path)
    {
        QZ_Preferences::useFile(path);
        QZ_Preferences &prefs = QZ_Preferences::standard();
        prefs.setValue(QStringLiteral("qz_loginName"), QStringLiteral("13800138000"));
        prefs.setValue(QStringLiteral("qz_autoLogin"), true);
        prefs.setValue(QStringLiteral("qz_loginType"), 1);
        prefs.setValue(QStringLiteral("qz_deviceId"), QStringLiteral("5c1e7a0d-93b4-4f2e-8d65-0a7c2b9e4f11"));
        prefs.setValue(QStringLiteral("shortcutData"), QVariantMap{{QStringLiteral("imei"), QStringLiteral("861234567890123")}});
        for (int n = 0; n < 14; ++n)
            prefs.setValue(QStringLiteral("setting%1").arg(n), QStringLiteral("value %1").arg(n));
        QZ_Preferences::flush();
        // Points the store at another file, so that the test can overwrite this one and a later
        // useFile(path) opens it afresh.
        QZ_Preferences::useFile(path + QStringLiteral(".other"));
        return readAll(path);
    }

private slots:
    void init()
    {
        QZTestWorld::reset();
        // The same user id that message() writes into its rows; it has to be set after the reset.
        QZ_GlobalData::shareQZData()->mLoginUidStr = QStringLiteral("1001");
    }

    // Runs after each row even when a check has failed and left the test early, so the fixed time
    // does not reach later tests.
    void cleanup() { QZ_Clock::reset(); }

    void damagedFileIsKeptAsideAndToldOnce_data()
    {
        QTest::addColumn<Store>("store");
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<bool>("keptAside");
        QTest::newRow("database of 8 KiB of random bytes, with its log")
            << Store::Database << Damage::RandomBytes << true;
        QTest::newRow("database with its first page whole and garbage after it")
            << Store::Database << Damage::GarbageAfterFirstPage << true;
        QTest::newRow("database of zero length") << Store::Database << Damage::ZeroLength << false;
        QTest::newRow("preferences cut in half") << Store::Preferences << Damage::CutInHalf << true;
        QTest::newRow("preferences of 8 KiB of random bytes") << Store::Preferences << Damage::RandomBytes << true;
        QTest::newRow("preferences of zero length") << Store::Preferences << Damage::ZeroLength << false;
    }

    void damagedFileIsKeptAsideAndToldOnce()
    {
        QFETCH(Store, store);
        QFETCH(Damage, damage);
        QFETCH(bool, keptAside);
        const bool database = store == Store::Database;
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = database ? QZ_FMDBEngine::databasePath() : folder.filePath(QStringLiteral("preferences.ini"));
        const QByteArray real = database ? realDatabase() : realPreferences(path);
        QVERIFY(!real.isEmpty());

        QByteArray bytes;
        switch (damage) {
        case Damage::RandomBytes:
            bytes = randomBytes(8192);
            break;
        // Reads the page size from the database header, for example bytes 0x10 and 0x00 give 16 *
        // 256 + 0 = 4096. The casts to quint8 matter where char is signed, since a byte of 0x80 or
        // more would turn negative.
        case Damage::GarbageAfterFirstPage: {
            // The header names the page size (big-endian, at offset 16); the schema's page stays readable.
            const int pageSize = (quint8(real.at(16)) << 8) | quint8(real.at(17));
            QVERIFY(real.size() > 2 * pageSize);
            // The total length stays the same, so only the content of the later pages is wrong,
            // not the size of the file.
            bytes = real.left(pageSize) + randomBytes(real.size() - pageSize);
            break;
        }
        case Damage::CutInHalf:
            bytes = real.left(real.size() / 2);
            // A cut exactly at a line end could leave a shorter but well-formed file, which would
            // not count as damaged.
            QVERIFY2(!bytes.endsWith('\n'), "the cut falls inside a line");
            break;
        case Damage::ZeroLength:
            break;
        }
        QVERIFY(writeAll(path, bytes));
        const QByteArray log = randomBytes(4096);
        // The -wal and -shm names are the files SQLite keeps beside a database in write-ahead
        // mode; a leftover pair could be applied to the fresh database.
        if (database && damage == Damage::RandomBytes) {
            QVERIFY(writeAll(path + QStringLiteral("-wal"), log));
            QVERIFY(writeAll(path + QStringLiteral("-shm"), log.left(1024)));
        }

        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        if (database)
            QZ_FMDBEngine::shareQZFMDBEngine();
        else
            QZ_Preferences::useFile(path);

        const QString aside = path + QLatin1String(kStamp);
        QCOMPARE(QFile::exists(aside), keptAside);
        using Kinds = QList<QZ_DamagedFiles::Kind>;
        // Taking the reports also clears them, which is why the second call further down must come
        // back empty.
        const Kinds told = QZ_DamagedFiles::takeUntold();
        if (keptAside) {
            QCOMPARE(readAll(aside), bytes);
            QCOMPARE(told, Kinds{database ? QZ_DamagedFiles::Kind::History : QZ_DamagedFiles::Kind::Preferences});
        } else {
            QVERIFY(told.isEmpty());
        }
        // Nothing of the damaged file's log is left for the fresh file to take for its own.
        if (database && damage == Damage::RandomBytes) {
            // These checks pass both when the file is gone and when the fresh database has written
            // its own.
            QVERIFY(readAll(path + QStringLiteral("-wal")) != log);
            QVERIFY(readAll(path + QStringLiteral("-shm")) != log.left(1024));
        }
        QVERIFY(QZ_DamagedFiles::takeUntold().isEmpty());

        // The file in its place works: what is written is read back, after the store is opened anew.
        if (database) {
            QVERIFY(QZ_FMDBEngine::shareQZFMDBEngine()->insertLuvetraVoiceTable(message(1000)));
            // Closing and reopening makes the query read from the file and not from anything the
            // engine still holds.
            QZ_FMDBEngine::destoryShareQZFMDBEngine();
            const auto stored = QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoiceWithWearIDWithImei(
                QStringLiteral("77"), QStringLiteral("861234567890123"));
            // Exactly one row: none of the 120 rows of the damaged database has found its way into
            // the fresh one.
            QCOMPARE(stored.size(), 1);
            QCOMPARE(stored.first().mVoiceId, QStringLiteral("text-1000"));
        } else {
            QZ_Preferences::standard().setValue(QStringLiteral("qz_loginName"), QStringLiteral("13900139000"));
            QZ_Preferences::flush();
            QZ_Preferences::useFile(path);
            QCOMPARE(QZ_Preferences::standard().stringValue(QStringLiteral("qz_loginName")), QStringLiteral("13900139000"));
            // realPreferences had stored this key, so its absence shows that the store started
            // empty and salvaged nothing.
            QVERIFY(!QZ_Preferences::standard().contains(QStringLiteral("qz_deviceId")));
        }
        QVERIFY(QZ_DamagedFiles::takeUntold().isEmpty());
    }
};

QZ_TEST_REGISTER(TstDamagedFiles)
#include "tst_damagedfiles.moc"
