/*
 * Shows one day of steps at a time and lets the user move between days by arrow or date picker.
 * The day shown is mShowTimeStr_ and the records are in mActivityArr_; user actions and server
 * answers change these two and then call showActivity, which redraws the page from them. Requests
 * go out through mRequests and come back as signals, while mTargetEditing supplies new targets.
 * viewDidLoad has to build the page before the first request, because that step already clears and
 * adjusts it.
 */
#include "QZ_ActivityViewController.h"

#include "QZ_ActivityDatePicking.h"
#include "QZ_ActivityDayPage.h"
#include "QZ_ActivityRequests.h"
#include "QZ_ActivityTargetEditing.h"
#include "QZ_ActivityWeekStars.h"
#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_Clock.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchPortrait.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kHeadSide = 56;

QVariantMap shownDevice()
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo();
}
} // namespace

QZ_ActivityViewController::QZ_ActivityViewController(QWidget *parent)
    : QZ_BaseEditViewController(parent), mRequests(new QZ_ActivityRequests(this)),
      mTargetEditing(new QZ_ActivityTargetEditing(this, [this] {
          // Evaluated when a target is confirmed, not now. Without a record for today it gives 0,
          // from which any positive target differs.
          const QString todayText = today();
          return mActivityArr_.hasDay(todayText) ? QZ_ActivityDays::targetOf(mActivityArr_.recordOfDay(todayText)) : 0;
      }))
{
    connect(mTargetEditing, &QZ_ActivityTargetEditing::targetChosen, mRequests, &QZ_ActivityRequests::socketCall_setNewActivityTarget);
}

QZ_ActivityViewController::~QZ_ActivityViewController() = default;

QString QZ_ActivityViewController::today() const
{
    // Taken from the clock on each call, so a page left open past midnight follows the new date.
    return QZ_ActivityDays::dayText(QZ_Clock::now().date());
}

bool QZ_ActivityViewController::isToday(const QString &dayText) const
{
    // Only the first eight characters, the yyyyMMdd part, are compared, so a longer text such as
    // 20240305120000 still counts as 20240305.
    return dayText.left(8) == today().left(8);
}

// ---- lifecycle -------------------------------------------------------------------------------

void QZ_ActivityViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    // The order matters: the replies are subscribed before anything is asked, the date picking
    // needs the calendar button, and getOneMonthDataFromNow uses the day page that buildPage
    // creates.
    followRequests();
    createNaviBackBtn();
    mCalendarBtn = createNaviRightBtnWithSelector(QZ_Localizable::text("日历"), [this] { calendarButtonTapped(); });
    mDatePicking = new QZ_ActivityDatePicking(mCalendarBtn, this);
    buildPage();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("S"));
    getOneMonthDataFromNow();
}

void QZ_ActivityViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    // Closes the page view begun in viewDidLoad; both calls must carry the same name.
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("S"));
}

void QZ_ActivityViewController::getOneMonthDataFromNow()
{
    // Calendar days: thirty days back is a date, whatever the clock did in between.
    const QDate now = QZ_Clock::now().date();
    const QString todayText = QZ_ActivityDays::dayText(now);
    // Both ends count, hence one less than the span: with 31 days and today 20240331, the start is
    // 30 days back, 20240301.
    const QString spanStart = QZ_ActivityDays::dayText(now.addDays(-(kSpanDays - 1)));
    // The result is ignored on purpose of the flow below: the day, the span and the cleared view
    // are set whether or not the request left.
    mRequests->socketCall_getOneMonthActivity(spanStart, todayText);
    mShowTimeStr_ = todayText;
    // The oldest day the page offers. The left arrow disappears on it and the date picker receives
    // it as its first date.
    mLastRequestTime_ = spanStart;
    setTitle(QZ_Localizable::text("运动量"));
    mDayPage->clearViewContent();
    mDayPage->rightButton()->setVisible(false);
    if (QZ_SystemConfig::shareSystemConfig()->watchHasStepSyncFunction(shownDevice()))
        mRequests->socketCall_notifyWatchUploadStep();
}

// ---- views -----------------------------------------------------------------------------------

void QZ_ActivityViewController::buildPage()
{
    setStyleSheet(QStringLiteral("QZ_ActivityViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(buildHeader());
    // The day page gets a function and not a copy, so it reads the day shown at the time it asks.
    mDayPage = new QZ_ActivityDayPage([this] { return mShowTimeStr_; }, this);
    connect(mDayPage->leftButton(), &QPushButton::clicked, this, &QZ_ActivityViewController::leftBtnAction);
    connect(mDayPage->rightButton(), &QPushButton::clicked, this, &QZ_ActivityViewController::rightBtnAction);
    connect(mDayPage->targetButton(), &QPushButton::clicked, this, &QZ_ActivityViewController::editBtnAction);
    outer->addWidget(mDayPage, 1);
}

QWidget *QZ_ActivityViewController::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("activityHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#activityHeader { background: %1; } QLabel { color: white; }").arg(QZ_AppColors::kActivityBlue.name()));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 10);
    auto *headView = new QLabel(header);
    headView->setFixedSize(kHeadSide, kHeadSide);
    headView->setScaledContents(true);
    // With equal sides the ellipse is a circle, which crops the square portrait.
    headView->setMask(QRegion(0, 0, kHeadSide, kHeadSide, QRegion::Ellipse));
    // Portrait and name are read once as the header is built; showActivity does not refresh them.
    const QVariantMap device = shownDevice();
    headView->setPixmap(QZ_WatchPortrait::of(device, kHeadSide, headView->devicePixelRatioF()));
    auto *nameLabel = new QLabel(device.value(QStringLiteral("wearName")).toString(), header);
    nameLabel->setFont(QZ_ViewStyle::systemFont(17));
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(headView);
    row->addSpacing(12);
    row->addWidget(nameLabel, 1);
    return header;
}

// ---- the day shown ---------------------------------------------------------------------------

void QZ_ActivityViewController::showActivity()
{
    mDayPage->clearViewContent();
    // The day text is cut by position: 20240305 becomes 2024.03.05.
    setTitle(QStringLiteral("%1.%2.%3").arg(mShowTimeStr_.mid(0, 4), mShowTimeStr_.mid(4, 2), mShowTimeStr_.mid(6, 2)));
    const QVariantMap record = mActivityArr_.recordOfDay(mShowTimeStr_);
    const bool todayPage = isToday(mShowTimeStr_);
    // Only today's target can be changed, so the button is disabled on earlier days.
    mDayPage->targetButton()->setEnabled(todayPage);
    mDayPage->rightButton()->setVisible(!todayPage);
    // The arrows end at the borders of the span: no right arrow on today, no left arrow on the
    // first day.
    mDayPage->leftButton()->setVisible(mShowTimeStr_ != mLastRequestTime_);

    const qint64 target = QZ_ActivityDays::targetOf(record);
    mDayPage->showFigures(QZ_ActivityDays::stepsOf(record), target, shownDevice());
    // Today without a target opens the editor unasked. This runs at each redraw, but editBtnAction
    // leaves an open panel alone, so panels do not pile up.
    if (target == 0 && todayPage)
        editBtnAction();
    // The whole record list goes along because the stars cover other days of the week too.
    mDayPage->weekStars()->showWeekFinishStars(record, mActivityArr_.records(), today());
}

// ---- moving between days ---------------------------------------------------------------------

void QZ_ActivityViewController::moveShownDay(int days)
{
    // Goes through a real date so that month ends work: 20240229 plus 1 gives 20240301, where
    // adding to the digits would give 20240230.
    mShowTimeStr_ = QZ_ActivityDays::dayText(QZ_ActivityDays::dateOfDayText(mShowTimeStr_).addDays(days));
}

void QZ_ActivityViewController::leftBtnAction()
{
    // Must come before the day moves and the page is redrawn, since it takes a picture of the old
    // day.
    playPageSlide(true);
    moveShownDay(-1);
    mDayPage->leftButton()->setVisible(mShowTimeStr_ != mLastRequestTime_);
    showActivity();
}

void QZ_ActivityViewController::rightBtnAction()
{
    playPageSlide(false);
    moveShownDay(1);
    if (isToday(mShowTimeStr_)) {
        mDayPage->rightButton()->setVisible(false);
        // The stored record is drawn at once below; the reply then brings the current count and
        // redraws the page.
        mRequests->socketCall_getTodayActivity(mShowTimeStr_.left(8));
    } else {
        mDayPage->rightButton()->setVisible(true);
    }
    showActivity();
}

void QZ_ActivityViewController::playPageSlide(bool towardsRight)
{
    // The day that was shown slides away on a picture of itself, uncovering the new one.
    auto *picture = new QLabel(this);
    picture->setPixmap(mDayPage->grab());
    picture->setGeometry(mDayPage->geometry());
    picture->setAutoFillBackground(true);
    picture->show();
    // The animation is a child of the picture, so deleting the picture at the end removes both.
    auto *slide = new QPropertyAnimation(picture, "pos", picture);
    slide->setDuration(int(kPageTransitionMsecs));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setStartValue(picture->pos());
    // The picture travels one full page width, to the right for an earlier day and to the left for
    // a later one.
    slide->setEndValue(picture->pos() + QPoint(towardsRight ? width() : -width(), 0));
    connect(slide, &QPropertyAnimation::finished, picture, &QObject::deleteLater);
    slide->start();
}

// ---- the date panel --------------------------------------------------------------------------

void QZ_ActivityViewController::calendarButtonTapped()
{
    if (mDatePicking->isUp())
        showOneDateAction();
    else
        selectDateAction();
}

void QZ_ActivityViewController::selectDateAction()
{
    // Closes the target panel first, dropping any text typed there, so the two overlays are not up
    // together.
    mTargetEditing->cancelSetTargetAction();
    mDatePicking->selectDateAction(QZ_ActivityDays::dateOfDayText(mLastRequestTime_));
}

void QZ_ActivityViewController::showOneDateAction()
{
    const QDate picked = mDatePicking->takePickedDate();
    const QDate now = QZ_Clock::now().date();
    // An invalid or future date falls back to today and needs no request.
    if (!picked.isValid() || picked > now) {
        mShowTimeStr_ = QZ_ActivityDays::dayText(now);
        showActivity();
        return;
    }
    mShowTimeStr_ = QZ_ActivityDays::dayText(picked);
    const QDate lastStored = QZ_ActivityDays::dateOfDayText(mActivityArr_.lastDay());
    // Asked again, the reply replaces these days and shows the page.
    if (lastStored.isValid() && lastStored > picked
        && mRequests->socketCall_getOneMonthActivity(picked.toString(QStringLiteral("yyyyMMdd")), mActivityArr_.lastDay()))
        return;
    showActivity();
}

// ---- the target and the server's answers -----------------------------------------------------

void QZ_ActivityViewController::editBtnAction()
{
    mTargetEditing->editBtnAction();
}

void QZ_ActivityViewController::followRequests()
{
    mRequests->hearWatchReplies();
    connect(mRequests, &QZ_ActivityRequests::stepsPushed, this, [this](qint64 steps) {
        // Only today's record follows the watch's live count.
        if (mActivityArr_.raiseSteps(today(), steps)) {
            mDayPage->weekStars()->dropWeekCaches();
            showActivity();
        }
    });
    connect(mRequests, &QZ_ActivityRequests::daysArrived, this, &QZ_ActivityViewController::daysArrived);
    connect(mRequests, &QZ_ActivityRequests::targetSet, this, [this](qint64 target) {
        // The stored record is changed locally after the server's consent, with no second request
        // for the day.
        replaceTodyTarget(target);
        showActivity();
        QZ_Notifier::instance().showToast(QZ_Localizable::text("设置成功"));
    });
}

void QZ_ActivityViewController::daysArrived(const QVariantList &days, bool todayOnly)
{
    if (!todayOnly) {
        mActivityArr_.mergeSpan(days);
        mDayPage->weekStars()->dropWeekCaches();
    } else if (!days.isEmpty() && mActivityArr_.replaceDay(days.first().toMap())) {
        mDayPage->weekStars()->dropWeekCaches();
    }
    showActivity();
}

void QZ_ActivityViewController::replaceTodyTarget(qint64 target)
{
    mActivityArr_.setTarget(today(), target);
    // The cached weeks are dropped after each change to the records and before the redraw, or the
    // stars could show the old state.
    mDayPage->weekStars()->dropWeekCaches();
}
