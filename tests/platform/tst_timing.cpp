/*
 * Checks that delayed actions, repeating timers, animations and the clock follow one virtual time
 * that moves only when a test advances it. Each test starts in manual mode at a fixed instant,
 * schedules work, advances time, and mostly compares a log of names with the virtual time at which
 * they fired. The log is a member shared by the tests, so init() empties it, and cleanup() gives
 * real time back to the process.
 */
#include "QZTest.h"
#include "QZ_Clock.h"
#include "QZ_Timer.h"
#include "QZ_Timing.h"

#include <QCoreApplication>
#include <QVariantAnimation>

// Manual mode: virtual time passes only when a test advances it.
class TstTiming : public QObject {
    Q_OBJECT

    const QDateTime mStart = QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);
    // Context of the shots made through shot(). It lives as long as the test object, so those
    // shots are not dropped for a dead context.
    QObject mContext;
    QStringList mFired; // "<name>@<virtual msecs when it fired>"

    // Reads the clock under test while an action runs, so an entry holds the shot's own time and
    // not the end of the advance: a shot due at 100 inside an advance of 1000 logs 100.
    qint64 elapsed() const { return mStart.msecsTo(QZ_Clock::now()); }
    void record(const QString &name) { mFired << QStringLiteral("%1@%2").arg(name).arg(elapsed()); }
    void shot(qint64 msecs, const QString &name)
    {
        QZ_Timing::singleShot(msecs, &mContext, [this, name] { record(name); });
    }

private slots:
    void init()
    {
        QZ_Timing::setManual(true);
        QZ_Clock::setFixedNow(mStart);
        mFired.clear();
    }
    void cleanup()
    {
        QZ_Timing::setManual(false);
        QZ_Clock::reset();
    }

    void shotsFireInTimeOrderAtTheirOwnTime_data()
    {
        QTest::addColumn<QStringList>("shots"); // "<name>:<delay>", in the order scheduled
        QTest::addColumn<QList<int>>("advances");
        QTest::addColumn<QStringList>("fired");
        QTest::newRow("time order, not scheduling order")
            << QStringList{"c:300", "a:100", "b:200"} << QList<int>{1000} << QStringList{"a@100", "b@200", "c@300"};
        QTest::newRow("same time: scheduling order")
            << QStringList{"x:50", "y:50", "z:0"} << QList<int>{50} << QStringList{"z@0", "x@50", "y@50"};
        // The end of the span is included: after an advance of 100 a shot due at 100 has fired,
        // and one due at 101 is still pending.
        QTest::newRow("only what falls inside the span") << QStringList{"a:100", "b:101"} << QList<int>{100}
                                                         << QStringList{"a@100"};
        // The third step runs from 200 to 300, and b fires inside it at 250, not at the step's
        // end.
        QTest::newRow("spans add up") << QStringList{"a:100", "b:250"} << QList<int>{100, 100, 100}
                                      << QStringList{"a@100", "b@250"};
        QTest::newRow("no advance, nothing fires, not even at 0 ms") << QStringList{"a:0"} << QList<int>{}
                                                                     << QStringList{};
        QTest::newRow("an advance of 0 fires what is due now") << QStringList{"a:0", "b:1"} << QList<int>{0}
                                                               << QStringList{"a@0"};
    }
    void shotsFireInTimeOrderAtTheirOwnTime()
    {
        QFETCH(QStringList, shots);
        QFETCH(QList<int>, advances);
        QFETCH(QStringList, fired);
        for (const QString &s : shots)
            shot(s.section(':', 1).toLongLong(), s.section(':', 0, 0));
        QCoreApplication::processEvents(); // the event loop alone fires nothing
        int total = 0;
        for (int msecs : advances) {
            QZ_Timing::advance(msecs);
            total += msecs;
        }
        QCOMPARE(mFired, fired);
        // Time must reach the end of the advances even when the last shot fired earlier: 1000 in
        // the first row, although c fired at 300.
        QCOMPARE(elapsed(), total);
    }

    void actionsScheduleShotsThatFireWithinTheSameAdvance()
    {
        // The inner delays count from 100, when this action runs, and not from the end of the
        // advance: b is due at 150, inside the first advance, and c at 600, exactly where the
        // second one ends.
        QZ_Timing::singleShot(100, &mContext, [this] {
            record("a");
            shot(50, "b");
            shot(500, "c");
        });
        QZ_Timing::advance(200);
        QCOMPARE(mFired, (QStringList{"a@100", "b@150"}));
        QZ_Timing::advance(400);
        QCOMPARE(mFired, (QStringList{"a@100", "b@150", "c@600"}));
    }

    void repeatingTimerReArmsUntilStopped()
    {
        QZ_Timer timer;
        connect(&timer, &QZ_Timer::timeout, this, [this] { record("t"); });
        timer.start(1000);
        QVERIFY(timer.isActive());
        QZ_Timing::advance(3500);
        QCOMPARE(mFired, (QStringList{"t@1000", "t@2000", "t@3000"}));
        QVERIFY(timer.isActive());
        QZ_Timing::advance(500);
        QCOMPARE(mFired.size(), 4);
        timer.stop();
        QVERIFY(!timer.isActive());
        QZ_Timing::advance(5000);
        QCOMPARE(mFired.size(), 4);
    }

    void singleShotTimerFiresOnceAndRestartingMovesItsTime()
    {
        QZ_Timer timer;
        timer.setSingleShot(true);
        connect(&timer, &QZ_Timer::timeout, this, [this] { record("t"); });
        timer.start(1000);
        QZ_Timing::advance(600);
        timer.start(1000); // due at 1600 now, never at 1000
        // Runs from 600 to 5600, past the old due time and past several further periods, so a
        // single entry shows both that the restart moved the time and that the timer did not
        // re-arm.
        QZ_Timing::advance(5000);
        QCOMPARE(mFired, QStringList{"t@1600"});
        QVERIFY(!timer.isActive());
    }

    void timerStoppedOrRestartedByItsOwnHandler()
    {
        QZ_Timer timer;
        int fires = 0;
        // The second timeout, at 2000, restarts the timer with 300, which gives 2300 and 2600; the
        // fourth stops it, though the advance goes on to 10000. The handler captures by reference,
        // which holds because timer and fires outlive the advance that runs it.
        connect(&timer, &QZ_Timer::timeout, this, [&] {
            record("t");
            if (++fires == 2)
                timer.start(300); // from now on every 300 ms
            if (fires == 4)
                timer.stop();
        });
        timer.start(1000);
        QZ_Timing::advance(10000);
        QCOMPARE(mFired, (QStringList{"t@1000", "t@2000", "t@2300", "t@2600"}));
    }

    void aShotWhoseContextDiedIsDropped()
    {
        auto *context = new QObject;
        QZ_Timing::singleShot(100, context, [this] { record("dead"); });
        auto *timer = new QZ_Timer;
        connect(timer, &QZ_Timer::timeout, this, [this] { record("dead timer"); });
        timer->start(100);
        shot(100, "alive");
        // Both objects die while their work is pending at 100. The living shot due at the same
        // instant must still fire.
        delete context;
        delete timer;
        QZ_Timing::advance(200);
        QCOMPARE(mFired, QStringList{"alive@100"});
    }

    void theRealClockMovesByTheAdvance()
    {
        QZ_Clock::reset();
        const qint64 before = QZ_Clock::currentMSecsSinceEpoch();
        QZ_Timing::advance(3600 * 1000);
        const qint64 moved = QZ_Clock::currentMSecsSinceEpoch() - before;
        // Real time also passes between the two readings, so the difference may exceed the hour
        // but not fall short of it; the upper bound leaves 60 s for a slow machine.
        QVERIFY2(moved >= 3600 * 1000 && moved < 3600 * 1000 + 60 * 1000, qPrintable(QString::number(moved)));
    }

    void animationsFollowVirtualTime()
    {
        QVariantAnimation animation;
        // The value range equals the duration, and the default easing is linear, so the value
        // equals the elapsed milliseconds: 100 at 100.
        animation.setStartValue(0);
        animation.setEndValue(400);
        animation.setDuration(400);
        QSignalSpy finished(&animation, &QVariantAnimation::finished);
        animation.start();
        QZ_Timing::advance(100);
        QCOMPARE(animation.currentTime(), 100);
        QCOMPARE(animation.currentValue().toInt(), 100);
        QZ_Timing::advance(300);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(animation.state(), QAbstractAnimation::Stopped);
    }

    void switchingManualModeOffDropsWhatIsPendingAndUsesRealTime()
    {
        shot(0, "virtual");
        QZ_Timing::setManual(false);
        shot(0, "real");
        QZ_Timer timer;
        timer.setSingleShot(true);
        connect(&timer, &QZ_Timer::timeout, this, [this] { record("real timer"); });
        timer.start(0);
        QTRY_COMPARE(mFired.size(), 2);
        // The two real timers may fire in either order, so the log is sorted; a blank sorts before
        // "@", which puts "real timer@0" first. Both read 0 because the clock is still fixed at
        // mStart.
        mFired.sort();
        QCOMPARE(mFired, (QStringList{"real timer@0", "real@0"}));
        QZ_Timing::setManual(true);
        // Would fire the first shot now if leaving manual mode had only set it aside.
        QZ_Timing::advance(100);
        QCOMPARE(mFired.size(), 2);
    }
};

// Since the class is declared in a .cpp file, the moc output for its Q_OBJECT has to be included
// at the end of that same file.
QZ_TEST_REGISTER(TstTiming)
#include "tst_timing.moc"
