#pragma once

#include "BTCloudView.h"
#include "BTFrameAnimView.h"
#include "BTMachineBaseViewController.h"
#include "QZ_AudioFilePlayer.h"
#include "QZ_MotionSource.h"
#include "QZ_Timer.h"

#include <QColor>
#include <QPointer>
#include <memory>

class BTAlphaAnimView;
class QLabel;
class QPushButton;
class QPropertyAnimation;

// Size: large because it is the shared half of every motion game: the scene, the role choice, the start
// button, the clouds, the tips, the music and the motion all follow the one game from idle to game over, so a
// game adds only its rules.
// What the toy's motion games share: a scene of a parent and a child over the game's background,
// the mother and father pictures to choose the parent's role, one start and stop button, the
// clouds that open a game, the voice tips and the background music from the game's downloaded
// tip folder (fetched again whenever it is incomplete), the phone's motion, the game-over dialog
// and the report interval written to the toy. The screen stays lit while shown, and going out of
// sight ends a game at once. A game adds its rules, its tips and its scene.
class BTMachineGameViewController : public BTMachineBaseViewController,
                                    private BTCloudViewDelegate,
                                    private BTFrameAnimViewDelegate {
    Q_OBJECT
public:
    static inline const QString kBackgroundMusic = QStringLiteral("background.mp3");
    static constexpr qint64 kGameInterval = 200;
    static constexpr qint64 kOpenCloudMsecs = 500;
    static constexpr int kRoleMoveMsecs = 300;

    // The game's tips as the download manager keeps them.
    enum class TipPack { Radish, Freeze };

    // How a game looks and sounds.
    struct Look {
        TipPack pack = TipPack::Radish;
        QString tipFolder;  // under the module's folder
        bool loopBackground = true; // else the music is started again at each end
        QColor viewColour;
        QString title;      // the strings table's source text
        QString background; // picture, the screen's width wide
        double backgroundRatio = 1.0; // its height to its width
        QColor ground;      // below the picture
    };
    // One view of the scene.
    struct SceneView {
        QRect frame;
        QStringList pictures;  // frames of a figure, or the one picture of a blinking view
        QList<double> alphas;  // the blinking view's opacities
        QList<double> times;   // seconds per step
    };
    // The seven views, stacked child, mother, phone, toy, first words, second words, win sign.
    struct Scene {
        SceneView mother, child, phone, machine, word1, word2, winWord;
    };

    ~BTMachineGameViewController() override;

    void onStartGameBtnClicked();
    void onLeftParentTap();
    void onRightParentTap();
    // True when the tips are missing: their download starts and the busy indicator shows.
    bool checkNeedPlay();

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
    // The game's tip folder under the module's folder.
    QString tipFolder() const;

protected:
    BTMachineGameViewController(const Look &look, QWidget *parent);

    // The game's part.
    virtual bool isGameRunning() const = 0;
    // The clouds have opened: the game begins.
    virtual void startPlay() = 0;
    // A tip played to its end (successfully false: it could not be played).
    virtual void tipEnded(qint64 tip, bool successfully) = 0;
    virtual Scene scene(const QSize &screen, double navBarMargin) const = 0;
    // The parent's role chosen on the screen (0 mother, 1 father).
    virtual void parentChosen(int role) = 0;

    void updateBTState() override;
    void playBackgroundMusic() override;
    void stopBackgroundMusic() override;
    void showRoleView() override;
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void playTipByIndex(qint64 tip);
    // Silences the tip playing; its end is not told.
    void stopTipPlayer();
    void sendIntervalToMachine(qint64 value);
    void startMotion(int intervalMsecs, QZ_MotionSource::Update update);
    void stopMotion();
    void setRolesInteractive(bool interactive) { mRolesInteractive = interactive; }
    void hideRoleView();
    // Back to the choice of roles after a game (or a start called off): the roles tappable, the
    // button titled for the next game, the phone's motion off, interval 0 written to the toy; the
    // button slides back down (animated), or all is put back at once.
    void returnToIdle(bool animated);
    void showGameOverDialog();
    // A start still in the clouds goes no further.
    void cancelPendingStart();
    void setStrBabyContent(const QString &content) { mStrBabyContent = content; }
    void setStartTitle(const QString &sourceText);

    // The module's sizes (n scaled for the screen, as a landscape or a portrait length) and a
    // frame rounded to whole points, for the scenes.
    static double K(double n);
    static double L(double n);
    static double P(double n);
    static QRect frame(double x, double y, double w, double h);

private:
    // BTCloudViewDelegate
    void onCloudClosed() override;
    void onCloudOpened() override;
    // BTFrameAnimViewDelegate
    void onBTFrameAnimFinish() override { btStartAnim(); }

    void initMyUI();
    void btStartAnim();
    void selectParent(int role);
    void setRolesShown(bool shown);
    void doOpenCloud();
    void startClouds();
    void showWatingView();
    void removeWatingView();
    void downloadFinished();
    void downloadFailed();
    bool tipsMissing() const;
    void startTipsDownload();
    QRect startButtonFrame(bool raised) const;

    Look mLook;
    std::unique_ptr<QZ_MotionSource> mMotionManager;
    std::unique_ptr<QZ_AudioFilePlayer> mAudioPalyer;
    std::unique_ptr<QZ_AudioFilePlayer> mBkgAudioPalyer;
    QObject *mDownloadListener = nullptr;
    bool mAskedDownload = false; // a pack this screen waits for
    QZ_Timer mOpenCloud;
    QPointer<QPropertyAnimation> mRoleMove;

    QLabel *mLeftParentImageView = nullptr;
    QLabel *mRightParentImageView = nullptr;
    QLabel *mParentSelected = nullptr;
    QPushButton *mStartGameBtn = nullptr;
    QPushButton *mBackButton = nullptr;
    BTFrameAnimView *mMotherView = nullptr;
    BTFrameAnimView *mChildView = nullptr;
    QList<BTAlphaAnimView *> mBlinking; // phone, toy, first words, second words, win sign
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
