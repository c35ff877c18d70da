/*
 * Builds a scrolling page by hand, fills it from the configuration that the manager holds for the
 * selected watch, and sends that configuration back with its switch flipped. Loading creates the
 * widgets, then their fixed texts, then the subscriptions, since an answer may refill the widgets
 * at once. Appearing, a successful answer or a new event of this watch leads to updateViewData,
 * which redraws from the manager's model, so the page keeps no copy of the settings. A timer that
 * lives only while the page shows moves the bar. Queries and saves pass the send check first and
 * raise the busy view, which answers or a dropped link take down.
 */
#include "QZ_NewHomeSchoolMainPageViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_Clock.h"
#include "QZ_ContinuousLocationGate.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolCellParts.h"
#include "QZ_HomeSchoolNotices.h"
#include "QZ_HomeSchoolPresentation.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolConfigModel.h"
#include "QZ_NewHomeSchoolMainPageTableViewCell.h"
#include "QZ_NewHomeSchoolManager.h"
#include "QZ_NewHomeSchoolNotifyListPageViewController.h"
#include "QZ_NewHomeSchoolTimeSetPageViewController.h"
#include "QZ_Notifier.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_Timer.h"
#include "QZ_WearerKey.h"
#include "RVZPromptView.h"

#include <QDebug>
#include <QFontMetrics>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>

namespace Parts = QZ_HomeSchoolCellParts;

namespace {
// The least height of the content: 300 for the top area, 44 for the notice and two rows of 80 make
// 504. layoutPage lets it grow with the viewport but never shrink below this.
constexpr int kContentHeight = 504;
constexpr int kTopHeight = 300;
constexpr int kNoticeHeight = 44;
constexpr int kBarWidth = 282;
constexpr int kBarHeight = 9;
constexpr int kBarTop = 172;
// The bar ends at 172 + 9 = 181, which leaves 9 points between it and the boxes.
constexpr int kBoxTop = 190;
constexpr int kOnOffButtonHeight = 44;
// The alerts list their buttons as cancel, then confirm, so index 1 is the confirming one.
// Changing that order in an alert means changing this too.
constexpr int kMainPageConfirm = 1;
// Where each caption and time box stands on the bar: the ends of the progress widths.
constexpr int kMarks[5] = {40, 143, 189, 246, 282};

// Frames placed where they would like to be, each moved leftwards as little as keeps it clear of
// the next one and of the right edge, never past the left edge: the last marks lie 36 points apart.
QList<QRect> spreadLeftwards(QList<QRect> frames, int left, int right, int gap)
{
    // The walk goes from the last frame to the first, because a frame's room depends on where its
    // right neighbour ended up. The limit is the first point the current frame may not cover.
    int limit = right;
    for (qsizetype i = frames.size() - 1; i >= 0; --i) {
        QRect &frame = frames[i];
        // The inner min moves a frame only when it would cross the limit, and never to the right.
        // The outer max is applied last, so the left edge wins over the gap when the room runs
        // out.
        frame.moveLeft(std::max(left, std::min(frame.x(), limit - frame.width())));
        limit = frame.x() - gap;
    }
    return frames;
}


// An invisible button laid over pictures and labels to make the whole area one tap target. It must
// be created after the widgets it covers, since later siblings stack above earlier ones.
QPushButton *coverButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}

// Asked before the configuration query and on both paths to the switch's save; on a no, the caller
// returns without raising the busy view.
bool canSend()
{
    return QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true);
}
} // namespace

// Bar widths in points, indexed by the period status 0 to 5. Entry 0 is the empty bar and the
// other five repeat kMarks, so the bar ends exactly at a mark; both lists have to change together.
const QStringList &QZ_NewHomeSchoolMainPageViewController::progressFrontWidthArray()
{
    static const QStringList widths{QStringLiteral("0"), QStringLiteral("40"), QStringLiteral("143"),
                                    QStringLiteral("189"), QStringLiteral("246"), QStringLiteral("282")};
    return widths;
}

QZ_NewHomeSchoolMainPageViewController::QZ_NewHomeSchoolMainPageViewController(QWidget *parent)
    : QZ_BaseViewController(parent)
{
}

// Read anew on each call instead of being kept, so a change of the selected watch takes effect at
// the next use.
QVariantMap QZ_NewHomeSchoolMainPageViewController::currentDevice() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo();
}

// Hands out a reference to what the manager returns, not a copy: writing through it would change
// the model outside this page. packageOnOffHomeSchool therefore edits a copy of the periods.
QZ_NewHomeSchoolConfigModel &QZ_NewHomeSchoolMainPageViewController::getCurrentHomeSchoolConfigDic() const
{
    return QZ_NewHomeSchoolManager::shareManager()->getConfigDicByWearId(
        QZ_WearerKey::keyOf(currentDevice().value(QZ_SocketKeys::kWearID)));
}

// The order matters: initLocalizable writes into labels that initView creates, and initData comes
// last because its handlers reach updateViewData, which uses all of them.
void QZ_NewHomeSchoolMainPageViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setStyleSheet(QStringLiteral("QZ_NewHomeSchoolMainPageViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    initView();
    initLocalizable();
    initData();
}

void QZ_NewHomeSchoolMainPageViewController::initView()
{
    const int width = QZ_KeyWindow::screenSize().width();
    mScroll = new QScrollArea(this);
    mScroll->setObjectName(QStringLiteral("mainScrollView"));
    mScroll->setFrameShape(QFrame::NoFrame);
    mScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // and deletes it.
    mContent = new QWidget;
    mContent->setObjectName(QStringLiteral("mainScrollContent"));
    mContent->resize(width, kContentHeight);
    mScroll->setWidget(mContent);

    // The top area: status, clock and time editing, the ruler with its bar, the times.
    mTopBack = Parts::image(mContent);
    mTopBack->setGeometry(0, 0, width, kTopHeight);
    mStatusBack = Parts::image(mContent);
    mStatusBack->setGeometry((width - 200) / 2, 18, 200, 36);
    mStatusLabel = Parts::label(mContent, 15, Qt::white);
    mStatusLabel->setObjectName(QStringLiteral("statusLabel"));
    mStatusLabel->setAlignment(Qt::AlignCenter);
    mStatusLabel->setGeometry(mStatusBack->geometry());

    mClockBack = Parts::image(mContent);
    mClockBack->setGeometry(24, 74, 64, 64);
    auto *setTimeBack = Parts::image(mContent, QStringLiteral("qzhs_settimebg"));
    setTimeBack->setGeometry(width - 24 - 120, 88, 120, 36);
    mSetTimeLabel = Parts::label(mContent, 14, Qt::white);
    mSetTimeLabel->setGeometry(setTimeBack->x() + 14, 88, 74, 36); // clear of the arrow
    auto *setTimeArrow = Parts::image(mContent, QStringLiteral("qzhs_rightarrow"));
    setTimeArrow->setGeometry(setTimeBack->geometry().right() - 30, 94, 24, 24);
    // Created after the background, label and arrow, so it lies above them and takes the taps for
    // all three.
    mSetTimeButton = coverButton(mContent, QStringLiteral("setTimeButton"));
    mSetTimeButton->setGeometry(setTimeBack->geometry());
    connect(mSetTimeButton, &QPushButton::clicked, this, [this] { pushScreen(new QZ_NewHomeSchoolTimeSetPageViewController); });

    const int barLeft = (width - kBarWidth) / 2;
    for (int i = 0; i < 5; ++i) {
        QLabel *caption = Parts::label(mContent, 12, QZ_AppColors::kTitleBlue);
        caption->setAlignment(Qt::AlignCenter);
        mCaptions << caption; // placed once they have their texts
    }
    mProgressBack = Parts::image(mContent, QStringLiteral("qzhs_progressbg"));
    mProgressBack->setGeometry(barLeft, kBarTop, kBarWidth, kBarHeight);
    mProgressFront = new QLabel(mContent);
    mProgressFront->setObjectName(QStringLiteral("progressFrontImageView"));
    mProgressFront->setStyleSheet(QStringLiteral("background: rgb(255, 216, 0); border-radius: 4.5px;"));
    // Starts with no width; onProgressAnimations later changes only the width, so the left end
    // stays at the start of the ruler.
    mProgressFront->setGeometry(barLeft, kBarTop, 0, kBarHeight);

    // Boxes under the marks, the noon box holding two times.
    const auto boxAt = [&](int centre, int boxWidth) { return QRect(barLeft + centre - boxWidth / 2, kBoxTop, boxWidth, 40); };
    // On a screen 375 wide the bar starts at 46 and the boxes would like to start at 60, 162, 266
    // and 302. The last stays at 302, the third must end by 300 and moves to 248, the noon box
    // must end by 246 and moves to 146, and the first keeps 60.
    const QList<QRect> boxes = spreadLeftwards(
        {boxAt(kMarks[0], 52), boxAt((kMarks[1] + kMarks[2]) / 2, 100), boxAt(kMarks[3], 52), boxAt(kMarks[4], 52)}, 4,
        width - 4, 2);
    const QStringList boxImages{"qzhs_timebg1", "qzhs_timebg2", "qzhs_timebg1", "qzhs_timebg1"};
    for (qsizetype i = 0; i < boxes.size(); ++i)
        Parts::image(mContent, boxImages.at(i))->setGeometry(boxes.at(i));
    const auto timeLabel = [&](const QRect &frame) {
        QLabel *label = Parts::label(mContent, 14, QZ_AppColors::kTitleBlue);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(frame);
        mTimeLabels << label;
    };
    // Four boxes carry five times: the noon box is split into two halves of 50 points, one label
    // in each.
    const QRect noon = boxes.at(1);
    // The order of these calls is the order of mTimeLabels, and both the object names below and
    // the times in updateViewData are matched to it by index.
    timeLabel(boxes.at(0));
    timeLabel(QRect(noon.x(), noon.y(), noon.width() / 2, noon.height()));
    timeLabel(QRect(noon.x() + noon.width() / 2, noon.y(), noon.width() / 2, noon.height()));
    timeLabel(boxes.at(2));
    timeLabel(boxes.at(3));
    const QStringList timeNames{"morningArriveSchoolTimeLabel", "siestaTimeLabel", "noonArriveSchoolTimeLabel",
                                "afterSchoolTimeLabel", "arriveHomeTimeLabel"};
    for (int i = 0; i < mTimeLabels.size(); ++i)
        mTimeLabels.at(i)->setObjectName(timeNames.at(i));
    mRepeatLabel = Parts::label(mContent, 13, QZ_AppColors::kTitleBlue);
    mRepeatLabel->setObjectName(QStringLiteral("repeatLabel"));
    mRepeatLabel->setAlignment(Qt::AlignCenter);
    mRepeatLabel->setGeometry(10, 248, width - 20, 24);

    // The latest event.
    mNoticeView = new QWidget(mContent);
    mNoticeView->setObjectName(QStringLiteral("noticeView"));
    mNoticeView->setGeometry(0, kTopHeight, width, kNoticeHeight);
    mNoticeIcon = Parts::image(mNoticeView);
    mNoticeIcon->setGeometry(15, 10, 24, 24);
    mNoticeLabel = Parts::label(mNoticeView, 13, QZ_ViewStyle::accentColor());
    mNoticeLabel->setObjectName(QStringLiteral("noticeLabel"));
    mNoticeLabel->setGeometry(48, 0, width - 48 - 44, kNoticeHeight);
    Parts::image(mNoticeView, QStringLiteral("qzhs_rightarrow"))->setGeometry(width - 15 - 24, 10, 24, 24);
    Parts::line(mNoticeView)->setGeometry(0, kNoticeHeight - 1, width, 1);
    // Created last in the notice so that it covers the icon, text and arrow, and a tap anywhere on
    // the strip opens the list.
    mNoticeButton = coverButton(mNoticeView, QStringLiteral("noticeButton"));
    mNoticeButton->setGeometry(0, 0, width, kNoticeHeight);
    connect(mNoticeButton, &QPushButton::clicked, this, [this] { pushScreen(new QZ_NewHomeSchoolNotifyListPageViewController); });
    mNoticeView->hide();

    // The home and school rows.
    mTable = new QWidget(mContent);
    mTable->setObjectName(QStringLiteral("homeSchoolTableView"));
    for (int row = 0; row < 2; ++row) {
        auto *cell = new QZ_NewHomeSchoolMainPageTableViewCell(mTable);
        cell->setObjectName(QStringLiteral("HomeSchoolMainPageTableView"));
        cell->move(0, row * QZ_NewHomeSchoolMainPageTableViewCell::kRowHeight);
        // The row number is captured by value, as the loop variable is gone by the time of a tap;
        // openHomeRow takes 0 as home and 1 as school.
        connect(cell, &QZ_NewHomeSchoolMainPageTableViewCell::tapped, this, [this, row] { openHomeRow(row); });
        mRows << cell;
    }
    mRows.at(0)->iconImageView()->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzhs_homeiconbig")));
    mRows.at(1)->iconImageView()->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzhs_schooliconbig")));

    mOnOffButton = new QPushButton(mContent);
    mOnOffButton->setObjectName(QStringLiteral("onOffButton"));
    // The 0 is only a placeholder for the vertical position: layoutPage puts the button near the
    // bottom once the page's height is known.
    mOnOffButton->setGeometry(20, 0, width - 40, kOnOffButtonHeight);
    mOnOffButton->setFont(QZ_ViewStyle::systemFont(16));
    // Stays disabled until updateViewData finds a complete configuration, so a tap cannot send
    // periods that are not filled in.
    mOnOffButton->setEnabled(false);
    connect(mOnOffButton, &QPushButton::clicked, this, [this] { onOffButtonAction(); });
}

// Gives the page its fixed texts and its disabled look, which stand until updateViewData has a
// configuration to show.
void QZ_NewHomeSchoolMainPageViewController::initLocalizable()
{
    setTitle(QZ_Localizable::text("家校提醒"));
    mSetTimeLabel->setText(QZ_Localizable::text("编辑时间"));
    const char *captions[5] = {"到校", "午休", "到校", "放学", "到家"};
    const int width = QZ_KeyWindow::screenSize().width();
    const int barLeft = (width - kBarWidth) / 2;
    QList<QRect> frames;
    // Each caption's text stands centred with a word's space at either side, so that two side by
    // side ("Noon", "At school") never read as one.
    constexpr int kCaptionPadding = 5;
    for (int i = 0; i < 5; ++i) {
        mCaptions.at(i)->setText(QZ_Localizable::text(captions[i]));
        const int textWidth = QFontMetrics(mCaptions.at(i)->font()).horizontalAdvance(mCaptions.at(i)->text());
        // A text 20 points wide needs 30 with its padding and gets the minimum of 36, while one of
        // 40 gets 50. Measuring the translated text keeps longer languages from being cut.
        const int captionWidth = std::max(36, textWidth + 2 * kCaptionPadding);
        // Centred on the mark, from 150 to 168 in height, which leaves 4 points above the bar.
        frames << QRect(barLeft + kMarks[i] - captionWidth / 2, kBarTop - 22, captionWidth, 18);
    }
    // No gap is asked for here, because each frame already holds its own padding.
    frames = spreadLeftwards(frames, 4, width - 4, 0);
    for (int i = 0; i < 5; ++i)
        mCaptions.at(i)->setGeometry(frames.at(i));
    mStatusLabel->setText(QZ_Localizable::text("请设置提醒"));
    mOnOffButton->setText(QZ_Localizable::text("开启"));
    mRows.at(0)->titleLabel()->setText(QZ_Localizable::text("家"));
    mRows.at(1)->titleLabel()->setText(QZ_Localizable::text("学校"));
    // The top picture stretches between its rounded ends.
    const QPixmap top = QZ_ViewStyle::image(QStringLiteral("qzhs_jxbg"));
    mTopBack->setPixmap(top);
    // The names are kept beside the pictures because the page's accessors report them, and a
    // pixmap cannot tell which image it came from.
    mStatusBackName = QStringLiteral("qzhs_statusdisablebg");
    mClockBackName = QStringLiteral("qzhs_clockdisable");
    mButtonBackName = QStringLiteral("qzhs_btndisablebg");
    mStatusBack->setPixmap(QZ_ViewStyle::image(mStatusBackName));
    mClockBack->setPixmap(QZ_ViewStyle::image(mClockBackName));
    mOnOffButton->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; border-image: url(:/images/%1.svg); }").arg(mButtonBackName));
}

void QZ_NewHomeSchoolMainPageViewController::initData()
{
    QZ_AppEvent<QZ_HomeSchoolAnswer>::subscribe(this, [this](const QZ_HomeSchoolAnswer &answer) {
        homeSchoolResponse(answer);
    });
    QZ_AppEvent<QZ_HomeSchoolChildEvent>::subscribe(this, [this](const QZ_HomeSchoolChildEvent &event) {
        childEventAdded(event);
    });
    if (canSend())
        packageQueryUsrConfig();
}

// Callers check canSend first. The busy view raised here is taken down early by the answer to the
// load or by a dropped link.
void QZ_NewHomeSchoolMainPageViewController::packageQueryUsrConfig()
{
    QZ_NewHomeSchoolManager::shareManager()->queryUsrConfig(QString(), QString());
    // Hides itself after the usual time, unlike a busy view that would wait for ever.
    mNetHud.show();
}

// The page is refilled before the offer to switch on, so the alert appears over the current state.
void QZ_NewHomeSchoolMainPageViewController::viewWillAppear()
{
    updateViewData();
    canShowOpenAlert();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("HS"));
}

void QZ_NewHomeSchoolMainPageViewController::viewDidAppear()
{
    QZ_BaseViewController::viewDidAppear();
    // Deleting any earlier timer keeps a single one running even if the page appears twice without
    // disappearing in between; deleting null does nothing.
    delete mProgressTimer;
    mProgressTimer = new QZ_Timer(this);
    connect(mProgressTimer, &QZ_Timer::timeout, this, &QZ_NewHomeSchoolMainPageViewController::reUpdateProgressViewTimeOut);
    mProgressTimer->start(kProgressMsecs);
    // The first timeout comes only after a minute, so the bar is set once right away.
    reUpdateProgressViewTimeOut();
}

void QZ_NewHomeSchoolMainPageViewController::viewWillDisappear()
{
    delete mProgressTimer;
    // Reset to null because viewDidAppear deletes this pointer again before it makes a new timer.
    mProgressTimer = nullptr;
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("HS"));
}

// A new style sheet replaces the label's whole former one, so the transparent background is
// repeated along with the colour; otherwise it would be lost.
void QZ_NewHomeSchoolMainPageViewController::setCaptionColour(const QColor &colour)
{
    QList<QLabel *> labels = mCaptions + mTimeLabels;
    labels << mRepeatLabel;
    for (QLabel *label : labels)
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
}

// The one place that turns the configuration into what the page shows. With manager status 0 it
// only asks for the configuration and leaves the widgets as they are; the successful answer calls
// it again through homeSchoolResponse.
void QZ_NewHomeSchoolMainPageViewController::updateViewData()
{
    QZ_NewHomeSchoolManager *manager = QZ_NewHomeSchoolManager::shareManager();
    QZ_NewHomeSchoolConfigModel &config = getCurrentHomeSchoolConfigDic();
    if (manager->managerStatus() == 0) {
        // Touches pass to the page behind the content, which ignores them; the bar stays usable.
        mScroll->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        if (canSend())
            packageQueryUsrConfig();
        return;
    }
    mScroll->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    const QZ_HomeSchoolPresentation shown = QZ_HomeSchoolPresentation::of(config);
    // Matched by index with the labels made in initView; value() yields an empty text for an index
    // that has no time.
    for (int i = 0; i < mTimeLabels.size(); ++i)
        mTimeLabels.at(i)->setText(shown.times.value(i));
    mRepeatLabel->setText(shown.repeatText);
    mRows.at(0)->contentLabel()->setText(shown.homeAddress);
    mRows.at(1)->contentLabel()->setText(shown.schoolAddress);

    // Being complete is separate from being on: a complete reminder that is off still has its
    // button enabled and its notice strip visible.
    const bool complete = shown.state != QZ_HomeSchoolPresentation::State::Incomplete;
    mOnOffButton->setEnabled(complete);
    mNoticeView->setVisible(complete);
    mStatusLabel->setText(shown.statusText());
    mOnOffButton->setText(shown.buttonTitle());
    mButtonBackName = shown.buttonImage();
    mStatusBackName = shown.statusImage();
    mClockBackName = shown.clockImage();
    mOnOffButton->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; border-image: url(:/images/%1.svg); }").arg(mButtonBackName));
    mStatusBack->setPixmap(QZ_ViewStyle::image(mStatusBackName));
    mClockBack->setPixmap(QZ_ViewStyle::image(mClockBackName));
    if (const std::optional<QString> icon = shown.noticeIcon())
        mNoticeIcon->setPixmap(QZ_ViewStyle::image(*icon));
    setCaptionColour(complete ? QColor(Qt::white) : QZ_AppColors::kTitleBlue);

    const QString wearName = currentDevice().value(QStringLiteral("wearName")).toString();
    if (const std::optional<QString> line = qzHomeSchoolLatestEventLine(manager->getEventArray(config), config, wearName))
        mNoticeLabel->setText(*line);
    // Comes after the notice has been shown or hidden, since the place of the two rows depends on
    // it.
    layoutPage();
}

void QZ_NewHomeSchoolMainPageViewController::layoutPage()
{
    const int width = QZ_KeyWindow::screenSize().width();
    mScroll->setGeometry(rect());
    // A viewport 600 high gives content of 600 and a button top of 600 - 16 - 44 = 540; a viewport
    // below 504 keeps 504 and scrolls.
    const int height = std::max(kContentHeight, mScroll->viewport()->height());
    mContent->resize(width, height);
    mOnOffButton->move(mOnOffButton->x(), height - 16 - mOnOffButton->height());
    // isVisibleTo asks whether the notice would show if the content did, so the answer holds even
    // before the page is on screen. The rows start at 344 under the notice and at 300 without it.
    const int tableTop = mNoticeView->isVisibleTo(mContent) ? mNoticeView->geometry().bottom() + 1 : kTopHeight;
    mTable->setGeometry(0, tableTop, width, 2 * QZ_NewHomeSchoolMainPageTableViewCell::kRowHeight);
}

void QZ_NewHomeSchoolMainPageViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has built the widgets, when there is nothing to lay
    // out yet.
    if (mScroll)
        layoutPage();
}

// Offers to switch on a reminder that is complete but off. It runs at each appearance, so
// mOpenAlertUp keeps a second alert from being put over one still unanswered.
void QZ_NewHomeSchoolMainPageViewController::canShowOpenAlert()
{
    const QZ_NewHomeSchoolConfigModel &config = getCurrentHomeSchoolConfigDic();
    if (!QZ_HomeSchoolPresentation::isComplete(config) || config.onOroff || mOpenAlertUp)
        return;
    mOpenAlertUp = true;
    // The answer may come after the page is gone; the weak pointer is then null and the handler
    // does nothing.
    QPointer<QZ_NewHomeSchoolMainPageViewController> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("家校提醒尚未开启，确定立即开启吗？"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self](int index) {
                                          if (!self)
                                              return;
                                          // Cleared for either button, so after a cancel the offer
                                          // returns at the next appearance.
                                          self->mOpenAlertUp = false;
                                          if (index == kMainPageConfirm)
                                              self->onOffButtonAction();
                                      });
}

// ---- the bar ----

void QZ_NewHomeSchoolMainPageViewController::reUpdateProgressViewTimeOut()
{
    const QString wearId = QZ_WearerKey::keyOf(currentDevice().value(QZ_SocketKeys::kWearID));
    const int status = QZ_NewHomeSchoolManager::shareManager()->getTracerTimePeriodStatus(wearId, QZ_Clock::now());
    // A status outside 0 to 5 has no width in the list and is shown as the empty bar. Status 3,
    // for example, gives a width of 189, the third mark.
    onProgressAnimations(status >= 0 && status < 6 ? status : 0, true);
}

void QZ_NewHomeSchoolMainPageViewController::onProgressAnimations(int index, bool animated)
{
    const int width = progressFrontWidthArray().value(index, QStringLiteral("0")).toInt();
    QRect frame = mProgressFront->geometry();
    frame.setWidth(width);
    if (!animated) {
        mProgressFront->setGeometry(frame);
        return;
    }
    // No start value is set, so the movement begins at the bar's present geometry. The animation
    // deletes itself when it stops, and as a child of the bar it also goes if the bar does.
    auto *move = new QPropertyAnimation(mProgressFront, "geometry", mProgressFront);
    move->setObjectName(QStringLiteral("move"));
    move->setDuration(500);
    move->setEndValue(frame);
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- switching ----

void QZ_NewHomeSchoolMainPageViewController::onOffButtonAction()
{
    const QZ_NewHomeSchoolConfigModel &config = getCurrentHomeSchoolConfigDic();
    // Switching off needs nothing of the watch's location and is sent at once; the checks below
    // concern switching on only.
    if (config.onOroff) {
        sendOnOff();
        return;
    }
    const QVariantMap watch = currentDevice();
    const QString imei = watch.value(QZ_SocketKeys::kImei).toString();
    // A watch that already locates continuously needs no consent, so the save follows directly.
    // Otherwise the user is asked first, and a cancel sends nothing.
    if (QZ_ContinuousLocationGate::hasContinuousLocation(watch)) {
        QZ_ContinuousLocationGate::keepOn(imei);
        sendOnOff();
        return;
    }
    QPointer<QZ_NewHomeSchoolMainPageViewController> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"),
                                      QZ_Localizable::text("家校提醒开启同时需要您开启手表连续定位,确定开启吗?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self](int index) {
                                          if (self && index == kMainPageConfirm)
                                              self->switchOnAnswered(index);
                                      });
}

// The index goes unused because the alert's handler calls this only for the confirming button.
void QZ_NewHomeSchoolMainPageViewController::switchOnAnswered(int)
{
    // Offline the commands could not leave: the send gate says so instead of failing silently.
    if (!canSend())
        return;
    // Continuous location is requested before the periods are saved, as the reminder being
    // switched on relies on it.
    QZ_ContinuousLocationGate::turnOn(currentDevice().value(QZ_SocketKeys::kImei).toString());
    packageOnOffHomeSchool();
    mNetHud.show();
}

void QZ_NewHomeSchoolMainPageViewController::sendOnOff()
{
    if (!canSend())
        return;
    packageOnOffHomeSchool();
    mNetHud.show();
}

void QZ_NewHomeSchoolMainPageViewController::packageOnOffHomeSchool()
{
    QZ_NewHomeSchoolConfigModel &config = getCurrentHomeSchoolConfigDic();
    // The opposite of the present switch: a reminder that is on sends "0", one that is off sends
    // "1".
    const QString enabled = QString::number(config.onOroff ? 0 : 1);
    // A copy, so the model keeps its old switch while the save is under way and a failed save
    // needs no undoing here.
    HomeShoolTimeInfo periods = config.homeSchoolTimeInfo;
    // The switch is stored in each period, so all four are set to the same value and saved
    // together.
    for (PeriodInfo *period : {&periods.morningInSchoolTime, &periods.afternoonInSchoolTime, &periods.lastReachHomeTime,
                               &periods.noonRestTime})
        period->enabled = enabled;
    QZ_NewHomeSchoolManager::shareManager()->savePeriodToServer(periods);
}

// Only answers to the save and to the load concern this page; others leave the busy view alone. A
// failed one takes the busy view down but does not redraw.
void QZ_NewHomeSchoolMainPageViewController::homeSchoolResponse(const QZ_HomeSchoolAnswer &answer)
{
    if (answer.request == QZ_HomeSchoolAnswer::Request::SavePeriods) {
        mNetHud.hide();
        if (!answer.succeeded)
            return;
        RVZPromptView::showInfo(QZ_Localizable::text("保存成功"), Qt::black, QZ_KeyWindow::window(), true, 1.0);
        updateViewData();
    } else if (answer.request == QZ_HomeSchoolAnswer::Request::LoadConfigurations) {
        mNetHud.hide();
        if (answer.succeeded)
            updateViewData();
    }
}

void QZ_NewHomeSchoolMainPageViewController::childEventAdded(const QZ_HomeSchoolChildEvent &event)
{
    // Events of other watches are ignored, since the page shows only the selected one.
    if (event.wearerId == QZ_WearerKey::keyOf(currentDevice().value(QZ_SocketKeys::kWearID)))
        updateViewData();
}

void QZ_NewHomeSchoolMainPageViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    // The awaited answer may not come once the link has dropped, so the page does not go on
    // looking busy.
    mNetHud.hide();
}

// ---- rows ----

void QZ_NewHomeSchoolMainPageViewController::openHomeRow(int row)
{
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    if (row == 0) {
        pushScreen(screens.createNamedScreen(QStringLiteral("QZ_NewHomeSchoolHomeAddressListPageViewController")));
        return;
    }
    const QVariantMap school = getCurrentHomeSchoolConfigDic().schoolPostion;
    // A school counts as known only if its record is there and carries an id; a record without one
    // opens the screen as for an unknown school.
    const bool known = !school.isEmpty() && !QZ_NewHomeSchoolConfigModel::safeGetDicStr(school, QZ_SocketKeys::kId).isEmpty();
    QVariantMap args{{QStringLiteral("pageState"), known ? 20002 : 20001}};
    // The record is passed along only with state 20002; with 20001 the screen gets the state
    // alone.
    if (known)
        args.insert(QStringLiteral("schoolPostion"), school);
    pushScreen(screens.createNamedScreen(QStringLiteral("QZ_NewHomeSchoolSchoolAddressInfoPageViewController"), args));
}
