#pragma once

#include "BTCloudView.h"
#include "BTFrameAnimView.h"
#include "BTLuoboDunTurns.h"
#include "BTMachineBaseViewController.h"
#include "QZ_AudioFilePlayer.h"
#include "QZ_MotionSource.h"
#include "QZ_Timer.h"

#include <QPointer>
#include <memory>

class BTAlphaAnimView;
class LuoBoDunDownloadDelegate;
class QLabel;
class QPushButton;
class QPropertyAnimation;

// The radish-squat game "宝贝萝卜蹲": a child squats holding the story toy, a parent holding the
// phone, and the toy's voice runs the game from the downloaded tips. The child's squats come from
// the toy's acceleration reports (the report interval is 200 while a game runs), the parent's from
// the phone's motion; the turns follow BTLuoboDunTurns. The screen stays lit while shown.
class BTMachineLuoboDunViewController : public BTMachineBaseViewController,
                                        private BTCloudViewDelegate,
                                        private BTFrameAnimViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTipFolder = QStringLiteral("radishTip");
    static inline const QString kBackgroundMusic = QStringLiteral("background.mp3");
    static constexpr qint64 kGameInterval = 200;
    static constexpr int kMotionIntervalMsecs = 20;
    static constexpr qint64 kOpenCloudMsecs = 500;
    static constexpr int kRoleMoveMsecs = 300;

    // random: the game's draws (tests give a seeded one).
    explicit BTMachineLuoboDunViewController(BTLuoboDunTurns::Random random = {}, QWidget *parent = nullptr);
    ~BTMachineLuoboDunViewController() override;

    // BTLECentralManagerDelegate
    void onReceiveMsg(const BaseProtocol &message) override;

    void backDidClicked() override;
    void onStartGameBtnClicked();
    void onLeftParentTap();
    void onRightParentTap();
    // True when the tips are missing: their download starts and the busy indicator shows.
    bool checkNeedPlay();

    const BTLuoboDunTurns &turns() const { return mTurns; }
    bool conToPlay() const { return mConToPlay; }
    bool isStartedOnce() const { return mIsStartedOnce; }
    QString strBabyContent() const { return mStrBabyContent; }
    bool isPlayedForShare() const { return mIsPlayedForShare; }
    bool isShared() const { return mIsShared; }
    void shareBtnClicked() { mIsPlayedForShare = true; }
    void showShare() { mIsShared = true; }

    QPushButton *startGameBtn() const { return mStartGameBtn; }
    QPushButton *backButton() const { return mBackButton; }
    QLabel *leftParentImageView() const { return mLeftParentImageView; }
    QLabel *rightParentImageView() const { return mRightParentImageView; }
    QLabel *parentSelected() const { return mParentSelected; }
    BTCloudView *btCloudView() const { return mBtCloudView; }
    BTFrameAnimView *motherView() const { return mMotherView; }
    // The tip folder under the module's folder.
    static QString tipFolder();

protected:
    void updateBTState() override;
    void stopPlayGame() override { gameEndFromBack(); }
    void stopPlayGameNoAnim() override;
    void playBackgroundMusic() override;
    void stopBackgroundMusic() override { stopBackgroundPlayer(); }
    void showRoleView() override;

    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // BTCloudViewDelegate
    void onCloudClosed() override;
    void onCloudOpened() override;
    // BTFrameAnimViewDelegate
    void onBTFrameAnimFinish() override { btStartAnim(); }

    void initMyUI();
    void btStartAnim();
    void startPlay();
    void sendIntervalToMachine(qint64 value);
    void playRadishTipByIndex(qint64 tip);
    void tipEnded(qint64 tip);
    void stopBackgroundPlayer();
    void playGameResult(int parentWins);
    void gameEnd();
    void gameEndFromBack();
    void endGame(bool silenceTip, bool dialog, bool animated);
    void showDialog();
    void hideRoleView();
    void setRolesShown(bool shown);
    void doOpenCloud();
    void startClouds();
    void startMotion();
    void stopMotion();
    void showWatingView();
    void removeWatingView();
    void downloadFinished();
    void downloadFailed();
    QString strGetContent() const;
    void selectParent(int role);
    QRect startButtonFrame(bool raised) const;
    static double nowSecs();

    BTLuoboDunTurns mTurns;
    std::unique_ptr<QZ_MotionSource> mMotionManager;
    std::unique_ptr<QZ_AudioFilePlayer> mAudioPalyer;
    std::unique_ptr<QZ_AudioFilePlayer> mBkgAudioPalyer;
    LuoBoDunDownloadDelegate *mDownloadListener;
    QZ_Timer mOpenCloud;
    QPointer<QPropertyAnimation> mRoleMove;

    QLabel *mLeftParentImageView = nullptr;
    QLabel *mRightParentImageView = nullptr;
    QLabel *mParentSelected = nullptr;
    QPushButton *mStartGameBtn = nullptr;
    QPushButton *mBackButton = nullptr;
    BTFrameAnimView *mMotherView = nullptr;
    BTFrameAnimView *mChildView = nullptr;
    BTAlphaAnimView *mPhone = nullptr;
    BTAlphaAnimView *mMachine = nullptr;
    BTAlphaAnimView *mWord1 = nullptr;
    BTAlphaAnimView *mWord2 = nullptr;
    BTAlphaAnimView *mWinWord = nullptr;
    BTCloudView *mBtCloudView = nullptr;

    bool mConToPlay = false;
    bool mIsStartedOnce = false;
    // The clouds are closing and opening on a start: a second start waits for this one.
    bool mStarting = false;
    bool mRolesInteractive = true;
    bool mIsPlayedForShare = false;
    bool mIsShared = false;
    QString mStrBabyContent;
};
