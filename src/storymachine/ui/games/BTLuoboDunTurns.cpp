/*
 * Holds the game as a small state machine that the caller drives with times, sensor reports and
 * the ends of voice tips. start gives the first tip; then each ended tip goes to tipEnded, whose
 * Step names what to play next or ends the game. Between those calls childReport and parentUpdate
 * count squats for the side whose turn it is and set mIsCompleted at the fourth. judgeTurn reads
 * that flag when a call tip ends. The caller must record later tips with setCurrentTipID, as only
 * start sets the current tip here.
 */
#include "BTLuoboDunTurns.h"

#include "BTStoryGameLog.h"
#include "MLog.h"

#include <QDebug>
#include <QRandomGenerator>

#include <cstdlib>

namespace {
qint64 gPlayerRepeatCount = 0;
} // namespace

BTLuoboDunTurns::BTLuoboDunTurns(Random random) : mRandom(std::move(random)) {}

qint64 BTLuoboDunTurns::playerRepeatCount()
{
    return gPlayerRepeatCount;
}

void BTLuoboDunTurns::setPlayerRepeatCount(qint64 count)
{
    gPlayerRepeatCount = count;
}

int BTLuoboDunTurns::draw(int bound)
{
    // A supplied generator may return anything, so its number is clamped: for a bound of 3, a 5
    // becomes 2. The bound must be at least 1.
    const int drawn = mRandom ? mRandom(bound) : int(QRandomGenerator::global()->bounded(bound));
    return qBound(0, drawn, bound - 1);
}

// Win counts, the parent's role and the last y value carry over from the previous game. Setting
// mLastReceiveCountTime to now means no child squat counts in the first half second.
qint64 BTLuoboDunTurns::start(double nowSecs)
{
    mIsStarted = true;
    mIsCompleted = false;
    mSquatCount = 0;
    mLastReceiveCountTime = nowSecs;
    mStartTime = nowSecs;
    return mCurrentTipID = 1;
}

bool BTLuoboDunTurns::childReport(qint16 y, double nowSecs)
{
    bool counted = false;
    if (mIsStarted && nowSecs - mLastReceiveCountTime > kChildSquatGapSecs
        && std::abs(qint64(y) - mStoryOldy) > kChildSquatStep && mCurrentPlayer == Child) {
        mLastReceiveCountTime = nowSecs;
        const qint64 before = mSquatCount++;
        counted = true;
        // The test uses the count before this squat: the fourth one sees 3 and completes the turn.
        // Later squats still count but do not complete it again.
        if (before >= kSquatsPerTurn - 1 && !mIsCompleted) {
            mIsCompleted = true;
            MLog::myLog(QStringLiteral("child has completed!"));
        }
    }
    // Stored for every report, counted or not, so the step is measured between neighbouring
    // reports. From 0, a jump to 51 can count, while 0, 30, 60 does not.
    mStoryOldy = y;
    return counted;
}

bool BTLuoboDunTurns::parentUpdate(const QZ_MotionSample &sample)
{
    // One axis above the threshold is enough, and negative values do not count. There is no
    // minimum gap as in childReport: each sample over the threshold adds one.
    const bool over = sample.x > kParentSquatG || sample.y > kParentSquatG || sample.z > kParentSquatG;
    if (!over || !mIsStarted || mCurrentPlayer != Parent)
        return false;
    qCDebug(lcStoryGame).noquote() << QStringLiteral("手机X:%1").arg(sample.x, 0, 'f', 6);
    qCDebug(lcStoryGame).noquote() << QStringLiteral("手机Y:%1").arg(sample.y, 0, 'f', 6);
    qCDebug(lcStoryGame).noquote() << QStringLiteral("手机Z:%1").arg(sample.z, 0, 'f', 6);
    ++mSquatCount;
    if (mSquatCount >= kSquatsPerTurn && !mIsCompleted) {
        mIsCompleted = true;
        MLog::myLog(QStringLiteral("parent have completed!"));
    }
    return true;
}

qint64 BTLuoboDunTurns::playGameResult(int parentWins)
{
    // Each outcome has three tips in a row. With Mother as the parent and a parent win, a draw of
    // 2 gives 12 + 2 = 14; any flag other than 1 is a win for the child.
    const qint64 r = draw(3);
    qint64 tip;
    if (mCurrentParent == Mother)
        tip = (parentWins == 1 ? 12 : 9) + r;
    else
        tip = (parentWins == 1 ? 18 : 15) + r;
    if (parentWins == 1)
        ++mParentWinCount;
    else
        ++mChildWinCount;
    return tip;
}

BTLuoboDunTurns::Step BTLuoboDunTurns::tipEnded(qint64 tip, double nowSecs)
{
    Step step;
    // A stopped game's tips were silenced; one that still ends leads nowhere.
    if (!mIsStarted)
        return step;
    // Checked before the tip is looked at, so past the limit the child wins even if the parent has
    // just completed a turn. Exactly 60 seconds still plays on, and time running out goes
    // unnoticed until a tip ends.
    if (nowSecs - mStartTime > kTimeLimitSecs) {
        mIsStarted = false;
        step.gameOver = true;
        step.winner = Child;
        step.resultTip = playGameResult(0);
        return step;
    }
    switch (tip) {
    case 1:
        step.nextTip = 2;
        break;
    case 2: {
        const bool child = draw(2) == 0;
        mCurrentPlayer = child ? Child : Parent;
        step.nextTip = child ? 3 : getParentDoubleTip();
        // The first turn starts the run at 1, replacing whatever an earlier game left in the
        // shared counter.
        gPlayerRepeatCount = 1;
        step.checkLink = true;
        break;
    }
    // These are the call tips, 3 for the child and 6 or 7 for the parent. Tips 4, 5 and 8 are
    // lead-ins that only pass on to the matching call.
    case 3:
    case 6:
    case 7:
        return judgeTurn();
    case 4:
    case 5:
        step.nextTip = getParentDoubleTip();
        break;
    case 8:
        step.nextTip = 3;
        break;
    default:
        break;
    }
    return step;
}

BTLuoboDunTurns::Step BTLuoboDunTurns::judgeTurn()
{
    Step step;
    if (!mIsCompleted) {
        // The side whose call ended without its squats loses.
        const int parentWins = mCurrentPlayer != Parent ? 1 : 0;
        step.resultTip = playGameResult(parentWins);
        step.winner = parentWins ? Parent : Child;
        step.gameOver = true;
        mIsStarted = false;
        return step;
    }
    qint64 leadIn;
    // After two turns in a row the other side is forced; otherwise a draw decides. If the child
    // has had two, the lead-in is the parent's 4 or 5 and the run restarts at 1. If it has had one
    // and is drawn again, the run becomes 2.
    if (gPlayerRepeatCount >= kMostTurnsInARow)
        leadIn = mCurrentPlayer == Parent ? 8 : getParentSingleTip();
    else
        leadIn = draw(2) == 0 ? 8 : getParentSingleTip();
    const int side = leadIn == 8 ? Child : Parent;
    gPlayerRepeatCount = side == mCurrentPlayer ? gPlayerRepeatCount + 1 : 1;
    mCurrentPlayer = side;
    // The side has already changed and the counters restart here, before the lead-in plays, so
    // squats made during the lead-in count towards the new turn.
    mIsCompleted = false;
    mSquatCount = 0;
    step.nextTip = leadIn;
    return step;
}
