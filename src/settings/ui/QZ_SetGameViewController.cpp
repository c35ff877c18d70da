/*
 * Lets a guardian pick one of three watch games and the wearing hand, then sends the start or stop
 * request. One game index links the segment bar, the pager page, the kGameKinds entry and the
 * request. A change made on the bar or by paging ends in initStartEndBtn, which reads the stored
 * status record again and sets the button's title, its tag and the hand. A click reads that tag
 * back to choose between stopping and starting. The watch's reply takes down the busy display and
 * refreshes the button the same way.
 */
#include "QZ_SetGameViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_Clock.h"
#include "QZ_GameButtonState.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PagedScrollArea.h"
#include "QZ_SegmentedControl.h"
#include "QZ_SilentTimeJudge.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketSetTracker.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// title and fourthLine are keys put through QZ_Localizable before they are shown, while picture is
// an image name used as it stands.
struct Game {
    const char *title;
    const char *fourthLine;
    const char *picture;
};
// The position in this table is the game number that goes into the request, so reordering entries
// changes which game the watch is asked for. initGamePage indexes it without a check, so it needs
// an entry for each number below kGames.
const Game kGameKinds[] = {
    {"打枪", "4,向前甩动为打枪,手向前抛为掷手榴弹.", "qzgame_gun.png"},
    {"敲鼓", "4,手心向下,拍左边,拍右边,拍中间分别是三种鼓声,开始敲鼓游戏吧.", "qzgame_drum.png"},
    {"魔法棒", "4,向前甩动,手向上举摇动顺时针旋转和逆时针旋转分别表示三种魔法变法.", "qzgame_magic.png"},
};
const char *const kCommonLines[] = {
    "1,手表要正确佩戴,默认为右手",
    "2,点击“开始游戏”即可开始游戏,单次游戏持续15分钟",
    "3,教一教孩子如下游戏动作(注意:静音/静默时段开启时不能玩游戏.正在玩游戏时,若开启静音/静默时段则游戏将无声音)",
};
} // namespace

QZ_SetGameViewController::QZ_SetGameViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

QZ_SetGameViewController::~QZ_SetGameViewController()
{
    // The busy display belongs to the shared notifier, not to this widget, so it would not go away
    // merely because the screen is destroyed.
    hideNetHud();
}

QString QZ_SetGameViewController::selectedImei() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
}

void QZ_SetGameViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    hearWatchReplies();
    setTitle(QZ_Localizable::text("玩游戏"));
    createNaviBackBtn();
    initViewElement();
}

void QZ_SetGameViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    modifyViewFrame();
    QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true);
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("G"));
}

void QZ_SetGameViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("G"));
}

void QZ_SetGameViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    modifyViewFrame();
}

// ---- building --------------------------------------------------------------------------------

void QZ_SetGameViewController::initViewElement()
{
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the white set below would not show.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_SetGameViewController { background: white; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);
    // The three empty titles only fix the number of segments; the loop below fills them in from
    // kGameKinds.
    mGameTypeSeg_ = new QZ_SegmentedControl({{}, {}, {}}, this);
    for (int i = 0; i < mGameTypeSeg_->numberOfSegments(); ++i)
        mGameTypeSeg_->setTitleForSegmentAtIndex(QZ_Localizable::text(kGameKinds[i].title), i);
    connect(mGameTypeSeg_, &QZ_SegmentedControl::valueChanged, this, [this] { segValueChanged(mGameTypeSeg_); });
    mHandTypeSeg_ = new QZ_SegmentedControl({QZ_Localizable::text("左手"), QZ_Localizable::text("右手")}, this);
    connect(mHandTypeSeg_, &QZ_SegmentedControl::valueChanged, this, [this] { segValueChanged(mHandTypeSeg_); });

    mBackScrollview_ = new QZ_PagedScrollArea(this);
    for (int game = 0; game < kGames; ++game)
        mBackScrollview_->addPage(initGamePage(game));
    connect(mBackScrollview_, &QZ_PagedScrollArea::pageSettled, this, &QZ_SetGameViewController::scrollViewDidEndDecelerating);

    mSetGameBtn_ = new QPushButton(this);
    mSetGameBtn_->setObjectName(QStringLiteral("setGameButton"));
    mSetGameBtn_->setMinimumHeight(44);
    mSetGameBtn_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; font-size: 17px; }")
                                    .arg(QZ_ViewStyle::accentColor().name()));
    connect(mSetGameBtn_, &QPushButton::clicked, this, &QZ_SetGameViewController::setGameStartAction);

    column->addWidget(mGameTypeSeg_);
    column->addWidget(mBackScrollview_, 1);
    column->addWidget(mHandTypeSeg_);
    column->addWidget(mSetGameBtn_);
    // Has to come last, because it writes to both the button and the hand control created above.
    // It starts with game 0, shooting.
    initStartEndBtn(0);
}

QWidget *QZ_SetGameViewController::initGamePage(int game)
{
    auto *page = new QScrollArea;
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(true);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *boxes = new QVBoxLayout(content);
    boxes->setContentsMargins(0, 0, 0, 0);
    QStringList lines;
    for (const char *line : kCommonLines)
        lines << QZ_Localizable::text(line);
    lines << QZ_Localizable::text(kGameKinds[game].fourthLine);
    for (int i = 0; i < lines.size(); ++i) {
        auto *box = new QWidget(content);
        box->setObjectName(QStringLiteral("gameBox"));
        box->setAttribute(Qt::WA_StyledBackground);
        // The #gameBox selector keeps the border on the box itself; a rule without it would also
        // frame the labels inside.
        box->setStyleSheet(QStringLiteral("#gameBox { border: 1px solid #d8d8d8; border-radius: 4px; background: white; }"));
        auto *inside = new QVBoxLayout(box);
        auto *text = new QLabel(lines.at(i), box);
        text->setWordWrap(true);
        text->setFont(QZ_ViewStyle::systemFont(14));
        text->setStyleSheet(QStringLiteral("color: #777777;"));
        inside->addWidget(text);
        // The three common lines take indexes 0 to 2, so index 3 is the game's own line and gets
        // the picture. Adding a common line means moving this number too.
        if (i == 3) {
            auto *picture = new QLabel(box);
            picture->setPixmap(QZ_ViewStyle::image(QLatin1String(kGameKinds[game].picture)));
            picture->setAlignment(Qt::AlignCenter);
            inside->addWidget(picture);
        }
        boxes->addWidget(box);
    }
    boxes->addStretch(1);
    page->setWidget(content);
    return page;
}

void QZ_SetGameViewController::modifyViewFrame()
{
    // The pager keeps its pages side by side, one area wide each; it shows the selected game's.
    if (mBackScrollview_)
        mBackScrollview_->scrollToPage(mGameTypeSeg_->selectedSegmentIndex());
}

// ---- the button ------------------------------------------------------------------------------

void QZ_SetGameViewController::initStartEndBtn(int game)
{
    // The state is worked out from the stored record, the game and the present time, so the same
    // record can give a different button later.
    mGameStatusDic_ = QZ_SocketSetTracker::getLocalGameStatus(selectedImei());
    const QZ_GameButtonState state = QZ_GameButtonState::forGame(mGameStatusDic_, game, QZ_Clock::now());
    mSetGameBtn_->setText(state.title);
    // setGameStartAction decides by this tag alone: zero means a click starts the game, any other
    // value means it stops it.
    mSetGameBtn_->setProperty("tag", state.tag);
    // This replaces a hand that was picked but not yet sent, also when only the game was changed.
    mHandTypeSeg_->setSelectedSegmentIndex(state.hand);
}

bool QZ_SetGameViewController::isInSilentTime() const
{
    return QZ_SilentTimeJudge::isInSilentTime(QZ_GlobalData::shareQZData()->getOneDeviceSlientTime(selectedImei()), QZ_Clock::now());
}

void QZ_SetGameViewController::segValueChanged(QZ_SegmentedControl *sender)
{
    if (sender != mGameTypeSeg_)
        return; // the hand is read when the next request is sent
    const int game = sender->selectedSegmentIndex();
    // The button is updated at once, without waiting for the animation; when the pager settles,
    // scrollViewDidEndDecelerating does the same for the page reached.
    mBackScrollview_->scrollToPage(game, QZ_PagedScrollArea::kSettleMsecs);
    initStartEndBtn(game);
}

void QZ_SetGameViewController::scrollViewDidEndDecelerating(int page)
{
    mGameTypeSeg_->setSelectedSegmentIndex(page);
    initStartEndBtn(page);
}

void QZ_SetGameViewController::setGameStartAction()
{
    const int game = mGameTypeSeg_->selectedSegmentIndex();
    // Stopping is handled before the silent period is looked at, so a running game can be stopped
    // at any time.
    if (mSetGameBtn_->property("tag").toInt() != 0) {
        socketCall_startGame(game, false);
        return;
    }
    // A true result lets the start go out, and a false one leads to the alert below.
    if (isInSilentTime()) {
        socketCall_startGame(game, true);
        // Event names count from one: game 0 is logged as G1 and game 2 as G3. Stops are not
        // logged.
        QZ_AnalyticsService::shared().event(QStringLiteral("G%1").arg(game + 1));
        return;
    }
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("静音/静默时段内无法开启游戏"),
                                      {QZ_Localizable::text("确定")}, {});
}

void QZ_SetGameViewController::hideNetHud()
{
    if (mNetHud != 0)
        QZ_Notifier::instance().hideBusy(mNetHud);
    // Zero means that nothing is shown, so a second call, such as the destructor's after a reply,
    // does nothing.
    mNetHud = 0;
}

void QZ_SetGameViewController::socketCall_startGame(int game, bool on)
{
    const QString imei = selectedImei();
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    // The request comes first in the condition, so it is sent even while a busy display is up;
    // that display is then kept instead of a second one being opened over it.
    if (QZ_SocketSetTracker::packageSetGameStatusWithHandWithSwhWithImei(game, mHandTypeSeg_->selectedSegmentIndex(), on, imei)
        && mNetHud == 0)
        mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
}

void QZ_SetGameViewController::hearWatchReplies()
{
    hearReply(QZ_SocketSetTracker::kSetGameWord, [this](const QZ_ReplyEvent &) {
        // The reply's parser has stored a confirmed record, or kept the old one and shown the refusal.
        hideNetHud();
        // Runs after a refusal too, which puts the button and the hand back to what the stored
        // record says.
        initStartEndBtn(mGameTypeSeg_->selectedSegmentIndex());
    }, selectedImei());
}
