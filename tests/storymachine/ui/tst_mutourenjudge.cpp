// The freeze game's rules on their own: the toy's samples and the phone's updates in, the result
// tip and the winner out, the draws scripted (or seeded) so every path is pinned.

#include "QZTest.h"

#include "BTMuTouRenJudge.h"

#include <QRandomGenerator>

namespace {
using Judge = BTMuTouRenJudge;

struct Sample {
    qint64 x, y, z;
};

// Draws answered from a list, in order; 0 once it is used up.
struct Draws {
    QList<int> values;
    Judge::Random random()
    {
        return [this](int) { return values.isEmpty() ? 0 : values.takeFirst(); };
    }
};

// A game brought to its freeze: the toy reported still through the tips, the call ended and the
// freeze second passed. The toy's last sample is `pose`.
void freeze(Judge &judge, Sample pose = {0, 0, 256})
{
    const qint64 opening = judge.start();
    judge.toyReport(pose.x, pose.y, pose.z);
    const qint64 call = opening <= 2 ? judge.tipEnded(opening).nextTip : opening;
    QVERIFY(call == 3 || call == 4);
    QVERIFY(judge.tipEnded(call).callEnded);
    judge.toyReport(pose.x, pose.y, pose.z);
    judge.startFreezing();
    QVERIFY(judge.isStartFreezing());
}
} // namespace

Q_DECLARE_METATYPE(QList<Sample>)

class TestMuTouRenJudge : public QObject {
    Q_OBJECT

private slots:
    // The toy's samples during a freeze, each judged against the one before it.
    void toyMove_data()
    {
        QTest::addColumn<QList<Sample>>("samples"); // after the pose (0, 0, 256)
        QTest::addColumn<bool>("moved");
        QTest::newRow("exactly 50 on x") << QList<Sample>{{50, 0, 256}} << true;
        QTest::newRow("49 on x") << QList<Sample>{{49, 0, 256}} << false;
        QTest::newRow("exactly 50 down on y") << QList<Sample>{{0, -50, 256}} << true;
        QTest::newRow("exactly 50 on z") << QList<Sample>{{0, 0, 306}} << true;
        QTest::newRow("49 on every axis at once") << QList<Sample>{{49, 49, 207}} << false;
        // Far from the pose at the call by now, but never 50 from the sample before.
        QTest::newRow("a slow drift of 40 a sample")
            << QList<Sample>{{40, 0, 256}, {80, 0, 256}, {120, 0, 256}, {160, 0, 256}} << false;
        QTest::newRow("a drift, then a jump") << QList<Sample>{{40, 0, 256}, {80, 0, 256}, {130, 0, 256}} << true;
    }
    void toyMove()
    {
        QFETCH(QList<Sample>, samples);
        QFETCH(bool, moved);
        Judge judge;
        freeze(judge);
        Judge::Outcome outcome;
        for (const Sample &sample : samples) {
            QVERIFY(!outcome); // the game ended at the first move
            outcome = judge.toyReport(sample.x, sample.y, sample.z);
        }
        QCOMPARE(bool(outcome), moved);
        QCOMPARE(judge.isStarted(), !moved);
        QCOMPARE(judge.parentWinCount(), qint64(moved ? 1 : 0));
        QCOMPARE(judge.oldx(), samples.constLast().x);
    }

    // No previous sample (a new screen, or a stopped game) means nothing to compare with.
    void theFirstSampleIsNeverJudged()
    {
        Judge fresh;
        fresh.start();
        fresh.tipEnded(3);
        fresh.startFreezing();
        QVERIFY(!fresh.toyReport(500, -500, 500));
        QVERIFY(fresh.isStarted());
        QVERIFY(fresh.toyReport(400, -500, 500)); // the second one is

        Judge stopped;
        freeze(stopped, {0, 0, 256});
        stopped.stop();
        QCOMPARE(stopped.oldy(), Judge::kNoSample);
        QVERIFY(!stopped.isStarted() && !stopped.isStartFreezing());
        stopped.start();
        QVERIFY(stopped.tipEnded(3).callEnded);
        stopped.startFreezing();
        QVERIFY(!stopped.toyReport(300, 300, -300));
        QVERIFY(stopped.isStarted());
    }

    // Before the freeze (the tips, the call, the second after it) nothing is judged, though the
    // samples are still remembered.
    void movesBeforeTheFreezeAreNotJudged()
    {
        Draws draws;
        Judge judge(draws.random());
        judge.toyReport(0, 0, 256);
        QCOMPARE(judge.start(), qint64(1));
        QVERIFY(!judge.toyReport(300, 0, 256));
        QVERIFY(!judge.phoneUpdate({0.9, 0.9, 0.9}));
        QCOMPARE(judge.tipEnded(1).nextTip, qint64(3));
        QVERIFY(!judge.toyReport(-300, 0, 256));
        QVERIFY(judge.tipEnded(3).callEnded);
        QVERIFY(!judge.toyReport(300, 0, 256));
        QVERIFY(!judge.phoneUpdate({0.9, 0.9, 0.9}));
        QVERIFY(judge.isStarted() && !judge.parentHasMoved() && !judge.babyHasMoved());

        judge.startFreezing();
        QVERIFY(!judge.toyReport(300, 10, 256)); // against the last sample, not the pose before
        QVERIFY(judge.toyReport(300, 60, 256));
    }

    void phoneMove_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::addColumn<bool>("moved");
        QTest::newRow("exactly 0.04 on every axis") << 0.04 << 0.04 << 0.04 << false;
        QTest::newRow("exactly -0.04 on every axis") << -0.04 << -0.04 << -0.04 << false;
        QTest::newRow("0.041 on x") << 0.041 << 0.0 << 0.0 << true;
        QTest::newRow("-0.041 on y") << 0.0 << -0.041 << 0.0 << true;
        QTest::newRow("0.041 on z") << 0.0 << 0.0 << 0.041 << true;
        QTest::newRow("a phone at rest") << 0.01 << -0.02 << 0.03 << false;
    }
    void phoneMove()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        QFETCH(bool, moved);
        QCOMPARE(Judge::getIsMoved({x, y, z}), moved);
        Judge judge;
        freeze(judge);
        QCOMPARE(bool(judge.phoneUpdate({x, y, z})), moved);
        QCOMPARE(judge.childWinCount(), qint64(moved ? 1 : 0));
        QCOMPARE(judge.isStarted(), !moved);
    }

    // The first move decides; the other side's move, a second one or the time limit change nothing.
    void onlyTheFirstMoveCounts()
    {
        Judge judge;
        freeze(judge);
        const Judge::Outcome first = judge.toyReport(200, 0, 256);
        QCOMPARE(first.winner, int(Judge::Parent));
        QVERIFY(!judge.phoneUpdate({0.5, 0.5, 0.5}));
        QVERIFY(!judge.toyReport(-200, 0, 256));
        QVERIFY(!judge.timeOut());
        QCOMPARE(judge.parentWinCount(), qint64(1));
        QCOMPARE(judge.childWinCount(), qint64(0));
        QVERIFY(!judge.isStartFreezing());
        // A tip of the finished game ending leads nowhere.
        QCOMPARE(judge.tipEnded(3).callEnded, false);
        QCOMPARE(judge.tipEnded(1).nextTip, qint64(0));
    }

    void theTimeLimitIsTheChildsWin_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<qint64>("tip");
        QTest::newRow("mother") << int(Judge::Mother) << qint64(6);
        QTest::newRow("father") << int(Judge::Father) << qint64(7);
    }
    void theTimeLimitIsTheChildsWin()
    {
        QFETCH(int, role);
        QFETCH(qint64, tip);
        Judge judge;
        judge.setCurrentParent(role);
        freeze(judge);
        const Judge::Outcome outcome = judge.timeOut();
        QCOMPARE(outcome.tip, tip);
        QCOMPARE(outcome.winner, int(Judge::Child));
        QCOMPARE(judge.childWinCount(), qint64(1));
        QVERIFY(!judge.isStarted());
        QVERIFY(!Judge().timeOut()); // no game, no result
    }

    void resultTips_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("toyMoved");
        QTest::addColumn<int>("choice");
        QTest::addColumn<qint64>("tip");
        const int mother = Judge::Mother;
        const int father = Judge::Father;
        QTest::newRow("phone, 0, mother") << mother << false << 0 << qint64(6);
        QTest::newRow("phone, 0, father") << father << false << 0 << qint64(7);
        QTest::newRow("phone, 1, mother") << mother << false << 1 << qint64(10);
        QTest::newRow("phone, 1, father") << father << false << 1 << qint64(11);
        QTest::newRow("phone, 2, mother") << mother << false << 2 << qint64(14);
        QTest::newRow("phone, 2, father") << father << false << 2 << qint64(15);
        QTest::newRow("toy, 0, mother") << mother << true << 0 << qint64(8);
        QTest::newRow("toy, 0, father") << father << true << 0 << qint64(9);
        QTest::newRow("toy, 1, mother") << mother << true << 1 << qint64(12);
        QTest::newRow("toy, 1, father") << father << true << 1 << qint64(13);
        QTest::newRow("toy, 2, mother: the odd file") << mother << true << 2 << qint64(17);
        QTest::newRow("toy, 2, father: the even file") << father << true << 2 << qint64(16);
    }
    void resultTips()
    {
        QFETCH(int, role);
        QFETCH(bool, toyMoved);
        QFETCH(int, choice);
        QFETCH(qint64, tip);
        Draws draws;
        Judge judge(draws.random());
        judge.setCurrentParent(role);
        freeze(judge);
        draws.values = {choice};
        const Judge::Outcome outcome = toyMoved ? judge.toyReport(100, 0, 256) : judge.phoneUpdate({0, 0.5, 0});
        QCOMPARE(outcome.tip, tip);
        QCOMPARE(outcome.winner, int(toyMoved ? Judge::Parent : Judge::Child));
        QCOMPARE(judge.currentTipID(), tip);
    }

    // Each of the three result tips of a side comes up about as often over many seeded games.
    void theResultChoicesAreEven()
    {
        QRandomGenerator generator(8105);
        Judge judge([&generator](int bound) { return int(generator.bounded(bound)); });
        QHash<qint64, int> toyTips;
        QHash<qint64, int> phoneTips;
        constexpr int kGames = 3000;
        for (int game = 0; game < kGames; ++game) {
            freeze(judge);
            if (game % 2)
                ++toyTips[judge.toyReport(400, 0, 256).tip];
            else
                ++phoneTips[judge.phoneUpdate({0.5, 0, 0}).tip];
        }
        QCOMPARE(toyTips.keys().size(), 3);
        QCOMPARE(phoneTips.keys().size(), 3);
        for (const QHash<qint64, int> &tips : {toyTips, phoneTips})
            for (int count : tips)
                QVERIFY2(qAbs(count - kGames / 6) < kGames / 20, qPrintable(QString::number(count)));
        QVERIFY(toyTips.contains(8) && toyTips.contains(12) && toyTips.contains(17));
        QVERIFY(phoneTips.contains(6) && phoneTips.contains(10) && phoneTips.contains(14));
    }

    // The first game on a screen names the parent; later ones go straight to a call.
    void openingTips()
    {
        Draws draws;
        Judge judge(draws.random());
        judge.setCurrentParent(Judge::Father);
        QCOMPARE(judge.start(), qint64(2));
        draws.values = {1};
        QCOMPARE(judge.tipEnded(2).nextTip, qint64(4));
        QVERIFY(judge.tipEnded(4).callEnded);
        for (qint64 other : {5, 6, 9, 16, 17})
            QCOMPARE(judge.tipEnded(other).nextTip, qint64(0));
        judge.stop();
        draws.values = {0, 1};
        QCOMPARE(judge.start(), qint64(3));
        judge.stop();
        QCOMPARE(judge.start(), qint64(4));
        QVERIFY(judge.isPlayed());

        // Over many seeded games both calls come up.
        QRandomGenerator generator(81);
        Judge seeded([&generator](int bound) { return int(generator.bounded(bound)); });
        QCOMPARE(seeded.start(), qint64(1));
        QHash<qint64, int> calls;
        for (int game = 0; game < 400; ++game) {
            seeded.stop();
            ++calls[seeded.start()];
        }
        QVERIFY(calls.value(3) > 150 && calls.value(4) > 150);
    }
};

QZ_TEST_REGISTER(TestMuTouRenJudge)
#include "tst_mutourenjudge.moc"
