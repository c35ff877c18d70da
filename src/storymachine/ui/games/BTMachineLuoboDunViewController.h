#pragma once

#include "BTLuoboDunTurns.h"
#include "BTMachineGameViewController.h"

// The radish-squat game "宝贝萝卜蹲": a child squats holding the story toy, a parent holding the
// phone, and the toy's voice runs the game from the downloaded tips. The child's squats come from
// the toy's acceleration reports (the report interval is 200 while a game runs), the parent's from
// the phone's motion; the turns follow BTLuoboDunTurns.
class BTMachineLuoboDunViewController : public BTMachineGameViewController {
    Q_OBJECT
public:
    static inline const QString kTipFolder = QStringLiteral("radishTip");
    static constexpr int kMotionIntervalMsecs = 20;

    // random: the game's draws (tests give a seeded one).
    explicit BTMachineLuoboDunViewController(BTLuoboDunTurns::Random random = {}, QWidget *parent = nullptr);

    // BTLECentralManagerDelegate
    void onReceiveMsg(const BaseProtocol &message) override;

    void backDidClicked() override;

    const BTLuoboDunTurns &turns() const { return mTurns; }

protected:
    bool isGameRunning() const override { return mTurns.isStarted(); }
    void startPlay() override;
    void tipEnded(qint64 tip, bool successfully) override;
    Scene scene(const QSize &screen, double navBarMargin) const override;
    void parentChosen(int role) override { mTurns.setCurrentParent(role); }
    void stopPlayGame() override { gameEndFromBack(); }
    void stopPlayGameNoAnim() override;

private:
    void playRadishTipByIndex(qint64 tip);
    void gameEnd();
    void gameEndFromBack();
    void endGame(bool silenceTip, bool dialog, bool animated);
    QString strGetContent() const;
    static double nowSecs();

    BTLuoboDunTurns mTurns;
};
