// The radish-squat game's rules on their own: squats and tip ends in, what follows out, the draws
// scripted (or seeded) so every path is pinned.

#include "QZTest.h"

#include "BTLuoboDunTurns.h"

#include <QRandomGenerator>

namespace {
using Turns = BTLuoboDunTurns;

// Draws answered from a list, in order; a draw past its end fails the test's expectations (-1).
struct ScriptedDraws {
    QList<int> values;
    int used = 0;
    // The lambda holds a pointer to this struct, so the struct must stay in place and outlive the
    // game that draws from it; the tests declare it before their Turns for that reason. The shared
    // pointer also lets a test read `used` afterwards to learn how many draws were taken.
    Turns::Random random()
    {
        // The bound passed in is ignored, so a script has to list values that fit the draw it
        // answers.
        return [this](int) { return used < values.size() ? values.at(used++) : -1; };
    }
};

// A game whose first turn has been drawn for the side (draw 0: child, 1: parent).
void playToFirstTurn(Turns &turns, double start = 0)
{
    // Stops with tip 2 still to end. The caller ends it, and the tip that follows shows the side:
    // 3 for the child, 6 for a parent turn played by the mother.
    turns.start(start);
    QCOMPARE(turns.tipEnded(1, start + 1).nextTip, qint64(2));
}

QZ_MotionSample sample(double x, double y, double z)
{
    return {x, y, z};
}
} // namespace

// Lets lists of samples be a QTest column and be fetched again. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(QList<QZ_MotionSample>)

class TestLuoboDunTurns : public QObject {
    Q_OBJECT

private slots:
    void childSquat_data()
    {
        QTest::addColumn<qint16>("firstY");
        QTest::addColumn<qint16>("secondY");
        QTest::addColumn<double>("afterSecs"); // after the start, for the second report
        QTest::addColumn<bool>("counted");
        QTest::newRow("a change of 51 after 0.6 s") << qint16(0) << qint16(51) << 0.6 << true;
        // The limit is strict and applies to the size of the change in either direction: 0 to 51
        // and 100 to 49 both count, 0 to 50 does not.
        QTest::newRow("a change of exactly 50") << qint16(0) << qint16(50) << 0.6 << false;
        QTest::newRow("a fall of 51") << qint16(100) << qint16(49) << 0.6 << true;
        QTest::newRow("a swing across zero") << qint16(-30) << qint16(30) << 0.6 << true;
        // 0.5 and 100.5 are exact in binary, so this row lands on the limit itself, with no
        // rounding to tip it over.
        QTest::newRow("at 0.5 s after the start") << qint16(0) << qint16(200) << 0.5 << false;
        QTest::newRow("in the first 0.5 s") << qint16(0) << qint16(200) << 0.2 << false;
        QTest::newRow("just past 0.5 s") << qint16(0) << qint16(200) << 0.51 << true;
    }
    void childSquat()
    {
        QFETCH(qint16, firstY);
        QFETCH(qint16, secondY);
        QFETCH(double, afterSecs);
        QFETCH(bool, counted);
        ScriptedDraws draws{{0}};
        Turns turns(draws.random());
        turns.start(100);
        // The child's turn is drawn at once; squats count from the start of the game.
        turns.tipEnded(1, 100);
        QCOMPARE(turns.tipEnded(2, 100).nextTip, qint64(3));
        // Sent at the very start, this report is too early to count and only sets the value the
        // second one is compared with.
        turns.childReport(firstY, 100);

        QCOMPARE(turns.childReport(secondY, 100 + afterSecs), counted);
        QCOMPARE(turns.squatCount(), qint64(counted ? 1 : 0));
    }

    void childSquatsAreHalfASecondApartAndTheFourthCompletes()
    {
        ScriptedDraws draws{{0}};
        Turns turns(draws.random());
        turns.start(0);
        turns.tipEnded(1, 0);
        turns.tipEnded(2, 0);
        qint16 y = 0;
        // Flips y between 120 and 0 on each call, so successive reports differ by 120 and only
        // their timing decides whether they count.
        const auto squat = [&](double at) { return turns.childReport(y = qint16(y == 0 ? 120 : 0), at); };

        QVERIFY(squat(0.6));
        QVERIFY(!squat(1.0)); // 0.4 s after the last counted one
        // Pins two rules at once. The gap runs from the last counted squat (0.6 to 1.2), not from
        // the refused report at 1.0. The refused report still replaced the value compared with: y
        // went 120, 0, 120, and against the 120 of 0.6 there would be no change.
        QVERIFY(squat(1.2));
        QVERIFY(squat(1.8));
        QVERIFY(!turns.isCompleted());
        QVERIFY(squat(2.4));
        QVERIFY(turns.isCompleted());
        // Completing the turn does not stop the count; a fifth squat is still added.
        QVERIFY(squat(3.0));
        QCOMPARE(turns.squatCount(), qint64(5));
        QVERIFY(turns.isCompleted());
    }

    void theToyIsIgnoredInAParentTurnAndOutsideAGame()
    {
        ScriptedDraws draws{{1}};
        Turns turns(draws.random());
        QVERIFY(!turns.childReport(300, 10)); // no game yet
        playToFirstTurn(turns, 20);
        QCOMPARE(turns.tipEnded(2, 21).nextTip, qint64(6));
        // Size and timing would both pass here, 5 s into the game, so the parent's turn alone is
        // what refuses the report.
        QVERIFY(!turns.childReport(-300, 25));
        QCOMPARE(turns.squatCount(), qint64(0));
    }

    void parentSquats_data()
    {
        QTest::addColumn<QList<QZ_MotionSample>>("updates");
        QTest::addColumn<qint64>("counted");
        QTest::addColumn<bool>("completed");
        const QZ_MotionSample up = sample(0.41, 0, 0);
        QTest::newRow("four updates over 0.4 within 0.08 s") << QList<QZ_MotionSample>{up, up, up, up} << qint64(4) << true;
        QTest::newRow("three updates") << QList<QZ_MotionSample>{up, up, up} << qint64(3) << false;
        // The limit is strict here too: 0.4 on all three axes at once gives nothing.
        QTest::newRow("exactly 0.4") << QList<QZ_MotionSample>(4, sample(0.4, 0.4, 0.4)) << qint64(0) << false;
        QTest::newRow("negative values never count")
            << QList<QZ_MotionSample>(6, sample(-0.9, -1.5, -0.7)) << qint64(0) << false;
        QTest::newRow("any one axis") << QList<QZ_MotionSample>{sample(0, 0, 0.5), sample(0, 0.5, 0), up, sample(0, 0, 2)}
                                      << qint64(4) << true;
    }
    void parentSquats()
    {
        QFETCH(QList<QZ_MotionSample>, updates);
        QFETCH(qint64, counted);
        QFETCH(bool, completed);
        ScriptedDraws draws{{1}};
        Turns turns(draws.random());
        playToFirstTurn(turns);
        QCOMPARE(turns.tipEnded(2, 2).nextTip, qint64(6));
        QCOMPARE(turns.currentPlayer(), int(Turns::Parent));

        // Updates carry no time, so unlike the child's reports they need no gap between them, and
        // four in a row complete the turn.
        for (const QZ_MotionSample &update : updates)
            turns.parentUpdate(update);

        QCOMPARE(turns.squatCount(), counted);
        QCOMPARE(turns.isCompleted(), completed);
    }

    void unfinishedTurnEndsTheGame_data()
    {
        QTest::addColumn<int>("side");  // 0 child, 1 parent
        QTest::addColumn<int>("role");  // 0 mother, 1 father
        QTest::addColumn<int>("r");
        QTest::addColumn<qint64>("resultTip");
        QTest::addColumn<int>("winner");
        // The result tip is a base plus the draw r. The bases that fit these rows are 12 when the
        // mother wins, 18 when the father wins, 9 when the child beats the mother and 15 when the
        // child beats the father; father wins with r = 1 gives 18 + 1 = 19.
        QTest::newRow("child fails, mother plays") << 0 << 0 << 0 << qint64(12) << int(Turns::Parent);
        QTest::newRow("child fails, mother plays, last tip") << 0 << 0 << 2 << qint64(14) << int(Turns::Parent);
        QTest::newRow("child fails, father plays") << 0 << 1 << 1 << qint64(19) << int(Turns::Parent);
        QTest::newRow("mother fails") << 1 << 0 << 0 << qint64(9) << int(Turns::Child);
        QTest::newRow("father fails") << 1 << 1 << 2 << qint64(17) << int(Turns::Child);
    }
    void unfinishedTurnEndsTheGame()
    {
        QFETCH(int, side);
        QFETCH(int, role);
        QFETCH(int, r);
        QFETCH(qint64, resultTip);
        QFETCH(int, winner);
        // The first draw picks the side, the second the result tip.
        ScriptedDraws draws{{side, r}};
        Turns turns(draws.random());
        turns.setCurrentParent(role);
        playToFirstTurn(turns);
        const qint64 call = turns.tipEnded(2, 2).nextTip;
        QCOMPARE(call, side == 0 ? qint64(3) : turns.getParentDoubleTip());

        // No squat was reported, and 6 s is far from the time limit, so the unfinished turn is the
        // sole reason for the game to end.
        const Turns::Step step = turns.tipEnded(call, 6);

        QVERIFY(step.gameOver);
        QCOMPARE(step.resultTip, resultTip);
        QCOMPARE(step.winner, winner);
        // The closing tip comes back in resultTip, and nextTip stays 0 so that nothing is queued
        // after it.
        QCOMPARE(step.nextTip, qint64(0));
        QVERIFY(!turns.isStarted());
        QCOMPARE(turns.parentWinCount(), qint64(winner == Turns::Parent ? 1 : 0));
        QCOMPARE(turns.childWinCount(), qint64(winner == Turns::Child ? 1 : 0));
        // The result tip's end leads nowhere.
        QCOMPARE(turns.tipEnded(resultTip, 8).nextTip, qint64(0));
    }

    void aThirdTurnInARowGoesToTheOtherSide()
    {
        // Child first, child again by the draw; the third is not drawn.
        ScriptedDraws draws{{0, 0}};
        Turns turns(draws.random());
        turns.setCurrentParent(Turns::Father);
        playToFirstTurn(turns);
        QCOMPARE(turns.tipEnded(2, 2).nextTip, qint64(3));
        // The run length is static, not held by one game, so this 1 also shows that runs left by
        // earlier tests do not leak into a new game.
        QCOMPARE(Turns::playerRepeatCount(), qint64(1));
        // Reports come at 0.6 s steps, from 2 at 2.6, 3.2, 3.8 and 4.4, which is before the tip
        // ends at 5. The last value is 0, so the 200 that opens the next child turn is again a
        // large enough change.
        const auto completeChildTurn = [&turns](double from) {
            for (int i = 0; i < 4; ++i)
                turns.childReport(qint16(i % 2 ? 0 : 200), from + 0.6 * (i + 1));
            QVERIFY(turns.isCompleted());
        };
        completeChildTurn(2);
        QCOMPARE(turns.tipEnded(3, 5).nextTip, qint64(8));
        QCOMPARE(Turns::playerRepeatCount(), qint64(2));
        QCOMPARE(turns.tipEnded(8, 6).nextTip, qint64(3));
        completeChildTurn(6);

        const Turns::Step third = turns.tipEnded(3, 9);

        QCOMPARE(third.nextTip, qint64(5)); // the father's lead-in
        // Still the two scripted draws: the switch was forced, not drawn.
        QCOMPARE(draws.used, 2);
        QCOMPARE(turns.currentPlayer(), int(Turns::Parent));
        QCOMPARE(Turns::playerRepeatCount(), qint64(1));
        QVERIFY(!turns.isCompleted());
        QCOMPARE(turns.squatCount(), qint64(0));
        QCOMPARE(turns.tipEnded(5, 10).nextTip, qint64(7));
    }

    void noSideGetsThreeTurnsInARowOverASeededGame()
    {
        // The fixed seed makes the same game on each run, so a failure can be repeated.
        QRandomGenerator seeded(20251215);
        Turns turns([&seeded](int bound) { return int(seeded.bounded(bound)); });
        playToFirstTurn(turns);
        qint64 tip = turns.tipEnded(2, 1).nextTip;
        QList<int> sides{turns.currentPlayer()};
        double now = 1;
        // Every turn completed, well within the time limit: 40 tips.
        for (int step = 0; step < 40 && turns.isStarted(); ++step) {
            now += 0.6;
            // Tips 3, 6 and 7 are those during which squats are made. Both sides' input is fed
            // without asking whose turn it is, since the rules ignore the side that is not
            // playing.
            if (tip == 3 || tip == 6 || tip == 7) {
                for (int i = 0; i < 4; ++i)
                    turns.parentUpdate(sample(0.9, 0, 0));
                for (int i = 0; i < 4; ++i)
                    turns.childReport(qint16(i % 2 ? -200 : 200), now += 0.6);
            }
            tip = turns.tipEnded(tip, now).nextTip;
            // Tips 8, 4 and 5 lead into a new turn, and the player has already changed when they
            // are returned, so each later turn is noted once.
            if (tip == 8 || tip == 4 || tip == 5)
                sides << turns.currentPlayer();
        }
        // Guards the loop below, which would pass without checking anything if the game had ended
        // after a turn or two.
        QVERIFY(sides.size() > 8);
        for (int i = 2; i < sides.size(); ++i)
            QVERIFY2(!(sides.at(i) == sides.at(i - 1) && sides.at(i) == sides.at(i - 2)),
                     qPrintable(QStringLiteral("three turns in a row at %1").arg(i)));
    }

    void aTipEndingPastSixtySecondsEndsWithAChildWin_data()
    {
        QTest::addColumn<double>("endedAt");
        QTest::addColumn<bool>("over");
        QTest::newRow("at 60 s the game goes on") << 60.0 << false;
        QTest::newRow("past 60 s, mid parent turn") << 60.01 << true;
    }
    void aTipEndingPastSixtySecondsEndsWithAChildWin()
    {
        QFETCH(double, endedAt);
        QFETCH(bool, over);
        // Parent, parent again, then the draw for the result tip, which is used only in the row
        // where the game ends.
        ScriptedDraws draws{{1, 1, 1}};
        Turns turns(draws.random());
        playToFirstTurn(turns);
        QCOMPARE(turns.tipEnded(2, 2).nextTip, qint64(6));
        for (int i = 0; i < 4; ++i)
            turns.parentUpdate(sample(0.5, 0, 0));
        QCOMPARE(turns.tipEnded(6, 5).nextTip, qint64(4)); // the mother again

        // Tip 4 is a lead-in, at whose end no squats are due yet, so only the clock can end the
        // game here. The game started at 0, which makes endedAt its age in seconds.
        const Turns::Step step = turns.tipEnded(4, endedAt);

        QCOMPARE(step.gameOver, over);
        if (over) {
            // The base for a child win over the mother plus the third draw.
            QCOMPARE(step.resultTip, qint64(9 + 1));
            QCOMPARE(step.winner, int(Turns::Child));
            QCOMPARE(turns.childWinCount(), qint64(1));
        } else {
            QCOMPARE(step.nextTip, qint64(6));
        }
    }
};

QZ_TEST_REGISTER(TestLuoboDunTurns)
#include "tst_luobodunturns.moc"
