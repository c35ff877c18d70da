#pragma once

#include "QZ_MotionSource.h"

#include <QtGlobal>
#include <functional>

// The rules of the freeze game "123木头人" without a screen: the toy's acceleration samples and
// the phone's motion in, the tip to play and the winner out. After the call (tip 3 or 4) has
// ended and the freeze is on, the first side that moves loses: the toy moving means the child
// moved, the phone the parent. A freeze without a move until the time limit is the child's win.
// The screen runs the clocks (the freeze one second after the call, the limit sixty) and tells
// the judge when they come.
class BTMuTouRenJudge {
public:
    // A whole number below the bound, each equally likely.
    using Random = std::function<int(int bound)>;

    enum Role { Mother = 0, Father = 1 };
    enum Side { Nobody = -1, Child = 0, Parent = 1 };

    // The toy's axes reach -511..512; this marks "no sample before this one".
    static constexpr qint64 kNoSample = 2000;
    static constexpr qint64 kToyMoveStep = 50;
    static constexpr double kPhoneMoveG = 0.04;
    static constexpr qint64 kFreezeDelayMsecs = 1000;
    static constexpr qint64 kTimeLimitMsecs = 60000;

    // What the end of a tip leads to.
    struct Step {
        qint64 nextTip = 0;     // the tip to play next (0: none)
        bool callEnded = false; // the freeze call ended: the clocks start and the link is checked
    };
    // How a game ended: the result tip to play and the side that won (none: it goes on).
    struct Outcome {
        qint64 tip = 0;
        int winner = Nobody;
        explicit operator bool() const { return winner != Nobody; }
    };

    explicit BTMuTouRenJudge(Random random = {});

    // A game starts: the tip it opens with (the first game on the screen names the parent with 1
    // or 2, later ones go straight to the call, 3 or 4).
    qint64 start();
    // A tip has played to its end.
    Step tipEnded(qint64 tip);
    // From now on a move loses.
    void startFreezing() { mIsStartFreezing = mIsStarted; }
    // One acceleration sample of the toy; it is remembered whether the game runs or not.
    Outcome toyReport(qint64 x, qint64 y, qint64 z);
    // One motion update of the phone.
    Outcome phoneUpdate(const QZ_MotionSample &sample);
    // The time limit passed without a move: the child wins.
    Outcome timeOut();
    // The game is called off (the stop prompt, the link check, leaving, the background): no
    // winner, and the toy's next sample is a first one again.
    void stop();

    // Whether a phone update is a move: any axis beyond the threshold either way.
    static bool getIsMoved(const QZ_MotionSample &sample);

    bool isStarted() const { return mIsStarted; }
    bool isStartFreezing() const { return mIsStartFreezing; }
    bool isPlayed() const { return mIsPlayed; }
    bool babyHasMoved() const { return mBabyHasMoved; }
    bool parentHasMoved() const { return mParentHasMoved; }
    int currentParent() const { return mCurrentParent; }
    void setCurrentParent(int role) { mCurrentParent = role == Father ? Father : Mother; }
    qint64 currentTipID() const { return mCurrentTipID; }
    void setCurrentTipID(qint64 tip) { mCurrentTipID = tip; }
    qint64 childWinCount() const { return mChildWinCount; }
    qint64 parentWinCount() const { return mParentWinCount; }
    qint64 oldx() const { return mOldx; }
    qint64 oldy() const { return mOldy; }
    qint64 oldz() const { return mOldz; }

private:
    // Ends a game that had a result.
    void endWithResult();
    int draw(int bound);

    Random mRandom;
    int mCurrentParent = Mother;
    bool mIsStarted = false;
    bool mBabyHasMoved = false;
    bool mParentHasMoved = false;
    bool mIsPlayed = false;
    bool mIsStartFreezing = false;
    qint64 mChildWinCount = 0;
    qint64 mParentWinCount = 0;
    qint64 mCurrentTipID = 0;
    qint64 mOldx = kNoSample;
    qint64 mOldy = kNoSample;
    qint64 mOldz = kNoSample;
};
