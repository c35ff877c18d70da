/*
 * Connects the freeze game's rules in mJudge to tips, clocks, the toy and the phone. startPlay()
 * plays the opening tip, and tipEnded() follows the judge's steps until the call is over, then
 * starts both clocks and the motion updates. From there a toy report, a phone sample or the time
 * limit can bring an outcome, and the handler that receives it plays the result tip and returns
 * the screen to idle. A stop from outside goes through stopPlay(), which yields no winner.
 */
#include "BTMachineMuTouRenViewController.h"

#include "AccelerationProtocol.h"
#include "QZ_Localizable.h"

namespace {
BTMachineGameViewController::Look freezeLook()
{
    BTMachineGameViewController::Look look;
    look.pack = BTMachineGameViewController::TipPack::Freeze;
    look.tipFolder = BTMachineMuTouRenViewController::kTipFolder;
    look.loopBackground = false;
    look.viewColour = QColor(207, 250, 241);
    look.title = QStringLiteral("123木头人");
    look.background = QStringLiteral("hardware_mutouren_bg.jpg");
    look.backgroundRatio = 0.9828125;
    look.ground = QColor(139, 198, 58);
    return look;
}
} // namespace

BTMachineMuTouRenViewController::BTMachineMuTouRenViewController(BTMuTouRenJudge::Random random, QWidget *parent)
    : BTMachineGameViewController(freezeLook(), parent), mJudge(std::move(random))
{
    setObjectName(QStringLiteral("BTMachineMuTouRenViewController"));
    setStrBabyContent(QZ_Localizable::text("棒棒的"));
    // Single shot, because each clock stands for one event in a game; a repeating one would fire
    // again after its work was done.
    for (QZ_Timer *clock : {&mStartFreezing, &mPlayTimeOutEnd, &mPlayNextGame})
        clock->setSingleShot(true);
    connect(&mStartFreezing, &QZ_Timer::timeout, this, &BTMachineMuTouRenViewController::startFreezing);
    connect(&mPlayTimeOutEnd, &QZ_Timer::timeout, this, &BTMachineMuTouRenViewController::playTimeOutEnd);
    connect(&mPlayNextGame, &QZ_Timer::timeout, this, &BTMachineMuTouRenViewController::playNextGame);
}

BTMachineMuTouRenViewController::~BTMachineMuTouRenViewController()
{
    cancelClocks();
    mPlayNextGame.stop();
    // The updates call into this screen, which goes before its base.
    stopMotion();
}

BTMachineGameViewController::Scene BTMachineMuTouRenViewController::scene(const QSize &, double m) const
{
    Scene parts;
    // 1.0 s, ten of 0.5 s and 1.0 s: with the pause after the last step the scene runs 8.0 s.
    QList<double> figureTimes{1.0};
    // Ten half-second steps plus the two of one second match the twelve pictures of each figure
    // below.
    for (int i = 0; i < 10; ++i)
        figureTimes << 0.5;
    figureTimes << 1.0;
    const QString mother = QStringLiteral("hardware_mutouren_mother_anim_%1.png");
    const QRect motherFrame = frame(0, m + P(1) + 64, L(198), L(284));
    parts.mother = {motherFrame,
                    {mother.arg(QStringLiteral("1_3")), mother.arg(QStringLiteral("2_4")), mother.arg(QStringLiteral("1_3")),
                     mother.arg(QStringLiteral("2_4")), mother.arg(5), mother.arg(6), mother.arg(QStringLiteral("7_8")),
                     mother.arg(QStringLiteral("7_8")), mother.arg(9), mother.arg(10), mother.arg(11), mother.arg(12)},
                    {},
                    figureTimes};
    const QString child = QStringLiteral("hardware_mutouren_child_anim_%1.png");
    const QString still = child.arg(QStringLiteral("7_8_10_11"));
    const double motherRight = motherFrame.x() + motherFrame.width();
    // The child overlaps the mother's frame by L(11) and shares her bottom line.
    const QRect childFrame = frame(motherRight - L(11), motherFrame.y() + motherFrame.height() - L(166), L(103), L(166));
    parts.child = {childFrame,
                   {child.arg(QStringLiteral("1_3")), child.arg(QStringLiteral("2_4")), child.arg(QStringLiteral("1_3")),
                    child.arg(QStringLiteral("2_4")), child.arg(5), child.arg(6), still, still, child.arg(9), still, still,
                    child.arg(12)},
                   {},
                   figureTimes};
    parts.phone = {frame(motherRight - L(62) / 2, motherFrame.y(), L(62), L(65)),
                   {QStringLiteral("hardware_radish_phone.png")}, {1, 0}, {1.0, 6.0}};
    parts.machine = {frame(childFrame.x() - L(46) / 3, childFrame.y() - L(48) / 2, L(46), L(48)),
                     {QStringLiteral("hardware_radish_vedeveve.png")}, {1, 0}, {1.0, 6.0}};
    // Is 1 from 3.5 to 5.0 s, while the mother goes through pictures 7_8, 7_8 and 9.
    parts.word1 = {frame(childFrame.x() + L(91) / 5, childFrame.y() - L(33), L(91), L(33)),
                   {QStringLiteral("hardware_mutouren_word1_anim_7_8_9.png")}, {0, 1, 0}, {3.5, 1.5, 2.0}};
    // Takes over at 5.0 s as word1 has gone back to 0, and lasts until 6.0 s, through the mother's
    // pictures 10 and 11.
    parts.word2 = {frame(motherRight - L(146) / 4, motherFrame.y() + L(33) / 2, L(146), L(33)),
                   {QStringLiteral("hardware_mutouren_word2_anim_10_11.png")}, {0, 1, 0}, {5.0, 1.0, 1.0}};
    parts.winWord = {frame(childFrame.x(), childFrame.y() - L(42), L(55), L(42)), {QStringLiteral("hardware_win.png")},
                     {0, 1}, {6.0, 1.0}};
    return parts;
}

// ---- the game -----------------------------------------------------------------------------------

void BTMachineMuTouRenViewController::startPlay()
{
    // The judge starts first because it chooses the opening tip, and that choice depends on
    // whether a game was played before on this screen.
    const qint64 opening = mJudge.start();
    sendIntervalToMachine(kGameInterval);
    // The chosen parent selects the result tip's column in the judge, so the roles are locked
    // while a game runs.
    setRolesInteractive(false);
    setStartTitle(QStringLiteral("停止游戏"));
    mPlayNextGame.stop();
    playRadioByIndex(opening);
}

void BTMachineMuTouRenViewController::playRadioByIndex(qint64 tip)
{
    // The judge is told before playback begins, so its current tip agrees with what is being
    // played.
    mJudge.setCurrentTipID(tip);
    playTipByIndex(tip);
}

void BTMachineMuTouRenViewController::tipEnded(qint64 tip, bool successfully)
{
    // A tip that cannot be decoded leads nowhere: the game waits there until it is stopped.
    if (!successfully)
        return;
    const BTMuTouRenJudge::Step step = mJudge.tipEnded(tip);
    if (step.nextTip)
        playRadioByIndex(step.nextTip);
    // Result tips end here as well: by then the judge is no longer started and returns an empty
    // step.
    if (!step.callEnded)
        return;
    // The limit counts from the end of the call, not from the freeze: of its 60 s the first is the
    // delay, which leaves 59 s in which a move loses.
    mPlayTimeOutEnd.start(BTMuTouRenJudge::kTimeLimitMsecs);
    mStartFreezing.start(BTMuTouRenJudge::kFreezeDelayMsecs);
    // Samples may arrive during that first second too; the judge ignores them until
    // startFreezing() has run.
    startMotion(kMotionIntervalMsecs, [this](const QZ_MotionSample &sample) { phoneMoved(sample); });
    // The one link check of a game: a toy gone now stops it.
    checkConnectBT();
}

void BTMachineMuTouRenViewController::startFreezing()
{
    mJudge.startFreezing();
}

void BTMachineMuTouRenViewController::onReceiveMsg(const BaseProtocol &message)
{
    const auto *acceleration = dynamic_cast<const AccelerationProtocol *>(&message);
    if (!acceleration)
        return;
    // Reports go to the judge outside a freeze as well, since it needs the previous sample to
    // compare the next one with.
    const BTMuTouRenJudge::Outcome outcome = mJudge.toyReport(acceleration->x, acceleration->y, acceleration->z);
    if (!outcome)
        return;
    // The result tip starts before the screen goes idle; playWinEnd() leaves the tip player alone,
    // so the tip is heard under the dialog.
    playRadioByIndex(outcome.tip);
    playWinEnd();
}

void BTMachineMuTouRenViewController::phoneMoved(const QZ_MotionSample &sample)
{
    const BTMuTouRenJudge::Outcome outcome = mJudge.phoneUpdate(sample);
    if (!outcome)
        return;
    playRadioByIndex(outcome.tip);
    playWinEnd();
}

// ---- ends ---------------------------------------------------------------------------------------

void BTMachineMuTouRenViewController::cancelClocks()
{
    // Covers the two clocks of the current freeze. mPlayNextGame is stopped separately, by
    // startPlay(), the destructor and backDidClicked().
    mStartFreezing.stop();
    mPlayTimeOutEnd.stop();
}

void BTMachineMuTouRenViewController::playWinEnd()
{
    // With a winner found, a time limit left running would still fire later on.
    cancelClocks();
    returnToIdle(true);
    showGameOverDialog();
}

void BTMachineMuTouRenViewController::playTimeOutEnd()
{
    // The judge has the last word: if the game is no longer started, the outcome is empty and
    // nothing is shown.
    const BTMuTouRenJudge::Outcome outcome = mJudge.timeOut();
    if (!outcome)
        return;
    cancelClocks();
    returnToIdle(true);
    playRadioByIndex(outcome.tip);
    showGameOverDialog();
}

void BTMachineMuTouRenViewController::stopPlay(bool animated)
{
    cancelClocks();
    stopTipPlayer();
    // Unlike an end with a result, this also makes the judge forget the toy's last sample, so the
    // next game does not compare against an old position.
    mJudge.stop();
    returnToIdle(animated);
}

void BTMachineMuTouRenViewController::stopPlay()
{
    stopPlay(true);
}

void BTMachineMuTouRenViewController::stopPlayGameNoAnim()
{
    stopPlay(false);
}

QString BTMachineMuTouRenViewController::strGetContent() const
{
    // 0 to 4 wins give the first text, 5 to 7 the second, 8 and up the third.
    const qint64 wins = mJudge.childWinCount();
    if (wins <= 4)
        return QZ_Localizable::text("棒棒的");
    if (wins <= 7)
        return QZ_Localizable::text("帅帅的");
    return QZ_Localizable::text("酷酷的");
}

void BTMachineMuTouRenViewController::backDidClicked()
{
    // With fewer than three wins on both sides the baby content stays as it was. This branch does
    // not pass through stopPlay(), so it calls off the clocks, the pending start and the motion
    // itself and sends the interval 0.
    if (mJudge.childWinCount() <= 2 && mJudge.parentWinCount() < 3) {
        cancelClocks();
        cancelPendingStart();
        mPlayNextGame.stop();
        stopMotion();
        sendIntervalToMachine(0);
        BTMachineBaseViewController::backDidClicked();
        return;
    }
    stopPlay();
    // The content is set before the base handles the back press, so it is in place when the screen
    // is left.
    setStrBabyContent(strGetContent());
    BTMachineBaseViewController::backDidClicked();
    mPlayNextGame.stop();
}
