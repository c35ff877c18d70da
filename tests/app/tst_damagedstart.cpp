/*
 * Builds a damaged database and a half-length preferences file, launches the application inside
 * the test process on them, and follows what becomes of both. The clock is fixed before the
 * launch, so the names of the kept copies are known beforehand. The notices are then read and
 * tapped away one after the other in the real window, and last a chat row and a setting are
 * written and read back. The order matters: the damage must be on disk before the application is
 * made.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_CardAnimation.h"
#include "QZ_Clock.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DamagedFiles.h"
#include "QZ_FMDBEngine.h"
#include "QZ_GlobalData.h"
#include "QZ_PhoneApplication.h"
#include "QZ_Preferences.h"
#include "QZ_ScriptedCurrentWifi.h"
#include "ViewTestSupport.h"
#include "WindowInput.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

// The application started on a data folder whose database is garbage and whose preferences file
// was cut in half: both are kept aside under the start's date, the user reads of each once over
// the first screen, and the fresh files take what the session writes.
class TstDamagedStart : public QObject {
    Q_OBJECT

    static bool writeAll(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    // A file that cannot be opened reads as empty. Both expected contents below are not empty, so
    // a missing copy fails its comparison.
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Joins the texts of all labels in the alert into one string, so that each alert gives one
    // entry to filter later, whichever label holds the notice.
    static QString messageOf(QZ_CustomTitleAlertView *alert)
    {
        QStringList texts;
        for (const QLabel *label : alert->findChildren<QLabel *>())
            texts << label->text();
        return texts.join(QLatin1Char('\n'));
    }

private slots:
    void init() { QZTestWorld::reset(); }
    // Runs after a failed check as well, so the fixed time does not reach the next test.
    void cleanup() { QZ_Clock::reset(); }

    void damagedFilesAreKeptAsideAndToldOnceAtStart()
    {
        // A signed-in user's preferences, cut in half, and 8 KiB of garbage where the chats were.
        const QString preferences = QZTestWorld::path() + QStringLiteral("/cut.ini");
        QZ_Preferences::useFile(preferences);
        QZ_Preferences::standard().setValue(QStringLiteral("qz_loginName"), QStringLiteral("13800138000"));
        QZ_Preferences::standard().setValue(QStringLiteral("qz_autoLogin"), true);
        // Filler that gives the file some length to cut through. The last check uses setting0 as
        // the mark of the old content.
        for (int n = 0; n < 17; ++n)
            QZ_Preferences::standard().setValue(QStringLiteral("setting%1").arg(n), QStringLiteral("value %1").arg(n));
        QZ_Preferences::flush();
        // Moves the store to another file first, so that the cut is made in one it no longer works
        // on.
        QZ_Preferences::useFile(preferences + QStringLiteral(".other"));
        const QByteArray whole = readAll(preferences);
        const QByteArray cut = whole.left(whole.size() / 2);
        // The cut has to fall inside a line: a file that ended in a line break could pass for a
        // shorter but whole one.
        QVERIFY(!cut.isEmpty() && !cut.endsWith('\n'));
        QVERIFY(writeAll(preferences, cut));
        QByteArray garbage(8192, Qt::Uninitialized);
        // A fixed pattern instead of random bytes, the same in each run: index 0 gives 13, index 1
        // gives 7932 % 251 = 151.
        for (qsizetype i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 7919 + 13) % 251);
        QVERIFY(writeAll(QZ_FMDBEngine::databasePath(), garbage));

        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        // As the program's preferences option does before the application is made.
        QZ_Preferences::useFile(preferences);
        // Declared before the application, which gets its address, and so destroyed after it.
        QZ_ScriptedCurrentWifi wifi;
        QZ_PhoneApplication::StandIns standIns;
        standIns.wifi = &wifi;
        QZ_PhoneApplication phone(standIns);
        phone.launch();
        QWidget *window = phone.delegate().window();
        QVERIFY(window);

        // The fixed time with each part padded to two digits: month 3 becomes 03 and hour 5
        // becomes 05.
        const QString stamp = QStringLiteral(".damaged-20260304-050607");
        // The copies must match byte for byte: the start may move the damaged files but not alter
        // them.
        QCOMPARE(readAll(QZ_FMDBEngine::databasePath() + stamp), garbage);
        QCOMPARE(readAll(preferences + stamp), cut);

        // Each notice once, one card at a time, answered where the user taps.
        QStringList told;
        for (int card = 0; card < 2; ++card) {
            // Lets the card finish popping in before it is counted and tapped.
            ViewTestSupport::passTime(QZ_CardAnimation::kPopInMsecs);
            QCOMPARE(ViewTestSupport::visibleChildren<QZ_CustomTitleAlertView>(window).size(), 1);
            QZ_CustomTitleAlertView *alert = ViewTestSupport::visibleChildren<QZ_CustomTitleAlertView>(window).first();
            // Read before the tap, since the alert is destroyed once it has been answered.
            told << messageOf(alert);
            QCOMPARE(alert->buttons().size(), 1);
            QPointer<QZ_CustomTitleAlertView> answered = alert;
            WindowInput::tap(alert->buttons().first());
            ViewTestSupport::passTime(QZ_CardAnimation::kShrinkMsecs);
            // The pointer clears itself when the alert is deleted, so this asks for a card that is
            // gone, not merely hidden.
            QVERIFY(!answered);
        }
        // Either notice may come first. Two cards were read, and one match for each kind means
        // neither was told twice.
        QCOMPARE(told.filter(QZ_DamagedFiles::notice(QZ_DamagedFiles::Kind::History)).size(), 1);
        QCOMPARE(told.filter(QZ_DamagedFiles::notice(QZ_DamagedFiles::Kind::Preferences)).size(), 1);
        QVERIFY(ViewTestSupport::visibleChildren<QZ_CustomTitleAlertView>(window).isEmpty());

        // The fresh files keep what the session writes.
        QZ_GlobalData::shareQZData()->mLoginUidStr = QStringLiteral("1001");
        QZ_LuvetraVoiceMode received;
        received.mUserId = QStringLiteral("1001");
        received.mWearId = QStringLiteral("77");
        received.mImei = QStringLiteral("861234567890123");
        received.mVoiceId = QStringLiteral("after-the-reset");
        received.mSourceType = QStringLiteral("DT");
        received.mIsRecieved = true;
        QVERIFY(QZ_FMDBEngine::shareQZFMDBEngine()->insertLuvetraVoiceTable(received));
        // Exactly one row: the insert took, and no older row for this watch came along.
        QCOMPARE(QZ_FMDBEngine::shareQZFMDBEngine()
                     ->getLuvetraVoiceWithWearIDWithImei(received.mWearId, received.mImei)
                     .size(),
                 1);
        // A different number from the one saved before the cut, so the value read back can only
        // come from this write.
        QZ_Preferences::standard().setValue(QStringLiteral("qz_loginName"), QStringLiteral("13900139000"));
        QZ_Preferences::flush();
        QZ_Preferences::useFile(preferences);
        QCOMPARE(QZ_Preferences::standard().stringValue(QStringLiteral("qz_loginName")), QStringLiteral("13900139000"));
        QVERIFY(!QZ_Preferences::standard().contains(QStringLiteral("setting0")));
    }
};

QZ_TEST_REGISTER(TstDamagedStart)
#include "tst_damagedstart.moc"
