/*
 * Charts a device's daily use over a week, each day having a column with its minutes, button,
 * weekday and circle. The widgets are made once, with zeros and hidden circles, before the week is
 * asked for; a good answer writes the minutes, works out the circle heights and shows the circles.
 * layoutColumns then places everything for the current width and hands the circle centres to the
 * line view, as it also does after a resize. The column index ties the parallel lists together, so
 * they must keep the same order.
 */
#include "QZ_RX27OperateLogViewController.h"

#include "QZ_AppColors.h"
#include "QZ_Clock.h"
#include "QZ_LayoutIntent.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_RX27DayRecordViewController.h"
#include "QZ_RX27DeletedDeviceGuard.h"
#include "QZ_RX27RecordLineView.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27UsageOps.h"
#include "QZ_RX27WeekUsage.h"
#include "QZ_ViewStyle.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {
// Each top is worked out from the one above, so changing a height moves what lies below it. The
// content ends 134 points below the chart's lower edge (8 + 26 + 34 + 6 + 30 + 30).
constexpr int kSideMargin = 20;
constexpr int kMinutesTop = QZ_RX27OperateLogViewController::kChartTop + QZ_RX27OperateLogViewController::kChartHeight + 8;
constexpr int kDayButtonTop = kMinutesTop + 26;
constexpr int kDayButtonSize = 34;
constexpr int kWeekdayTop = kDayButtonTop + kDayButtonSize + 6;
constexpr int kCaptionTop = kWeekdayTop + 30;
constexpr int kContentHeight = kCaptionTop + 30;
} // namespace

QZ_RX27OperateLogViewController::QZ_RX27OperateLogViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27OperateLogViewController"));
}

void QZ_RX27OperateLogViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    // The widgets and the day strings must exist before an answer comes, since filling the columns
    // reads both.
    initViewElemnts();
    httpCallQueryWeekData();
}

void QZ_RX27OperateLogViewController::initViewElemnts()
{
    setTitle(QZ_Localizable::text("使用记录"));
    setStyleSheet(QStringLiteral("QZ_RX27OperateLogViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    QZ_RX27DeletedDeviceGuard::install(this, [this] { return QZ_RX27Device::fromRecord(mHandleDevice_).imei; });

    mBgScrollView_ = new QScrollArea(this);
    mBgScrollView_->setObjectName(QStringLiteral("mBgScrollView"));
    mBgScrollView_->setFrameShape(QFrame::NoFrame);
    mBgScrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mBgScrollView_->viewport()->setAutoFillBackground(false);
    mContentView_ = new QWidget;
    mContentView_->setObjectName(QStringLiteral("mContentView"));
    // The scroll area takes ownership of the content widget but, as widgetResizable is off by
    // default, leaves its size alone; layoutColumns sets it.
    mBgScrollView_->setWidget(mContentView_);

    mDrawLineView_ = new QWidget(mContentView_);
    mDrawLineView_->setObjectName(QStringLiteral("mDrawLineView"));
    mDrawLineView_->setAttribute(Qt::WA_StyledBackground);
    mDrawLineView_->setStyleSheet(QStringLiteral("QWidget#mDrawLineView { background: rgb(244, 249, 255);"
                                                 " border-top: 1px dashed rgb(190, 215, 240);"
                                                 " border-bottom: 1px solid rgb(190, 190, 190); }"));
    // Below the circles, above the chart area's backdrop.
    mLineView_ = new QZ_RX27RecordLineView(mContentView_);

    // The days are fixed here and kept as text. The fill and the day buttons both read
    // mDayStrArr_, so a column keeps its date if midnight passes while the screen is open.
    const QList<QDate> days = QZ_RX27WeekUsage::columnDays(QZ_Clock::now().date());
    for (int i = 0; i < QZ_RX27WeekUsage::kDays; ++i) {
        const QDate &day = days.at(i);
        mDayStrArr_ << day.toString(QStringLiteral("yyyy-MM-dd"));

        auto *button = new QPushButton(QString::number(day.day()), mContentView_);
        button->setObjectName(QStringLiteral("dayButton%1").arg(i));
        button->setProperty("tag", kDayButtonTag + i);
        button->setProperty(QZ_LayoutIntent::kRoundProperty, true);
        button->setFont(QZ_ViewStyle::systemFont(14));
        // The first arg puts the colour in each %1, and the second puts 17 in %2, half the
        // button's size, which makes it round.
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: white;"
                                             " border: 1px solid %1; border-radius: %2px; }"
                                             "QPushButton:pressed { color: white; background: %1; }")
                                  .arg(QZ_AppColors::kHighlightBlue.name())
                                  .arg(kDayButtonSize / 2));
        connect(button, &QPushButton::clicked, this, [this, i] { checkOneDayAction(kDayButtonTag + i); });
        mBtnArr_ << button;

        auto *weekday = new QLabel(QZ_RX27WeekUsage::weekdayText(day), mContentView_);
        weekday->setObjectName(QStringLiteral("weekdayLabel%1").arg(i));
        weekday->setProperty("tag", 200 + i);
        weekday->setAlignment(Qt::AlignCenter);
        weekday->setFont(QZ_ViewStyle::systemFont(14));
        weekday->setStyleSheet(QZ_RX27WeekUsage::isWeekend(day) ? QStringLiteral("QLabel { color: red; }")
                                                                 : QStringLiteral("QLabel { color: %1; }")
                                                                     .arg(QZ_AppColors::kSecondaryText.name()));
        mWeekArr_ << weekday;

        // Shows 0 until an answer brings the minutes, and stays so if the request fails or is not
        // sent.
        auto *minutes = new QLabel(QStringLiteral("0"), mContentView_);
        minutes->setObjectName(QStringLiteral("minutesLabel%1").arg(i));
        minutes->setProperty("tag", 300 + i);
        minutes->setAlignment(Qt::AlignCenter);
        minutes->setFont(QZ_ViewStyle::systemFont(12));
        minutes->setStyleSheet(QStringLiteral("QLabel { color: %1; }")
            .arg(QZ_AppColors::kSecondaryText.name()));
        mMinArr_ << minutes;

        auto *circle = new QWidget(mContentView_);
        circle->setObjectName(QStringLiteral("circleView%1").arg(i));
        circle->setProperty("tag", 400 + i);
        circle->setProperty(QZ_LayoutIntent::kOverlayProperty, true);
        circle->setAttribute(Qt::WA_StyledBackground);
        circle->setStyleSheet(QStringLiteral("QWidget { background: white; border: 2px solid %1;"
                                             " border-radius: %2px; }")
                                  .arg(QZ_AppColors::kHighlightBlue.name())
                                  .arg(kCircleSize / 2));
        circle->resize(kCircleSize, kCircleSize);
        // Hidden until there is a value to show; the size set above stays, as placeCircle only
        // moves the circle.
        circle->hide();
        mCircleArr_ << circle;
    }
    mCaptionLabel = new QLabel(QZ_Localizable::text("每天使用时长(分钟)"), mContentView_);
    mCaptionLabel->setObjectName(QStringLiteral("captionLabel"));
    mCaptionLabel->setAlignment(Qt::AlignCenter);
    mCaptionLabel->setFont(QZ_ViewStyle::systemFont(12));
    mCaptionLabel->setStyleSheet(QStringLiteral("QLabel { color: gray; }"));
    layoutColumns();
}

void QZ_RX27OperateLogViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    if (!mBgScrollView_)
        return;
    mBgScrollView_->setGeometry(rect());
    layoutColumns();
}

void QZ_RX27OperateLogViewController::layoutColumns()
{
    // The least width is both margins plus one point per column, so the chart never gets a zero or
    // negative width.
    const int width = qMax(kSideMargin * 2 + QZ_RX27WeekUsage::kDays, this->width());
    mContentView_->resize(width, kContentHeight);
    const QRect chart(kSideMargin, kChartTop, width - 2 * kSideMargin, kChartHeight);
    mDrawLineView_->setGeometry(chart);
    // QRect::bottom() is y + height - 1, so the 1 added makes this view end at the chart's lower
    // edge.
    mLineView_->setGeometry(chart.x(), 0, chart.width(), chart.bottom() + 1);
    const qreal columnWidth = qreal(chart.width()) / QZ_RX27WeekUsage::kDays;
    for (int i = 0; i < QZ_RX27WeekUsage::kDays; ++i) {
        // Both edges are rounded from the fractional width, so neighbours share an edge and
        // rounding errors do not add up. With seven columns in a chart 335 wide, column 0 spans 20
        // to 68 with its centre at 44, and column 1 starts at 68.
        const int left = chart.x() + qRound(columnWidth * i);
        const int right = chart.x() + qRound(columnWidth * (i + 1));
        const int centre = chart.x() + qRound(columnWidth * (i + 0.5));
        mMinArr_.at(i)->setGeometry(left, kMinutesTop, right - left, 20);
        mBtnArr_.at(i)->setGeometry(centre - kDayButtonSize / 2, kDayButtonTop, kDayButtonSize, kDayButtonSize);
        mWeekArr_.at(i)->setGeometry(left, kWeekdayTop, right - left, 20);
        // Before an answer mCircleY is empty, and the hidden circles wait on the chart's lower
        // edge.
        placeCircle(i, i < mCircleY.size() ? mCircleY.at(i) : float(kChartHeight));
    }
    mCaptionLabel->setGeometry(kSideMargin, kCaptionTop, chart.width(), 20);
    for (QWidget *circle : std::as_const(mCircleArr_))
        circle->raise();
    QList<QPointF> points;
    // Runs after the circles are placed, because the points are read back from their geometry;
    // without data the list stays empty.
    for (int i = 0; i < mCircleY.size(); ++i)
        points << circleCentreInChart(i);
    mLineView_->setMPointsArr(points);
}

void QZ_RX27OperateLogViewController::placeCircle(int column, float yInChart)
{
    // Reads the chart's current geometry, so mDrawLineView_ must be placed first.
    const qreal columnWidth = qreal(mDrawLineView_->width()) / QZ_RX27WeekUsage::kDays;
    const QPointF centre = mDrawLineView_->pos() + QPointF(columnWidth * (column + 0.5), yInChart);
    mCircleArr_.at(column)->move(qRound(centre.x() - kCircleSize / 2.0), qRound(centre.y() - kCircleSize / 2.0));
}

QPointF QZ_RX27OperateLogViewController::circleCentreInChart(int column) const
{
    const QWidget *circle = mCircleArr_.value(column);
    if (!circle)
        return {};
    // QRectF keeps the exact middle: for a circle 12 wide at x 38 it gives 44, where
    // QRect::center() would give 43. With the chart at x 20 the result is 24.
    return QRectF(circle->geometry()).center() - QPointF(mDrawLineView_->pos());
}

void QZ_RX27OperateLogViewController::httpCallQueryWeekData()
{
    const QZ_RX27Device device = QZ_RX27Device::fromRecord(mHandleDevice_);
    // Without an imei or a relationship id no request goes out, and the columns stay at zero with
    // no circles.
    if (device.imei.isEmpty() || !device.relationshipId.isPresent())
        return;
    auto *request = new QZ_RX27Call<QZ_RX27QueryWeekUsage>(
        {device.imei, device.relationshipId, QZ_Clock::now().date().toString(QStringLiteral("yyyy-MM-dd"))},
        QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27OperateLogViewController::queryWeekDataRequestFinished);
    startRequest(request);
}

void QZ_RX27OperateLogViewController::queryWeekDataRequestFinished(QZ_HttpJob *job)
{
    endRequest(job);
    if (!job->status().good())
        return;
    fillViewWithData(QZ_RX27Call<QZ_RX27QueryWeekUsage>::of(job)->result().data);
}

void QZ_RX27OperateLogViewController::fillViewWithData(const QList<QZ_RX27DayTotal> &dayTotals)
{
    // Heights are appended in column order, so old ones must go first, or index i would still
    // point into an earlier answer.
    mCircleY.clear();
    for (int i = 0; i < QZ_RX27WeekUsage::kDays; ++i) {
        const QDate day = QDate::fromString(mDayStrArr_.at(i), QStringLiteral("yyyy-MM-dd"));
        const int minutes = QZ_RX27WeekUsage::minutesOn(dayTotals, day);
        mMinArr_.at(i)->setText(QZ_RX27WeekUsage::minutesText(minutes));
        // Worked out for the chart's height as last laid out, so a layout must have run before.
        // The circles move to the new heights in layoutColumns below.
        mCircleY << QZ_RX27WeekUsage::circleY(minutes, float(mDrawLineView_->height()));
        mCircleArr_.at(i)->show();
    }
    layoutColumns();
}

void QZ_RX27OperateLogViewController::checkOneDayAction(int tag)
{
    const int column = tag - kDayButtonTag;
    // The tag is turned back into a column, and one outside the week opens nothing.
    if (column < 0 || column >= mDayStrArr_.size())
        return;
    auto *day = new QZ_RX27DayRecordViewController;
    day->setMDeviceInfo(QZ_RX27DayRecordViewController::deviceOnDay(mHandleDevice_, mDayStrArr_.at(column)));
    pushScreen(day);
}
