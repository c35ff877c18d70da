#pragma once

#include "BTMachineGameViewController.h"
#include "BTMuTouRenJudge.h"
#include "QZ_Timer.h"

// The freeze game "123木头人": a child holds the story toy, a parent the phone, and the toy's voice
// calls the freeze from the downloaded tips. One second after the call has ended whoever moves
// first loses (the toy's acceleration reports while the interval is 200, the phone's motion every
// 0.2 s); sixty seconds without a move are the child's win. BTMuTouRenJudge holds the rules, the
// screen the clocks, which every end, stop and the screen's teardown call off.
class BTMachineMuTouRenViewController : public BTMachineGameViewController {
    Q_OBJECT
public:
    static inline const QString kTipFolder = QStringLiteral("muTouTip");
    static constexpr int kMotionIntervalMsecs = 200;

    // random: the game's draws (tests give a seeded one).
    explicit BTMachineMuTouRenViewController(BTMuTouRenJudge::Random random = {}, QWidget *parent = nullptr);
    ~BTMachineMuTouRenViewController() override;

    // BTLECentralManagerDelegate
    void onReceiveMsg(const BaseProtocol &message) override;

    void backDidClicked() override;
    // Starts a game at once; nothing schedules it (it stays for a follow-up game that was never
    // offered), and a pending one is called off where a game starts or the screen is left.
    void playNextGame() { startPlay(); }

    const BTMuTouRenJudge &judge() const { return mJudge; }

protected:
    bool isGameRunning() const override { return mJudge.isStarted(); }
    void startPlay() override;
    void tipEnded(qint64 tip, bool successfully) override;
    Scene scene(const QSize &screen, double navBarMargin) const override;
    void parentChosen(int role) override { mJudge.setCurrentParent(role); }
    void stopPlayGame() override { stopPlay(); }
    void stopPlayGameNoAnim() override;

private:
    void playRadioByIndex(qint64 tip);
    void startFreezing();
    void playTimeOutEnd();
    void phoneMoved(const QZ_MotionSample &sample);
    // A move ended the game: the result tip, already started, plays on.
    void playWinEnd();
    void stopPlay();
    void stopPlay(bool animated);
    void cancelClocks();
    QString strGetContent() const;

    BTMuTouRenJudge mJudge;
    QZ_Timer mStartFreezing;
    QZ_Timer mPlayTimeOutEnd;
    QZ_Timer mPlayNextGame;
};
