#include "BTMachineLuoboDunViewController.h"

#include "AccelerationProtocol.h"
#include "BTAlphaAnimView.h"
#include "BTLECentralManager.h"
#include "BTMachineDownData.h"
#include "BTMachineDownloadDelegates.h"
#include "BTMachineDownloadManager.h"
#include "BTMachineGameOverView.h"
#include "BTStretchButton.h"
#include "BTUtilityClass.h"
#include "BundleUtil.h"
#include "KPScreen.h"
#include "MLog.h"
#include "QZ_Clock.h"
#include "QZ_KeyWindow.h"
#include "QZ_LayoutCheck.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_ScreenAwake.h"
#include "QZ_ViewStyle.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {
double K(double n)
{
    return KPScreen::transToKPSize(n);
}
double L(double n)
{
    return KPScreen::transToKPSizeLandscape(n);
}
double P(double n)
{
    return KPScreen::transToKPSizePortrait(n);
}
QRect frame(double x, double y, double w, double h)
{
    return QRectF(x, y, w, h).toRect();
}

// Tells the screen of the tips' download; the manager holds it weakly, and it goes with the screen.
class RadishDownloadListener : public LuoBoDunDownloadDelegate {
public:
    RadishDownloadListener(std::function<void()> finished, std::function<void()> failed, QObject *parent)
        : LuoBoDunDownloadDelegate(parent), mFinished(std::move(finished)), mFailed(std::move(failed))
    {
    }
    void luoBoDunDownloadFinish() override { mFinished(); }
    void luoBoDunDownloadFailed() override { mFailed(); }

private:
    std::function<void()> mFinished;
    std::function<void()> mFailed;
};

QLabel *picture(const QString &name, const QRect &rect, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setGeometry(rect);
    label->setScaledContents(true);
    label->setPixmap(BundleUtil::imageFromBundleImageNamed(name));
    return label;
}
} // namespace

BTMachineLuoboDunViewController::BTMachineLuoboDunViewController(BTLuoboDunTurns::Random random, QWidget *parent)
    : BTMachineBaseViewController(parent), mTurns(std::move(random)), mMotionManager(QZ_MotionSource::create()),
      mDownloadListener(new RadishDownloadListener([this] { downloadFinished(); }, [this] { downloadFailed(); }, this))
{
    setObjectName(QStringLiteral("BTMachineLuoboDunViewController"));
    setHidesBottomBarWhenPushed(true);
    setHideNavigationBarWhenPush(true);
    mOpenCloud.setSingleShot(true);
    connect(&mOpenCloud, &QZ_Timer::timeout, this, &BTMachineLuoboDunViewController::doOpenCloud);
}

BTMachineLuoboDunViewController::~BTMachineLuoboDunViewController()
{
    BTMachineDownloadManager *downloads = BTMachineDownloadManager::shared();
    if (downloads->luoBoDunDelegate() == mDownloadListener)
        downloads->setLuoBoDunDelegate(nullptr);
    if (mBtCloudView)
        mBtCloudView->setBtDelegate(nullptr);
    if (mMotherView)
        mMotherView->setBtDelegate(nullptr);
    stopMotion();
    mAudioPalyer.reset();
    mBkgAudioPalyer.reset();
}

QString BTMachineLuoboDunViewController::tipFolder()
{
    return QDir(BTUtilityClass::machineRootFolderPath()).filePath(kTipFolder);
}

double BTMachineLuoboDunViewController::nowSecs()
{
    return double(QZ_Clock::currentMSecsSinceEpoch()) / 1000.0;
}

// ---- life ---------------------------------------------------------------------------------------

void BTMachineLuoboDunViewController::viewDidLoad()
{
    BTMachineBaseViewController::viewDidLoad();
    BTUtilityClass::lockMachineVolumn();
    mConToPlay = false;
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(210, 243, 252));
    setPalette(palette);
    initMyUI();
    checkNeedPlay();
}

void BTMachineLuoboDunViewController::viewWillAppear()
{
    BTMachineBaseViewController::viewWillAppear();
    QZ_ScreenAwake::shared()->hold(this);
}

void BTMachineLuoboDunViewController::viewWillDisappear()
{
    QZ_ScreenAwake::shared()->release(this);
    sendIntervalToMachine(0);
    BTMachineBaseViewController::viewWillDisappear();
}

// ---- layout -------------------------------------------------------------------------------------

QRect BTMachineLuoboDunViewController::startButtonFrame(bool raised) const
{
    const QSize screen = QZ_KeyWindow::screenSize();
    const double w = screen.width();
    const double h = screen.height();
    const double m = BTUtilityClass::navBarMargin();
    const double gap = (w - 2 * K(128)) / 3;
    return frame(gap, m + h - K(43) - P(raised ? 65 : 15), w - 2 * gap, K(43));
}

void BTMachineLuoboDunViewController::initMyUI()
{
    const QSize screen = QZ_KeyWindow::screenSize();
    const double w = screen.width();
    const double h = screen.height();
    const double m = BTUtilityClass::navBarMargin();

    picture(QStringLiteral("hardware_radish_bg.jpg"), frame(0, 0, w, 0.74375 * w), this);
    if (0.74375 * w < h) {
        auto *ground = new QWidget(this);
        ground->setObjectName(QStringLiteral("BTRadishGround"));
        ground->setGeometry(frame(0, 0.74375 * w, w, h - 0.74375 * w));
        ground->setStyleSheet(QStringLiteral("background: rgb(131, 194, 45);"));
    }

    mBackButton = new QPushButton(this);
    mBackButton->setObjectName(QStringLiteral("BTRadishBack"));
    mBackButton->setGeometry(frame(K(10), m + 26, 32, 32));
    mBackButton->setFlat(true);
    mBackButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    mBackButton->setIcon(QIcon(BundleUtil::imageFromBundleImageNamed(QStringLiteral("back_black.png"))));
    mBackButton->setIconSize(QSize(32, 32));
    connect(mBackButton, &QPushButton::clicked, this, [this] { backDidClicked(); });

    auto *title = new QLabel(QZ_Localizable::text("宝贝萝卜蹲"), this);
    title->setObjectName(QStringLiteral("BTRadishTitle"));
    title->setGeometry(frame(0, m + 20, w, 44));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QZ_ViewStyle::boldSystemFont(19));
    title->setStyleSheet(QStringLiteral("color: rgb(47, 45, 45); background: transparent;"));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The scene: made first, added once all exist (the mother over the child, the blinking
    // pictures over both).
    const QList<double> figureTimes{1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1.0};
    const QString mother = QStringLiteral("hardware_radish_mother_anim_%1.png");
    const QRect motherFrame = frame(L(32), m + P(1) + 64, L(153), L(271));
    mMotherView = new BTFrameAnimView(motherFrame,
                                      {mother.arg(1), mother.arg(QStringLiteral("2_4_6")), mother.arg(QStringLiteral("3_5")),
                                       mother.arg(QStringLiteral("2_4_6")), mother.arg(QStringLiteral("3_5")),
                                       mother.arg(QStringLiteral("2_4_6")), mother.arg(7), mother.arg(8), mother.arg(9)},
                                      1.0, false);
    mMotherView->btSetTimeArr(figureTimes);
    mMotherView->setBtDelegate(this);
    const QString child = QStringLiteral("hardware_radish_child_anim_%1.png");
    const QRect childFrame = frame(motherFrame.x() + motherFrame.width(), motherFrame.y() + motherFrame.height() - L(145),
                                   L(104), L(145));
    mChildView = new BTFrameAnimView(childFrame,
                                     {child.arg(1), child.arg(QStringLiteral("2_3_5")), child.arg(QStringLiteral("2_3_5")),
                                      child.arg(QStringLiteral("4_6")), child.arg(QStringLiteral("2_3_5")),
                                      child.arg(QStringLiteral("4_6")), child.arg(7), child.arg(8), child.arg(9)},
                                     1.0, false);
    mChildView->btSetTimeArr(figureTimes);
    const auto blinking = [](const QRect &rect, const QList<double> &alphas, const QList<double> &times,
                             const QString &name) {
        auto *view = new BTAlphaAnimView(rect, alphas, 1.0, false);
        view->btSetTimeArr(times);
        view->setScaledContents(true);
        view->setPixmap(BundleUtil::imageFromBundleImageNamed(name));
        return view;
    };
    const double motherRight = motherFrame.x() + motherFrame.width();
    mPhone = blinking(frame(motherRight - L(62) / 2, motherFrame.y(), L(62), L(65)), {1, 0}, {1.0, 4.5},
                      QStringLiteral("hardware_radish_phone.png"));
    mMachine = blinking(frame(childFrame.x() - L(46) / 3, childFrame.y() - L(48) / 2, L(46), L(48)), {1, 0}, {1.0, 4.5},
                        QStringLiteral("hardware_radish_vedeveve.png"));
    mWord1 = blinking(frame(childFrame.x() + L(60) / 5, childFrame.y() - L(17), L(60), L(17)), {0, 1, 0, 1, 0},
                      {2.0, 0.5, 0.5, 0.5, 2.0}, QStringLiteral("hardware_radish_child_word_anim_4_6.png"));
    mWord2 = blinking(frame(motherRight - L(64) / 3, motherFrame.y() + 4.5 * L(16), L(64), L(16)),
                      {0, 1, 0, 1, 0, 1, 0}, {1.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1.5},
                      QStringLiteral("hardware_radish_mother_word_anim_3_5_7.png"));
    mWinWord = blinking(frame(childFrame.x(), childFrame.y() - L(42), L(55), L(42)), {0, 1}, {4.5, 1.0},
                        QStringLiteral("hardware_win.png"));

    // Caps of 19 points keep the rounded ends.
    mStartGameBtn = new BTStretchButton(QZ_Localizable::text("开始游戏"),
                                        BundleUtil::imageFromBundleImageNamed(QStringLiteral("btn_normal.png")),
                                        BundleUtil::imageFromBundleImageNamed(QStringLiteral("btn_pressed.png")),
                                        QMargins(19, 19, 19, 19), this);
    mStartGameBtn->setObjectName(QStringLiteral("BTRadishStart"));
    mStartGameBtn->setGeometry(startButtonFrame(false));
    mStartGameBtn->setFont(QZ_ViewStyle::systemFont(qRound(K(16))));
    connect(mStartGameBtn, &QPushButton::clicked, this, &BTMachineLuoboDunViewController::onStartGameBtnClicked);

    const QRect start = startButtonFrame(false);
    const double gap = start.x();
    const double roleY = start.y() - P(20) - K(85);
    mLeftParentImageView = picture(QStringLiteral("hardware_iammather.png"), frame(gap, roleY, K(128), K(85)), this);
    mLeftParentImageView->setObjectName(QStringLiteral("BTRadishMother"));
    mLeftParentImageView->installEventFilter(this);
    mRightParentImageView =
        picture(QStringLiteral("hardware_iamfather.png"), frame(2 * gap + K(128), roleY, K(128), K(85)), this);
    mRightParentImageView->setObjectName(QStringLiteral("BTRadishFather"));
    mRightParentImageView->installEventFilter(this);
    mParentSelected = picture(QStringLiteral("hardware_parent_selected.png"), QRect(), this);
    mParentSelected->setObjectName(QStringLiteral("BTRadishSelected"));
    mParentSelected->setAttribute(Qt::WA_TransparentForMouseEvents);
    mParentSelected->setProperty(QZ_LayoutCheck::kOverlayProperty, true);
    selectParent(BTLuoboDunTurns::Mother);

    for (QLabel *view : std::initializer_list<QLabel *>{mChildView, mMotherView, mPhone, mMachine, mWord1, mWord2, mWinWord}) {
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The scene is drawn in layers over the background on purpose.
        view->setProperty(QZ_LayoutCheck::kOverlayProperty, true);
        view->show();
    }

    mBtCloudView = new BTCloudView(this);
    mBtCloudView->setObjectName(QStringLiteral("BTRadishClouds"));
    mBtCloudView->setBtDelegate(this);
    mBtCloudView->hide();

    btStartAnim();
    playBackgroundMusic();
}

void BTMachineLuoboDunViewController::btStartAnim()
{
    mMotherView->btStartAnim();
    mChildView->btStartAnim();
    mPhone->btStartAnim();
    mMachine->btStartAnim();
    mWord1->btStartAnim();
    mWord2->btStartAnim();
    mWinWord->btStartAnim();
}

// ---- roles --------------------------------------------------------------------------------------

bool BTMachineLuoboDunViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == mLeftParentImageView || watched == mRightParentImageView)) {
        const auto *release = static_cast<QMouseEvent *>(event);
        auto *view = static_cast<QWidget *>(watched);
        if (mRolesInteractive && view->rect().contains(release->position().toPoint())) {
            if (watched == mLeftParentImageView)
                onLeftParentTap();
            else
                onRightParentTap();
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && (watched == mLeftParentImageView || watched == mRightParentImageView))
        return true;
    return BTMachineBaseViewController::eventFilter(watched, event);
}

void BTMachineLuoboDunViewController::onLeftParentTap()
{
    selectParent(BTLuoboDunTurns::Mother);
}

void BTMachineLuoboDunViewController::onRightParentTap()
{
    selectParent(BTLuoboDunTurns::Father);
}

void BTMachineLuoboDunViewController::selectParent(int role)
{
    mTurns.setCurrentParent(role);
    QLabel *chosen = role == BTLuoboDunTurns::Father ? mRightParentImageView : mLeftParentImageView;
    const double mark = K(35);
    const QRect rect = chosen->geometry();
    mParentSelected->setGeometry(frame(rect.x() + rect.width() - 4.0 / 5 * mark, rect.y() + rect.height() - 4.0 / 5 * mark,
                                       mark, mark));
    mParentSelected->raise();
}

void BTMachineLuoboDunViewController::setRolesShown(bool shown)
{
    mLeftParentImageView->setVisible(shown);
    mRightParentImageView->setVisible(shown);
    mParentSelected->setVisible(shown);
}

void BTMachineLuoboDunViewController::hideRoleView()
{
    if (mRoleMove)
        mRoleMove->stop();
    setRolesShown(false);
    mStartGameBtn->setGeometry(startButtonFrame(true));
}

void BTMachineLuoboDunViewController::showRoleView()
{
    if (mRoleMove)
        mRoleMove->stop();
    auto *move = new QPropertyAnimation(mStartGameBtn, "geometry", this);
    move->setDuration(kRoleMoveMsecs);
    move->setEasingCurve(QEasingCurve::InQuad);
    move->setEndValue(startButtonFrame(false));
    connect(move, &QPropertyAnimation::finished, this, [this] { setRolesShown(true); });
    mRoleMove = move;
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- start --------------------------------------------------------------------------------------

bool BTMachineLuoboDunViewController::checkNeedPlay()
{
    BTMachineDownloadManager *downloads = BTMachineDownloadManager::shared();
    if (!downloads->needDownLoadLuoBoDun())
        return false;
    downloads->setLuoBoDunDelegate(mDownloadListener);
    downloads->startDownRadishTip();
    // Without the device-name list there is no pack address, and nothing would ever answer.
    if (!downloads->isInDownloadQueue(BTMachineDownData::RadishPack)) {
        downloadFailed();
        return true;
    }
    showWatingView();
    return true;
}

void BTMachineLuoboDunViewController::onStartGameBtnClicked()
{
    if (checkNeedPlay())
        return;
    BTLECentralManager *link = BTLECentralManager::shared();
    if (link->isConnectBTCanPlay()) {
        mRolesInteractive = false;
        if (mTurns.isStarted()) {
            showStopAlert();
            return;
        }
        if (mStarting)
            return;
        if (!mIsStartedOnce) {
            mIsStartedOnce = true;
            QZ_Notifier::instance().showToast(QStringLiteral("\n") + QZ_Localizable::text("游戏过程中请不要锁屏哦~")
                                              + QStringLiteral("\n"));
        }
        startClouds();
        return;
    }
    mConToPlay = true;
    if (link->isBTConnecting())
        link->showWaitingWithFlg(true);
    else
        link->startConnectBT();
}

void BTMachineLuoboDunViewController::updateBTState()
{
    if (mConToPlay && BTLECentralManager::shared()->isConnectBTCanPlay()) {
        mConToPlay = false;
        if (!mTurns.isStarted() && !mStarting)
            startClouds();
    }
}

void BTMachineLuoboDunViewController::startClouds()
{
    mStarting = true;
    mBtCloudView->show();
    mBtCloudView->raise();
    mBtCloudView->cloudClose();
}

void BTMachineLuoboDunViewController::onCloudClosed()
{
    if (!mStarting) {
        mBtCloudView->hide();
        return;
    }
    hideRoleView();
    mOpenCloud.start(kOpenCloudMsecs);
}

void BTMachineLuoboDunViewController::doOpenCloud()
{
    if (mStarting)
        mBtCloudView->cloudOpen();
}

void BTMachineLuoboDunViewController::onCloudOpened()
{
    mBtCloudView->hide();
    if (!mStarting)
        return;
    mStarting = false;
    startPlay();
}

void BTMachineLuoboDunViewController::startPlay()
{
    mStartGameBtn->setText(QZ_Localizable::text("停止游戏"));
    playRadishTipByIndex(mTurns.start(nowSecs()));
    sendIntervalToMachine(kGameInterval);
    startMotion();
}

void BTMachineLuoboDunViewController::sendIntervalToMachine(qint64 value)
{
    // A write the toy does not take changes nothing here.
    BTLECentralManager::shared()->sendProtocol(BaseProtocol(2, qint32(value)));
}

// ---- tips and music -----------------------------------------------------------------------------

void BTMachineLuoboDunViewController::playRadishTipByIndex(qint64 tip)
{
    mTurns.setCurrentTipID(tip);
    mAudioPalyer.reset();
    const QString path = QDir(tipFolder()).filePath(QStringLiteral("%1.mp3").arg(tip));
    if (!QFileInfo(path).isFile())
        return; // nothing plays, so the game rests here until it is stopped
    mAudioPalyer = QZ_AudioFilePlayer::create();
    const QPointer<BTMachineLuoboDunViewController> screen(this);
    QZ_AudioFilePlayer *player = mAudioPalyer.get();
    mAudioPalyer->play(path, false, [screen, player, tip](bool) {
        if (screen && screen->mAudioPalyer.get() == player)
            screen->tipEnded(tip);
    });
}

void BTMachineLuoboDunViewController::tipEnded(qint64 tip)
{
    const BTLuoboDunTurns::Step step = mTurns.tipEnded(tip, nowSecs());
    if (step.gameOver)
        gameEnd();
    if (step.resultTip)
        playRadishTipByIndex(step.resultTip);
    if (step.nextTip)
        playRadishTipByIndex(step.nextTip);
    if (step.checkLink)
        checkConnectBT();
}

void BTMachineLuoboDunViewController::playBackgroundMusic()
{
    mBkgAudioPalyer.reset();
    const QString path = QDir(tipFolder()).filePath(kBackgroundMusic);
    if (!QFileInfo(path).isFile())
        return;
    mBkgAudioPalyer = QZ_AudioFilePlayer::create();
    mBkgAudioPalyer->play(path, true, {});
}

void BTMachineLuoboDunViewController::stopBackgroundPlayer()
{
    mBkgAudioPalyer.reset();
}

// ---- squats -------------------------------------------------------------------------------------

void BTMachineLuoboDunViewController::onReceiveMsg(const BaseProtocol &message)
{
    const auto *acceleration = dynamic_cast<const AccelerationProtocol *>(&message);
    if (!acceleration)
        return;
    qDebug().noquote() << QStringLiteral("故事机:%1").arg(acceleration->y);
    mTurns.childReport(acceleration->y, nowSecs());
}

void BTMachineLuoboDunViewController::startMotion()
{
    if (!mMotionManager || !mMotionManager->isDeviceMotionAvailable())
        return;
    mMotionManager->startDeviceMotionUpdates(
        kMotionIntervalMsecs, [this](const QZ_MotionSample &sample) { mTurns.parentUpdate(sample); },
        [](const QString &error) { MLog::myLog(QStringLiteral("CMDeviceMotion error:%1").arg(error)); });
}

void BTMachineLuoboDunViewController::stopMotion()
{
    if (mMotionManager && mMotionManager->isDeviceMotionActive())
        mMotionManager->stopDeviceMotionUpdates();
}

// ---- ends ---------------------------------------------------------------------------------------

void BTMachineLuoboDunViewController::endGame(bool silenceTip, bool dialog, bool animated)
{
    mRolesInteractive = true;
    mStartGameBtn->setEnabled(true);
    mStartGameBtn->setText(QZ_Localizable::text("游戏开始"));
    // A start still in the clouds is called off too.
    mStarting = false;
    mConToPlay = false;
    mOpenCloud.stop();
    stopMotion();
    sendIntervalToMachine(0);
    mTurns.end();
    if (silenceTip)
        mAudioPalyer.reset();
    if (dialog)
        showDialog();
    if (animated) {
        showRoleView();
    } else {
        if (mRoleMove)
            mRoleMove->stop();
        mBtCloudView->hide();
        mStartGameBtn->setGeometry(startButtonFrame(false));
        setRolesShown(true);
    }
}

void BTMachineLuoboDunViewController::gameEnd()
{
    endGame(false, true, true);
}

void BTMachineLuoboDunViewController::gameEndFromBack()
{
    endGame(true, false, true);
}

void BTMachineLuoboDunViewController::stopPlayGameNoAnim()
{
    endGame(true, false, false);
}

void BTMachineLuoboDunViewController::showDialog()
{
    (new BTMachineGameOverView)->btShow();
}

QString BTMachineLuoboDunViewController::strGetContent() const
{
    const qint64 wins = mTurns.childWinCount();
    if (wins <= 4)
        return QZ_Localizable::text("我是萝卜蹲高手");
    if (wins <= 7)
        return QZ_Localizable::text("我是萝卜蹲大侠");
    return QZ_Localizable::text("我是萝卜蹲超人");
}

void BTMachineLuoboDunViewController::backDidClicked()
{
    if (mTurns.childWinCount() > 2 || mTurns.parentWinCount() >= 3) {
        gameEndFromBack();
        mStrBabyContent = strGetContent();
        BTBaseViewController::backDidClicked();
        return;
    }
    stopMotion();
    BTMachineBaseViewController::backDidClicked();
}

// ---- download -----------------------------------------------------------------------------------

void BTMachineLuoboDunViewController::showWatingView()
{
    showHudInViewHint(this, QString());
}

void BTMachineLuoboDunViewController::removeWatingView()
{
    hideHud();
}

void BTMachineLuoboDunViewController::downloadFinished()
{
    removeWatingView();
    playBackgroundMusic();
}

void BTMachineLuoboDunViewController::downloadFailed()
{
    QZ_Notifier::instance().showToast(QZ_Localizable::text("下载失败"));
    removeWatingView();
}
