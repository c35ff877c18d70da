#pragma once

#include "QZ_MotionSource.h"

#include <QtGlobal>
#include <functional>

// The rules of the radish-squat game without a screen: squats of the child (the toy's y axis) and
// of the parent (the phone's user acceleration) in, with their times, and what the end of each
// voice tip leads to out. A turn is four squats; a side never gets more than two turns in a row
// (counted across every game of the process); a game ends when a side's call ends before its
// fourth squat, or at the first tip ending past 60 s, which the child wins.
class BTLuoboDunTurns {
public:
    // A whole number below the bound, each equally likely.
    using Random = std::function<int(int bound)>;

    enum Side { Child = 0, Parent = 1 };
    enum Role { Mother = 0, Father = 1 };

    static constexpr double kTimeLimitSecs = 60.0;
    static constexpr double kChildSquatGapSecs = 0.5;
    static constexpr int kChildSquatStep = 50;
    static constexpr double kParentSquatG = 0.4;
    static constexpr qint64 kSquatsPerTurn = 4;
    static constexpr qint64 kMostTurnsInARow = 2;

    // What the end of a tip leads to.
    struct Step {
        qint64 nextTip = 0;      // the tip to play next (0: none)
        bool checkLink = false;  // the first turn was drawn: the toy's link is checked
        bool gameOver = false;   // the game ends (with the game-over dialog)
        qint64 resultTip = 0;    // the result tip to play (0: none)
        int winner = -1;         // the side that won, when the game ended
    };

    explicit BTLuoboDunTurns(Random random = {});

    // A game starts at this time (seconds): the first tip is 1.
    qint64 start(double nowSecs);
    // The game ends (a result, the stop prompt, leaving, the background): nothing more counts.
    void end() { mIsStarted = false; }
    // A tip has played to its end at this time.
    Step tipEnded(qint64 tip, double nowSecs);
    // One acceleration report of the toy; true when it counted as a squat.
    bool childReport(qint16 y, double nowSecs);
    // One motion update of the phone; true when it counted as a squat.
    bool parentUpdate(const QZ_MotionSample &sample);

    qint64 getParentDoubleTip() const { return mCurrentParent == Father ? 7 : 6; }
    qint64 getParentSingleTip() const { return mCurrentParent == Father ? 5 : 4; }
    // The result tip for the winner (9/12/15/18 + 0..2) and the winner's count; the flag is 1
    // when the parent side wins.
    qint64 playGameResult(int parentWins);

    bool isStarted() const { return mIsStarted; }
    bool isCompleted() const { return mIsCompleted; }
    qint64 squatCount() const { return mSquatCount; }
    int currentPlayer() const { return mCurrentPlayer; }
    int currentParent() const { return mCurrentParent; }
    void setCurrentParent(int role) { mCurrentParent = role == Father ? Father : Mother; }
    qint64 currentTipID() const { return mCurrentTipID; }
    void setCurrentTipID(qint64 tip) { mCurrentTipID = tip; }
    qint64 childWinCount() const { return mChildWinCount; }
    qint64 parentWinCount() const { return mParentWinCount; }
    double startTime() const { return mStartTime; }

    // Shared by every game of the process.
    static qint64 playerRepeatCount();
    static void setPlayerRepeatCount(qint64 count);

private:
    Step judgeTurn();
    int draw(int bound);

    Random mRandom;
    qint64 mCurrentTipID = 0;
    int mCurrentPlayer = Parent;
    int mCurrentParent = Mother;
    qint64 mSquatCount = 0;
    double mStartTime = 0;
    double mLastReceiveCountTime = 0;
    qint64 mStoryOldy = 0;
    bool mIsCompleted = false;
    bool mIsStarted = false;
    qint64 mChildWinCount = 0;
    qint64 mParentWinCount = 0;
};
