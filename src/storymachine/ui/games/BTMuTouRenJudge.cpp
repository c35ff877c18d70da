/*
 * Decides the freeze game from samples and tip endings, without clocks or playback of its own.
 * start() picks the opening tip, tipEnded() leads from the naming tip to the call, and
 * startFreezing() arms toyReport() and phoneUpdate(). Whichever of these or timeOut() first finds
 * a result counts the win and clears the started flag, so later input yields an empty outcome.
 */
#include "BTMuTouRenJudge.h"

#include "BTStoryGameLog.h"

#include <QDebug>
#include <QRandomGenerator>

#include <cstdlib>

namespace {
// The result tips by the drawn choice, mother first: the phone moved (the child wins) and the toy
// moved (the parent wins). In the toy's last pair the mother's file has the odd number.
constexpr qint64 kPhoneMovedTips[3][2] = {{6, 7}, {10, 11}, {14, 15}};
// The row is the draw and the column the parent: draw 1 with Father gives 13.
constexpr qint64 kToyMovedTips[3][2] = {{8, 9}, {12, 13}, {17, 16}};
} // namespace

BTMuTouRenJudge::BTMuTouRenJudge(Random random) : mRandom(std::move(random)) {}

int BTMuTouRenJudge::draw(int bound)
{
    const int drawn = mRandom ? mRandom(bound) : int(QRandomGenerator::global()->bounded(bound));
    // Clamps what a supplied generator returns, because the result indexes the tip tables: with
    // bound 3, a 5 becomes 2 and a -1 becomes 0.
    return qBound(0, drawn, bound - 1);
}

qint64 BTMuTouRenJudge::start()
{
    mIsStarted = true;
    mIsStartFreezing = false;
    mBabyHasMoved = false;
    mParentHasMoved = false;
    // A first game gives 1 or 2 by parent; any later one gives 3 or 4 by draw. mIsPlayed survives
    // stop(), so even a game called off counts as the first.
    const qint64 tip = mIsPlayed ? 3 + draw(2) : (mCurrentParent == Father ? 2 : 1);
    mIsPlayed = true;
    return mCurrentTipID = tip;
}

BTMuTouRenJudge::Step BTMuTouRenJudge::tipEnded(qint64 tip)
{
    Step step;
    // A game called off leads nowhere, whatever still ends.
    if (!mIsStarted)
        return step;
    if (tip == 1 || tip == 2)
        step.nextTip = 3 + draw(2);
    else if (tip == 3 || tip == 4)
        step.callEnded = true;
    return step;
}

BTMuTouRenJudge::Outcome BTMuTouRenJudge::toyReport(qint64 x, qint64 y, qint64 z)
{
    qCDebug(lcStoryGame).noquote() << QStringLiteral("%1==%2;%3==%4;%5==%6;").arg(mOldx).arg(x).arg(mOldy).arg(y).arg(mOldz).arg(z);
    Outcome outcome;
    // Testing one axis is enough, as the three old values are set and cleared together.
    if (mIsStarted && mIsStartFreezing && !mBabyHasMoved && mOldy != kNoSample) {
        // Compares with the previous report, not with a starting position: y going from 100 to 149
        // is still, to 150 is a move, and a slow drift of 40 per report passes.
        const bool moved = std::abs(x - mOldx) >= kToyMoveStep || std::abs(y - mOldy) >= kToyMoveStep
                           || std::abs(z - mOldz) >= kToyMoveStep;
        if (moved) {
            mBabyHasMoved = true;
            outcome.tip = kToyMovedTips[draw(3)][mCurrentParent];
            outcome.winner = Parent;
            ++mParentWinCount;
            endWithResult();
        }
    }
    mOldx = x;
    mOldy = y;
    mOldz = z;
    if (outcome)
        mCurrentTipID = outcome.tip;
    return outcome;
}

bool BTMuTouRenJudge::getIsMoved(const QZ_MotionSample &sample)
{
    qCDebug(lcStoryGame).noquote() << QStringLiteral("父母 x == %1").arg(sample.x, 0, 'f', 6);
    qCDebug(lcStoryGame).noquote() << QStringLiteral("父母 y == %1").arg(sample.y, 0, 'f', 6);
    qCDebug(lcStoryGame).noquote() << QStringLiteral("父母 z == %1").arg(sample.z, 0, 'f', 6);
    // The reading itself is tested, not its change: 0.04 is still, while 0.05 or -0.05 is a move.
    const auto beyond = [](double g) { return g > kPhoneMoveG || g < -kPhoneMoveG; };
    return beyond(sample.x) || beyond(sample.y) || beyond(sample.z);
}

BTMuTouRenJudge::Outcome BTMuTouRenJudge::phoneUpdate(const QZ_MotionSample &sample)
{
    Outcome outcome;
    if (!mIsStarted || !mIsStartFreezing || mParentHasMoved)
        return outcome;
    mParentHasMoved = getIsMoved(sample);
    if (!mParentHasMoved)
        return outcome;
    outcome.tip = kPhoneMovedTips[draw(3)][mCurrentParent];
    outcome.winner = Child;
    ++mChildWinCount;
    endWithResult();
    mCurrentTipID = outcome.tip;
    return outcome;
}

BTMuTouRenJudge::Outcome BTMuTouRenJudge::timeOut()
{
    Outcome outcome;
    if (!mIsStarted)
        return outcome;
    // No draw here: the first row is fixed, so the tip is 6 for the mother and 7 for the father.
    outcome.tip = kPhoneMovedTips[0][mCurrentParent];
    outcome.winner = Child;
    ++mChildWinCount;
    endWithResult();
    mCurrentTipID = outcome.tip;
    return outcome;
}

void BTMuTouRenJudge::endWithResult()
{
    // Win counts, mIsPlayed and the last toy sample are kept for the next game.
    mIsStarted = false;
    mBabyHasMoved = false;
    mParentHasMoved = false;
    mIsStartFreezing = false;
}

void BTMuTouRenJudge::stop()
{
    endWithResult();
    mOldx = kNoSample;
    mOldy = kNoSample;
    mOldz = kNoSample;
}
