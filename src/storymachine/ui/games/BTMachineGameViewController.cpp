/*
 * Runs a motion game's screen from its idle state through a cloud transition into the game and
 * back. A start tap passes the checks for tips and link, then startClouds, onCloudClosed, a short
 * timer, doOpenCloud and onCloudOpened lead to startPlay, where the derived game takes over.
 * mStarting marks that stretch, and each cloud step checks it, so clearing it calls the start off.
 * mConToPlay instead remembers a tap made before the link was ready, for updateBTState to pick up.
 * The widgets exist once viewDidLoad has run initMyUI, and the methods that touch them need that
 * first.
 */
#include "BTMachineGameViewController.h"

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
#include "QZ_AppColors.h"
#include "QZ_KeyWindow.h"
#include "QZ_LayoutIntent.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_ScreenAwake.h"
#include "QZ_ViewStyle.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {
// The label belongs to its parent, and its pixmap is stretched to the given rectangle, so the
// rectangle must carry the picture's proportions.
QLabel *picture(const QString &name, const QRect &rect, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setGeometry(rect);
    label->setScaledContents(true);
    label->setPixmap(BundleUtil::imageFromBundleImageNamed(name));
    return label;
}

// Tell the screen of its tips' download; the manager holds them weakly, and they go with the screen.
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

// A second listener class is needed because the download manager has a separate delegate type and
// setter for each pack.
class FreezeDownloadListener : public MuTouRenDownloadDelegate {
public:
    FreezeDownloadListener(std::function<void()> finished, std::function<void()> failed, QObject *parent)
        : MuTouRenDownloadDelegate(parent), mFinished(std::move(finished)), mFailed(std::move(failed))
    {
    }
    void muTouRenDownloadFinish() override { mFinished(); }
    void muTouRenDownloadFailed() override { mFailed(); }

private:
    std::function<void()> mFinished;
    std::function<void()> mFailed;
};
} // namespace

// Only members are set up here; the widget pointers stay null until viewDidLoad. The derived
// game's virtual methods cannot be reached from this constructor, which is another reason to build
// the scene later.
BTMachineGameViewController::BTMachineGameViewController(const Look &look, QWidget *parent)
    : BTMachineBaseViewController(parent), mLook(look), mMotionManager(QZ_MotionSource::create())
{
    setHidesBottomBarWhenPushed(true);
    setHideNavigationBarWhenPush(true);
    const auto finished = [this] { downloadFinished(); };
    const auto failed = [this] { downloadFailed(); };
    // The listener's class must match the pack, because startTipsDownload casts the stored QObject
    // pointer back by the same test without checking it.
    if (mLook.pack == TipPack::Freeze)
        mDownloadListener = new FreezeDownloadListener(finished, failed, this);
    else
        mDownloadListener = new RadishDownloadListener(finished, failed, this);
    mOpenCloud.setSingleShot(true);
    connect(&mOpenCloud, &QZ_Timer::timeout, this, &BTMachineGameViewController::doOpenCloud);
}

BTMachineGameViewController::~BTMachineGameViewController()
{
    BTMachineDownloadManager *downloads = BTMachineDownloadManager::shared();
    // A pack this screen asked for is not fetched for a screen that is gone.
    if (mAskedDownload)
        downloads->cancelDownload(mLook.pack == TipPack::Freeze ? BTMachineDownData::FreezePack
                                                                : BTMachineDownData::RadishPack);
    // The manager is shared and another screen may have put in its own listener since, so a slot
    // is cleared only if it still holds this one.
    if (downloads->luoBoDunDelegate() == mDownloadListener)
        downloads->setLuoBoDunDelegate(nullptr);
    if (downloads->muTouRenDelegate() == mDownloadListener)
        downloads->setMuTouRenDelegate(nullptr);
    mOpenCloud.stop();
    // Child widgets are deleted by the QWidget destructor, after this class's members are gone.
    // Detaching here keeps a late cloud or animation callback from entering a half-destroyed
    // object.
    if (mBtCloudView)
        mBtCloudView->setBtDelegate(nullptr);
    if (mMotherView)
        mMotherView->setBtDelegate(nullptr);
    stopMotion();
    // The players' callbacks guard themselves with a QPointer, which is not yet cleared at this
    // point. Dropping the players makes the callbacks' second test, on the player itself, fail as
    // well.
    mAudioPalyer.reset();
    mBkgAudioPalyer.reset();
}

double BTMachineGameViewController::K(double n)
{
    return KPScreen::transToKPSize(n);
}

double BTMachineGameViewController::L(double n)
{
    return KPScreen::transToKPSizeLandscape(n);
}

double BTMachineGameViewController::P(double n)
{
    return KPScreen::transToKPSizePortrait(n);
}

QRect BTMachineGameViewController::frame(double x, double y, double w, double h)
{
    return QRectF(x, y, w, h).toRect();
}

QString BTMachineGameViewController::tipFolder() const
{
    return QDir(BTUtilityClass::machineRootFolderPath()).filePath(mLook.tipFolder);
}

// ---- life ---------------------------------------------------------------------------------------

void BTMachineGameViewController::viewDidLoad()
{
    BTMachineBaseViewController::viewDidLoad();
    BTUtilityClass::lockMachineVolumn();
    mConToPlay = false;
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, mLook.viewColour);
    setPalette(palette);
    initMyUI();
    // Must follow initMyUI: a missing pack leads to showWatingView, which raises the back button.
    checkNeedPlay();
}

void BTMachineGameViewController::viewWillAppear()
{
    BTMachineBaseViewController::viewWillAppear();
    QZ_ScreenAwake::shared()->hold(this);
}

void BTMachineGameViewController::viewWillDisappear()
{
    // Pairs with the hold in viewWillAppear, with this screen as the key for both. The interval 0
    // that follows is written whether or not a game was running.
    QZ_ScreenAwake::shared()->release(this);
    sendIntervalToMachine(0);
    BTMachineBaseViewController::viewWillDisappear();
}

// ---- layout -------------------------------------------------------------------------------------

QRect BTMachineGameViewController::startButtonFrame(bool raised) const
{
    const QSize screen = QZ_KeyWindow::screenSize();
    const double w = screen.width();
    const double h = screen.height();
    const double m = BTUtilityClass::navBarMargin();
    // Three equal gaps stand around two role pictures of K(128). On a 375-point screen at scale 1
    // that is (375 - 256) / 3, about 39.7.
    const double gap = (w - 2 * K(128)) / 3;
    // The button spans both role pictures and the gap between them, about 295.7 points in that
    // example. Raised, it sits P(65) instead of P(15) above the bottom, so it moves up by 50
    // points at scale 1.
    return frame(gap, m + h - K(43) - P(raised ? 65 : 15), w - 2 * gap, K(43));
}

void BTMachineGameViewController::initMyUI()
{
    const QSize screen = QZ_KeyWindow::screenSize();
    const double w = screen.width();
    const double h = screen.height();
    const double m = BTUtilityClass::navBarMargin();

    const double pictureHeight = mLook.backgroundRatio * w;
    picture(mLook.background, frame(0, 0, w, pictureHeight), this);
    // A picture shorter than the screen leaves a strip to fill. With a ratio of 1.5 on a 375 by
    // 667 screen the picture is 562.5 high and the ground takes the remaining 104.5; a picture
    // that reaches the bottom needs none.
    if (pictureHeight < h) {
        auto *ground = new QWidget(this);
        ground->setObjectName(QStringLiteral("BTGameGround"));
        ground->setGeometry(frame(0, pictureHeight, w, h - pictureHeight));
        ground->setStyleSheet(QStringLiteral("background: %1;").arg(mLook.ground.name()));
    }

    mBackButton = new QPushButton(this);
    mBackButton->setObjectName(QStringLiteral("BTGameBack"));
    mBackButton->setGeometry(frame(K(10), m + 26, 32, 32));
    mBackButton->setFlat(true);
    mBackButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    mBackButton->setIcon(QIcon(BundleUtil::imageFromBundleImageNamed(QStringLiteral("back_black.png"))));
    mBackButton->setIconSize(QSize(32, 32));
    connect(mBackButton, &QPushButton::clicked, this, [this] { backDidClicked(); });

    auto *title = new QLabel(QZ_Localizable::text(mLook.title), this);
    title->setObjectName(QStringLiteral("BTGameTitle"));
    title->setGeometry(frame(0, m + 20, w, 44));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QZ_ViewStyle::boldSystemFont(19));
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
        .arg(QZ_AppColors::kStoryTitle.name()));
    // The title spans the full width and is created after the back button, so it lies over it.
    // Without this attribute it would take the button's taps.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The scene: made first, added once all exist (the mother over the child, the blinking
    // pictures over both).
    const Scene parts = scene(screen, m);
    mMotherView = new BTFrameAnimView(parts.mother.frame, parts.mother.pictures, 1.0, false);
    mMotherView->btSetTimeArr(parts.mother.times);
    // Only the mother reports the end of her animation. onBTFrameAnimFinish then calls
    // btStartAnim, which restarts the whole scene, so her run sets the length of each round and
    // keeps the views in step.
    mMotherView->setBtDelegate(this);
    mChildView = new BTFrameAnimView(parts.child.frame, parts.child.pictures, 1.0, false);
    mChildView->btSetTimeArr(parts.child.times);
    // The order of this list becomes the order of mBlinking and, further down, the stacking order.
    for (const SceneView *part : {&parts.phone, &parts.machine, &parts.word1, &parts.word2, &parts.winWord}) {
        auto *view = new BTAlphaAnimView(part->frame, part->alphas, 1.0, false);
        view->btSetTimeArr(part->times);
        view->setScaledContents(true);
        // A blinking view has one picture. value(0) tolerates an empty list, where at(0) would
        // not.
        view->setPixmap(BundleUtil::imageFromBundleImageNamed(part->pictures.value(0)));
        mBlinking << view;
    }

    // Caps of 19 points keep the rounded ends.
    mStartGameBtn = new BTStretchButton(QZ_Localizable::text("开始游戏"),
                                        BundleUtil::imageFromBundleImageNamed(QStringLiteral("btn_normal.png")),
                                        BundleUtil::imageFromBundleImageNamed(QStringLiteral("btn_pressed.png")),
                                        QMargins(19, 19, 19, 19), this);
    mStartGameBtn->setObjectName(QStringLiteral("BTGameStart"));
    mStartGameBtn->setGeometry(startButtonFrame(false));
    mStartGameBtn->setFont(QZ_ViewStyle::systemFont(qRound(K(16))));
    connect(mStartGameBtn, &QPushButton::clicked, this, &BTMachineGameViewController::onStartGameBtnClicked);

    // The roles are placed from the button's lowered position. With a 375 by 667 screen, no margin
    // and scale 1, the button's top is 609 and the pictures start at 609 - 20 - 85 = 504. The gap
    // is read back from the rounded frame, here 40, so the father stands at 80 + 128 = 208.
    const QRect start = startButtonFrame(false);
    const double gap = start.x();
    const double roleY = start.y() - P(20) - K(85);
    mLeftParentImageView = picture(QStringLiteral("hardware_iammather.png"), frame(gap, roleY, K(128), K(85)), this);
    mLeftParentImageView->setObjectName(QStringLiteral("BTGameMother"));
    // A QLabel has no clicked signal, so eventFilter turns presses and releases on the two
    // pictures into taps.
    mLeftParentImageView->installEventFilter(this);
    mRightParentImageView =
        picture(QStringLiteral("hardware_iamfather.png"), frame(2 * gap + K(128), roleY, K(128), K(85)), this);
    mRightParentImageView->setObjectName(QStringLiteral("BTGameFather"));
    mRightParentImageView->installEventFilter(this);
    mParentSelected = picture(QStringLiteral("hardware_parent_selected.png"), QRect(), this);
    mParentSelected->setObjectName(QStringLiteral("BTGameSelected"));
    mParentSelected->setAttribute(Qt::WA_TransparentForMouseEvents);
    mParentSelected->setProperty(QZ_LayoutIntent::kOverlayProperty, true);
    // Needs both pictures and the mark to exist. It also calls parentChosen, so the derived game
    // knows a role, the mother, before any tap.
    selectParent(0);

    QList<QLabel *> layers{mChildView, mMotherView};
    for (BTAlphaAnimView *view : mBlinking)
        layers << view;
    for (QLabel *view : layers) {
        // The views were made without a parent. Setting one puts each view on top of its earlier
        // siblings, so the list's order is the stacking order, and it also leaves the view hidden
        // until show is called.
        view->setParent(this);
        // The scene lies above the buttons and role pictures made earlier, and their taps must
        // pass through it.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The scene is drawn in layers over the background on purpose.
        view->setProperty(QZ_LayoutIntent::kOverlayProperty, true);
        view->show();
    }

    mBtCloudView = new BTCloudView(this);
    mBtCloudView->setObjectName(QStringLiteral("BTGameClouds"));
    mBtCloudView->setBtDelegate(this);
    mBtCloudView->hide();

    // Every view must be in place by now, since btStartAnim walks them all. The music may find no
    // file yet; downloadFinished then tries again.
    btStartAnim();
    playBackgroundMusic();
}

void BTMachineGameViewController::btStartAnim()
{
    mMotherView->btStartAnim();
    mChildView->btStartAnim();
    for (BTAlphaAnimView *view : mBlinking)
        view->btStartAnim();
}

// ---- roles --------------------------------------------------------------------------------------

bool BTMachineGameViewController::eventFilter(QObject *watched, QEvent *event)
{
    const bool role = watched == mLeftParentImageView || watched == mRightParentImageView;
    // The release decides, and only inside the picture, so sliding off before letting go cancels
    // the tap. The event is consumed even while the roles are locked, so it does not go on to the
    // screen.
    if (role && event->type() == QEvent::MouseButtonRelease) {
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
    // A label ignores a press by default and would let it travel on to the screen, so the press is
    // consumed too.
    if (role && event->type() == QEvent::MouseButtonPress)
        return true;
    return BTMachineBaseViewController::eventFilter(watched, event);
}

void BTMachineGameViewController::onLeftParentTap()
{
    selectParent(0);
}

void BTMachineGameViewController::onRightParentTap()
{
    selectParent(1);
}

void BTMachineGameViewController::selectParent(int role)
{
    // The game is told first, then the mark moves. Any role other than 1 puts the mark on the
    // mother.
    parentChosen(role);
    QLabel *chosen = role == 1 ? mRightParentImageView : mLeftParentImageView;
    const double mark = K(35);
    const QRect rect = chosen->geometry();
    // Four fifths of the mark lie inside the picture's lower right corner and one fifth sticks
    // out. For a 35-point mark on a picture at (40, 504) sized 128 by 85, it lands at (40 + 128 -
    // 28, 504 + 85 - 28) = (140, 561).
    mParentSelected->setGeometry(frame(rect.x() + rect.width() - 4.0 / 5 * mark, rect.y() + rect.height() - 4.0 / 5 * mark,
                                       mark, mark));
    mParentSelected->raise();
}

void BTMachineGameViewController::setRolesShown(bool shown)
{
    mLeftParentImageView->setVisible(shown);
    mRightParentImageView->setVisible(shown);
    mParentSelected->setVisible(shown);
}

void BTMachineGameViewController::hideRoleView()
{
    // A slide stopped halfway does not emit finished, so its handler cannot bring the role
    // pictures back during a game.
    if (mRoleMove)
        mRoleMove->stop();
    setRolesShown(false);
    // The button jumps without a slide, because onCloudClosed calls this while the closed clouds
    // cover the screen.
    mStartGameBtn->setGeometry(startButtonFrame(true));
}

void BTMachineGameViewController::showRoleView()
{
    if (mRoleMove)
        mRoleMove->stop();
    // No start value is set, so the slide begins wherever the button is now, even partway through
    // an earlier slide.
    auto *move = new QPropertyAnimation(mStartGameBtn, "geometry", this);
    move->setDuration(kRoleMoveMsecs);
    move->setEasingCurve(QEasingCurve::InQuad);
    move->setEndValue(startButtonFrame(false));
    // The pictures wait for the slide to end because the raised button overlaps them: on a
    // 667-point-high screen at scale 1 it covers 559 to 602, while they cover 504 to 589.
    connect(move, &QPropertyAnimation::finished, this, [this] { setRolesShown(true); });
    // The animation deletes itself when it stops. The QPointer then turns null, which is why
    // mRoleMove is tested before each use.
    mRoleMove = move;
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- start --------------------------------------------------------------------------------------

bool BTMachineGameViewController::tipsMissing() const
{
    BTMachineDownloadManager *downloads = BTMachineDownloadManager::shared();
    return mLook.pack == TipPack::Freeze ? downloads->needDownLoadMuTouRen() : downloads->needDownLoadLuoBoDun();
}

void BTMachineGameViewController::startTipsDownload()
{
    BTMachineDownloadManager *downloads = BTMachineDownloadManager::shared();
    if (mLook.pack == TipPack::Freeze) {
        // The listener is set before the download starts, so an immediate answer is not lost. The
        // cast relies on the constructor's choice of class for this pack.
        downloads->setMuTouRenDelegate(static_cast<MuTouRenDownloadDelegate *>(mDownloadListener));
        downloads->startDownMuTouTip();
    } else {
        downloads->setLuoBoDunDelegate(static_cast<LuoBoDunDownloadDelegate *>(mDownloadListener));
        downloads->startDownRadishTip();
    }
}

// True tells the caller to stop, whether the download is under way or has already failed. A
// finished download does not resume the start; the user taps the button again.
bool BTMachineGameViewController::checkNeedPlay()
{
    if (!tipsMissing())
        return false;
    startTipsDownload();
    // Lets the destructor cancel the pack if the screen goes first. Both downloadFinished and
    // downloadFailed clear it.
    mAskedDownload = true;
    // Without the device-name list there is no pack address, and nothing would ever answer.
    const int pack = mLook.pack == TipPack::Freeze ? BTMachineDownData::FreezePack : BTMachineDownData::RadishPack;
    if (!BTMachineDownloadManager::shared()->isInDownloadQueue(pack)) {
        downloadFailed();
        return true;
    }
    showWatingView();
    return true;
}

void BTMachineGameViewController::onStartGameBtnClicked()
{
    if (checkNeedPlay())
        return;
    BTLECentralManager *link = BTLECentralManager::shared();
    if (link->isConnectBTCanPlay()) {
        // The role is fixed from this tap on, and returnToIdle unlocks it again.
        mRolesInteractive = false;
        if (isGameRunning()) {
            showStopAlert();
            return;
        }
        // A second tap while the clouds are moving is dropped, or the transition would begin anew.
        if (mStarting)
            return;
        // The reminder not to lock the phone is shown once in the life of this screen, not once
        // per game.
        if (!mIsStartedOnce) {
            mIsStartedOnce = true;
            QZ_Notifier::instance().showToast(QStringLiteral("\n") + QZ_Localizable::text("游戏过程中请不要锁屏哦~")
                                              + QStringLiteral("\n"));
        }
        startClouds();
        return;
    }
    // The tap is remembered while the link comes up, and updateBTState starts the game once the
    // toy can play. A connection already being made is only shown to the user, not begun again.
    mConToPlay = true;
    if (link->isBTConnecting())
        link->showWaitingWithFlg(true);
    else
        link->startConnectBT();
}

void BTMachineGameViewController::updateBTState()
{
    if (mConToPlay && BTLECentralManager::shared()->isConnectBTCanPlay()) {
        // Cleared before starting, so later link changes do not start another game from the same
        // tap. The next test drops the request if a game or a start is already under way.
        mConToPlay = false;
        if (!isGameRunning() && !mStarting)
            startClouds();
    }
}

void BTMachineGameViewController::startClouds()
{
    // Set before the clouds move, because onCloudClosed treats a closing without it as a start
    // called off. The raise brings the clouds above everything else on the screen.
    mStarting = true;
    mBtCloudView->show();
    mBtCloudView->raise();
    mBtCloudView->cloudClose();
}

void BTMachineGameViewController::onCloudClosed()
{
    // The start was called off while the clouds were closing: they go away, and neither the layout
    // nor the timer is touched.
    if (!mStarting) {
        mBtCloudView->hide();
        return;
    }
    // The layout changes while the clouds hide it, and they stay closed for kOpenCloudMsecs, half
    // a second, before doOpenCloud parts them.
    hideRoleView();
    mOpenCloud.start(kOpenCloudMsecs);
}

void BTMachineGameViewController::doOpenCloud()
{
    if (mStarting)
        mBtCloudView->cloudOpen();
}

void BTMachineGameViewController::onCloudOpened()
{
    // The clouds are hidden even when the start was called off, so they do not stay over the idle
    // screen.
    mBtCloudView->hide();
    if (!mStarting)
        return;
    // Cleared before the game begins; from here on a tap on the button is judged by isGameRunning
    // alone.
    mStarting = false;
    startPlay();
}

void BTMachineGameViewController::setStartTitle(const QString &sourceText)
{
    mStartGameBtn->setText(QZ_Localizable::text(sourceText));
}

// The value is narrowed to 32 bits on its way to the toy, so it must fit a qint32.
void BTMachineGameViewController::sendIntervalToMachine(qint64 value)
{
    // A write the toy does not take changes nothing here.
    BTLECentralManager::shared()->sendProtocol(BaseProtocol(2, qint32(value)));
}

// ---- tips and music -----------------------------------------------------------------------------

void BTMachineGameViewController::playTipByIndex(qint64 tip)
{
    // The previous tip is silenced first, even if the new one turns out to have no file. Tip 7,
    // for example, is read from 7.mp3 in the tip folder.
    mAudioPalyer.reset();
    const QString path = QDir(tipFolder()).filePath(QStringLiteral("%1.mp3").arg(tip));
    if (!QFileInfo(path).isFile())
        return; // nothing plays, so the game rests here until it is stopped
    mAudioPalyer = QZ_AudioFilePlayer::create();
    const QPointer<BTMachineGameViewController> screen(this);
    QZ_AudioFilePlayer *player = mAudioPalyer.get();
    // The callback may arrive after the screen has gone or another tip has begun. The QPointer
    // covers the first case and the comparison with the current player the second; the captured
    // player is compared, never dereferenced.
    mAudioPalyer->play(path, false, [screen, player, tip](bool successfully) {
        if (screen && screen->mAudioPalyer.get() == player)
            screen->tipEnded(tip, successfully);
    });
}

void BTMachineGameViewController::stopTipPlayer()
{
    // Emptying the pointer is what keeps the end untold: the callback no longer finds its own
    // player there.
    mAudioPalyer.reset();
}

void BTMachineGameViewController::playBackgroundMusic()
{
    // Each call starts the music from the beginning. Without a file there is silence, and
    // downloadFinished calls this again once the pack is there.
    mBkgAudioPalyer.reset();
    const QString path = QDir(tipFolder()).filePath(kBackgroundMusic);
    if (!QFileInfo(path).isFile())
        return;
    mBkgAudioPalyer = QZ_AudioFilePlayer::create();
    if (mLook.loopBackground) {
        mBkgAudioPalyer->play(path, true, {});
        return;
    }
    const QPointer<BTMachineGameViewController> screen(this);
    QZ_AudioFilePlayer *player = mBkgAudioPalyer.get();
    // Without looping, the music repeats by calling this method again at each end. That also picks
    // up a changed file, since the path is looked up anew.
    mBkgAudioPalyer->play(path, false, [screen, player](bool successfully) {
        // A file that cannot be played is not tried again and again.
        if (successfully && screen && screen->mBkgAudioPalyer.get() == player)
            screen->playBackgroundMusic();
    });
}

void BTMachineGameViewController::stopBackgroundMusic()
{
    // This also ends the repeating of music that is not looped, as the pending callback no longer
    // matches the current player.
    mBkgAudioPalyer.reset();
}

// ---- the phone's motion -------------------------------------------------------------------------

void BTMachineGameViewController::startMotion(int intervalMsecs, QZ_MotionSource::Update update)
{
    // On a device without motion data this returns silently and update is never called, so a game
    // cannot count on receiving readings. Later errors are only logged.
    if (!mMotionManager || !mMotionManager->isDeviceMotionAvailable())
        return;
    mMotionManager->startDeviceMotionUpdates(intervalMsecs, std::move(update), [](const QString &error) {
        MLog::myLog(QStringLiteral("CMDeviceMotion error:%1").arg(error));
    });
}

void BTMachineGameViewController::stopMotion()
{
    // May be called when no motion is running, as the destructor and returnToIdle do.
    if (mMotionManager && mMotionManager->isDeviceMotionActive())
        mMotionManager->stopDeviceMotionUpdates();
}

// ---- ends ---------------------------------------------------------------------------------------

void BTMachineGameViewController::returnToIdle(bool animated)
{
    // Undoes what a start changed: the role lock, the pending flags, the motion and the toy's
    // interval. The tip player is left alone, so a game that wants silence calls stopTipPlayer
    // itself.
    mRolesInteractive = true;
    mStartGameBtn->setEnabled(true);
    setStartTitle(QStringLiteral("游戏开始"));
    // A start still in the clouds is called off too.
    cancelPendingStart();
    stopMotion();
    sendIntervalToMachine(0);
    // The animated way leaves the button to showRoleView, which shows the roles when the slide
    // ends.
    if (animated) {
        showRoleView();
        return;
    }
    // A slide still running would go on moving the button after it has been put in place below.
    if (mRoleMove)
        mRoleMove->stop();
    mBtCloudView->stopAudio();
    mBtCloudView->hide();
    mStartGameBtn->setGeometry(startButtonFrame(false));
    setRolesShown(true);
}

void BTMachineGameViewController::cancelPendingStart()
{
    // Each line closes one way into a game: the cloud callbacks, the link becoming ready, and the
    // wait between closing and opening. The clouds themselves are not stopped; their next callback
    // hides them.
    mStarting = false;
    mConToPlay = false;
    mOpenCloud.stop();
}

// No delegate is set and the pointer is not kept, so the dialog closes through its own taps and
// reports nothing back to the game.
void BTMachineGameViewController::showGameOverDialog()
{
    (new BTMachineGameOverView)->btShow();
}

// ---- download -----------------------------------------------------------------------------------

void BTMachineGameViewController::showWatingView()
{
    showHudInViewHint(this, QString());
    // The user may leave while the pack comes, however slow its host.
    mBackButton->raise();
}

void BTMachineGameViewController::removeWatingView()
{
    hideHud();
}

void BTMachineGameViewController::downloadFinished()
{
    // Nothing is left to cancel, so the destructor must no longer ask for it. The music is started
    // here because it found no file when the screen was built.
    mAskedDownload = false;
    removeWatingView();
    playBackgroundMusic();
}

void BTMachineGameViewController::downloadFailed()
{
    // Also called directly by checkNeedPlay when the pack never entered the queue. The tips are
    // still missing afterwards, so the next tap on the start button asks for them again.
    mAskedDownload = false;
    QZ_Notifier::instance().showToast(QZ_Localizable::text("下载失败"));
    removeWatingView();
}
