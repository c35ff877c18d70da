/*
 * Runs the radish game's turns between the toy and the phone. startPlay() opens the turns and
 * plays their first tip; from then on tipEnded() drives the game, handing the finished tip to
 * mTurns and acting on the step that comes back. Meanwhile toy reports reach mTurns through
 * onReceiveMsg() and phone samples through the motion callback. mTurns keeps the state of play,
 * while the screen looks after tips, motion and the idle view. endGame() is shared by the finish,
 * a requested stop and a back press after enough wins.
 */
#include "BTMachineLuoboDunViewController.h"

#include "AccelerationProtocol.h"
#include "BTStoryGameLog.h"
#include "QZ_Clock.h"
#include "QZ_Localizable.h"

#include <QDebug>
#include <QPushButton>

namespace {
BTMachineGameViewController::Look radishLook()
{
    BTMachineGameViewController::Look look;
    look.pack = BTMachineGameViewController::TipPack::Radish;
    look.tipFolder = BTMachineLuoboDunViewController::kTipFolder;
    look.loopBackground = true;
    look.viewColour = QColor(210, 243, 252);
    look.title = QStringLiteral("宝贝萝卜蹲");
    look.background = QStringLiteral("hardware_radish_bg.jpg");
    look.backgroundRatio = 0.74375;
    look.ground = QColor(131, 194, 45);
    return look;
}
} // namespace

BTMachineLuoboDunViewController::BTMachineLuoboDunViewController(BTLuoboDunTurns::Random random, QWidget *parent)
    : BTMachineGameViewController(radishLook(), parent), mTurns(std::move(random))
{
    setObjectName(QStringLiteral("BTMachineLuoboDunViewController"));
}

double BTMachineLuoboDunViewController::nowSecs()
{
    // Dividing as double keeps the fraction of a second: 1500 ms gives 1.5, where integer division
    // would give 1.
    return double(QZ_Clock::currentMSecsSinceEpoch()) / 1000.0;
}

BTMachineGameViewController::Scene BTMachineLuoboDunViewController::scene(const QSize &, double m) const
{
    Scene parts;
    // Nine times for the nine pictures of each figure, 5.5 s in all. The times of every other part
    // also add up to 5.5 s, which keeps the parts in step, so a change here has to be carried into
    // the lists below.
    const QList<double> figureTimes{1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1.0};
    const QString mother = QStringLiteral("hardware_radish_mother_anim_%1.png");
    const QRect motherFrame = frame(L(32), m + P(1) + 64, L(153), L(271));
    parts.mother = {motherFrame,
                    {mother.arg(1), mother.arg(QStringLiteral("2_4_6")), mother.arg(QStringLiteral("3_5")),
                     mother.arg(QStringLiteral("2_4_6")), mother.arg(QStringLiteral("3_5")), mother.arg(QStringLiteral("2_4_6")),
                     mother.arg(7), mother.arg(8), mother.arg(9)},
                    {},
                    figureTimes};
    const QString child = QStringLiteral("hardware_radish_child_anim_%1.png");
    // The child starts at the mother's right edge, and its top is her bottom less its own height,
    // so both stand on one line.
    const QRect childFrame = frame(motherFrame.x() + motherFrame.width(), motherFrame.y() + motherFrame.height() - L(145),
                                   L(104), L(145));
    parts.child = {childFrame,
                   {child.arg(1), child.arg(QStringLiteral("2_3_5")), child.arg(QStringLiteral("2_3_5")),
                    child.arg(QStringLiteral("4_6")), child.arg(QStringLiteral("2_3_5")), child.arg(QStringLiteral("4_6")),
                    child.arg(7), child.arg(8), child.arg(9)},
                   {},
                   figureTimes};
    // x plus width gives the edge itself; QRect::right() would be one pixel short of it.
    const double motherRight = motherFrame.x() + motherFrame.width();
    parts.phone = {frame(motherRight - L(62) / 2, motherFrame.y(), L(62), L(65)),
                   {QStringLiteral("hardware_radish_phone.png")}, {1, 0}, {1.0, 4.5}};
    parts.machine = {frame(childFrame.x() - L(46) / 3, childFrame.y() - L(48) / 2, L(46), L(48)),
                     {QStringLiteral("hardware_radish_vedeveve.png")}, {1, 0}, {1.0, 4.5}};
    // The two ones cover 2.0 to 2.5 s and 3.0 to 3.5 s, exactly when the child's picture is 4_6.
    parts.word1 = {frame(childFrame.x() + L(60) / 5, childFrame.y() - L(17), L(60), L(17)),
                   {QStringLiteral("hardware_radish_child_word_anim_4_6.png")}, {0, 1, 0, 1, 0}, {2.0, 0.5, 0.5, 0.5, 2.0}};
    // The ones begin at 1.5, 2.5 and 3.5 s and last half a second, in step with the mother's
    // pictures 3_5, 3_5 and 7.
    parts.word2 = {frame(motherRight - L(64) / 3, motherFrame.y() + 4.5 * L(16), L(64), L(16)),
                   {QStringLiteral("hardware_radish_mother_word_anim_3_5_7.png")},
                   {0, 1, 0, 1, 0, 1, 0},
                   {1.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1.5}};
    // Changes to 1 at 4.5 s, the moment both figures reach picture 9.
    parts.winWord = {frame(childFrame.x(), childFrame.y() - L(42), L(55), L(42)), {QStringLiteral("hardware_win.png")},
                     {0, 1}, {4.5, 1.0}};
    return parts;
}

// ---- the game -----------------------------------------------------------------------------------

void BTMachineLuoboDunViewController::startPlay()
{
    setStartTitle(QStringLiteral("停止游戏"));
    playRadishTipByIndex(mTurns.start(nowSecs()));
    sendIntervalToMachine(kGameInterval);
    startMotion(kMotionIntervalMsecs, [this](const QZ_MotionSample &sample) { mTurns.parentUpdate(sample); });
}

void BTMachineLuoboDunViewController::playRadishTipByIndex(qint64 tip)
{
    mTurns.setCurrentTipID(tip);
    playTipByIndex(tip);
}

void BTMachineLuoboDunViewController::tipEnded(qint64 tip, bool)
{
    // The success flag is ignored, so a tip that failed to play moves the turns on just like one
    // that was heard.
    const BTLuoboDunTurns::Step step = mTurns.tipEnded(tip, nowSecs());
    // The game is closed before the result tip starts: endGame() ends the turns first, and the
    // result tip then becomes their current one. A tip of 0 in the step means there is none to
    // play.
    if (step.gameOver)
        gameEnd();
    if (step.resultTip)
        playRadishTipByIndex(step.resultTip);
    if (step.nextTip)
        playRadishTipByIndex(step.nextTip);
    if (step.checkLink)
        checkConnectBT();
}

void BTMachineLuoboDunViewController::onReceiveMsg(const BaseProtocol &message)
{
    const auto *acceleration = dynamic_cast<const AccelerationProtocol *>(&message);
    if (!acceleration)
        return;
    qCDebug(lcStoryGame).noquote() << QStringLiteral("故事机:%1").arg(acceleration->y);
    // Just the y axis counts here, stamped with the time the report is handled rather than a time
    // from the toy.
    mTurns.childReport(acceleration->y, nowSecs());
}

// ---- ends ---------------------------------------------------------------------------------------

void BTMachineLuoboDunViewController::endGame(bool silenceTip, bool dialog, bool animated)
{
    // The turns end before the base goes idle, so isGameRunning() is answered from the ended turns
    // during the steps that follow.
    mTurns.end();
    if (silenceTip)
        stopTipPlayer();
    returnToIdle(animated);
    if (dialog)
        showGameOverDialog();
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

QString BTMachineLuoboDunViewController::strGetContent() const
{
    // Up to 4 wins give the first title, 5 to 7 the second and 8 or more the third.
    const qint64 wins = mTurns.childWinCount();
    if (wins <= 4)
        return QZ_Localizable::text("我是萝卜蹲高手");
    if (wins <= 7)
        return QZ_Localizable::text("我是萝卜蹲大侠");
    return QZ_Localizable::text("我是萝卜蹲超人");
}

void BTMachineLuoboDunViewController::backDidClicked()
{
    // Both tests mean three wins or more. The title still depends on the child's wins alone, so 0
    // child wins and 3 parent wins yield the lowest one.
    if (mTurns.childWinCount() > 2 || mTurns.parentWinCount() >= 3) {
        gameEndFromBack();
        setStrBabyContent(strGetContent());
        BTBaseViewController::backDidClicked();
        return;
    }
    stopMotion();
    BTMachineBaseViewController::backDidClicked();
}
