// The activity page: its views, the day shown and the week stars. Requests and replies are in
// QZ_ActivityViewControllerReplies.cpp, the date panel in QZ_ActivityViewControllerDatePanel.cpp.
#include "QZ_ActivityViewController.h"

#include "QZ_ActivityFigures.h"
#include "QZ_ActivityStarEvaluator.h"
#include "QZ_ActivityTargetPanel.h"
#include "QZ_AnalyticsService.h"
#include "QZ_Clock.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_DrawCircleView.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kRingColor(9, 148, 253);
constexpr int kRingSide = 170;
constexpr int kHeadSide = 56;
constexpr int kStarSide = 28;

QLabel *label(const QString &text, qreal points, QWidget *parent, Qt::Alignment alignment = Qt::AlignCenter)
{
    auto *view = new QLabel(text, parent);
    view->setFont(QZ_ViewStyle::systemFont(points));
    view->setAlignment(alignment);
    return view;
}

QPushButton *arrowButton(const QString &objectName, bool pointsRight, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    QPixmap arrow = QZ_ViewStyle::image(QStringLiteral("qz_arrow_right.png"));
    if (!pointsRight)
        arrow = arrow.transformed(QTransform().scale(-1, 1));
    button->setIcon(arrow);
    button->setIconSize(QSize(16, 28));
    button->setFixedSize(44, 60);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}
} // namespace

QZ_ActivityViewController::QZ_ActivityViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    mStarEvaluator = new QZ_ActivityStarEvaluator(this);
    connect(mStarEvaluator, &QZ_ActivityStarEvaluator::evaluated, this, &QZ_ActivityViewController::starsEvaluated);
}

QZ_ActivityViewController::~QZ_ActivityViewController()
{
    hideNetHud();
}

QVariantMap QZ_ActivityViewController::selectedDevice() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo();
}

QString QZ_ActivityViewController::today() const
{
    return QZ_ActivityDays::dayText(QZ_Clock::now().date());
}

bool QZ_ActivityViewController::isToday(const QString &dayText) const
{
    return dayText.left(8) == today().left(8);
}

// ---- lifecycle -------------------------------------------------------------------------------

void QZ_ActivityViewController::viewDidLoad()
{
    QZ_BaseEditViewController::viewDidLoad();
    hearWatchReplies();
    createNaviBackBtn();
    mCalendarBtn = createNaviRightBtnWithSelector(QZ_Localizable::text("日历"), [this] { calendarButtonTapped(); });
    buildPage();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("S"));
    getOneMonthDataFromNow();
}

void QZ_ActivityViewController::viewWillDisappear()
{
    QZ_BaseEditViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("S"));
}

void QZ_ActivityViewController::getOneMonthDataFromNow()
{
    // Calendar days: thirty days back is a date, whatever the clock did in between.
    const QDate now = QZ_Clock::now().date();
    const QString todayText = QZ_ActivityDays::dayText(now);
    const QString spanStart = QZ_ActivityDays::dayText(now.addDays(-(kSpanDays - 1)));
    socketCall_getOneMonthActivity(spanStart, todayText);
    mShowTimeStr_ = todayText;
    mLastRequestTime_ = spanStart;
    setTitle(QZ_Localizable::text("运动量"));
    clearViewContent();
    mRightBtn->setVisible(false);
    if (QZ_SystemConfig::shareSystemConfig()->watchHasStepSyncFunction(selectedDevice()))
        socketCall_notifyWatchUploadStep();
}

// ---- views -----------------------------------------------------------------------------------

void QZ_ActivityViewController::buildPage()
{
    setStyleSheet(QStringLiteral("QZ_ActivityViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(buildHeader());
    mPage = new QWidget(this);
    mPage->setObjectName(QStringLiteral("activityPage"));
    mPage->setAutoFillBackground(true);
    auto *page = new QVBoxLayout(mPage);
    page->setContentsMargins(0, 0, 0, 12);
    // The ring block stands centred between the header and the bottom block.
    page->addStretch(1);
    page->addWidget(buildRingBlock());
    page->addStretch(1);
    page->addWidget(buildFigures());
    page->addSpacing(16);
    page->addWidget(buildStars());
    outer->addWidget(mPage, 1);
}

QWidget *QZ_ActivityViewController::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("activityHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#activityHeader { background: %1; } QLabel { color: white; }").arg(kRingColor.name()));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 10);
    mHeadView = new QLabel(header);
    mHeadView->setFixedSize(kHeadSide, kHeadSide);
    mHeadView->setScaledContents(true);
    mHeadView->setMask(QRegion(0, 0, kHeadSide, kHeadSide, QRegion::Ellipse));
    const QVariantMap device = selectedDevice();
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QImage head = data->getOneDeviceHeadImg(device.value(QStringLiteral("wearID")));
    mHeadView->setPixmap(head.isNull() ? QZ_ViewStyle::image(data->getDefaultHeadImg(device.value(QStringLiteral("imei")).toString()))
                                       : QPixmap::fromImage(head));
    mNameLabel = label(device.value(QStringLiteral("wearName")).toString(), 17, header, Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(mHeadView);
    row->addSpacing(12);
    row->addWidget(mNameLabel, 1);
    return header;
}

QWidget *QZ_ActivityViewController::buildRingBlock()
{
    auto *block = new QWidget(mPage);
    auto *row = new QHBoxLayout(block);
    row->setContentsMargins(8, 0, 8, 0);
    mLeftBtn = arrowButton(QStringLiteral("leftArrow"), false, block);
    mRightBtn = arrowButton(QStringLiteral("rightArrow"), true, block);
    connect(mLeftBtn, &QPushButton::clicked, this, &QZ_ActivityViewController::leftBtnAction);
    connect(mRightBtn, &QPushButton::clicked, this, &QZ_ActivityViewController::rightBtnAction);
    // An arrow that is hidden keeps its place, so the ring never moves.
    for (QPushButton *arrow : {mLeftBtn, mRightBtn}) {
        QSizePolicy policy = arrow->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        arrow->setSizePolicy(policy);
    }

    auto *back = new QWidget(block);
    back->setFixedSize(kRingSide, kRingSide);
    mCircleView = new QZ_DrawCircleView(kRingColor, kRingColor, 0, back);
    mCircleView->setGeometry(back->rect());
    auto *inner = new QWidget(back);
    const int inset = 14;
    inner->setGeometry(back->rect().adjusted(inset, inset, -inset, -inset));
    inner->setObjectName(QStringLiteral("ringInner"));
    inner->setAttribute(Qt::WA_StyledBackground);
    inner->setStyleSheet(QStringLiteral("#ringInner { background: white; border-radius: %1px; }").arg((kRingSide - 2 * inset) / 2));
    auto *column = new QVBoxLayout(inner);
    column->setSpacing(2);
    mPercentLabel = label(QStringLiteral("0%"), 30, inner);
    mPercentLabel->setObjectName(QStringLiteral("percentLabel"));
    auto *targetRow = new QHBoxLayout;
    targetRow->addStretch(1);
    targetRow->addWidget(label(QZ_Localizable::text("目标"), 13, inner));
    mTargetBtn = new QPushButton(QStringLiteral("0"), inner);
    mTargetBtn->setObjectName(QStringLiteral("targetButton"));
    mTargetBtn->setFlat(true);
    mTargetBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; text-decoration: underline; }").arg(kRingColor.name()));
    connect(mTargetBtn, &QPushButton::clicked, this, &QZ_ActivityViewController::editBtnAction);
    targetRow->addWidget(mTargetBtn);
    targetRow->addWidget(label(QZ_Localizable::text("步"), 13, inner));
    targetRow->addStretch(1);
    column->addStretch(1);
    column->addWidget(mPercentLabel);
    column->addLayout(targetRow);
    column->addStretch(1);

    row->addWidget(mLeftBtn);
    row->addStretch(1);
    row->addWidget(back);
    row->addStretch(1);
    row->addWidget(mRightBtn);
    return block;
}

QWidget *QZ_ActivityViewController::buildFigures()
{
    auto *figures = new QWidget(mPage);
    auto *row = new QHBoxLayout(figures);
    const auto column = [figures, row](const QString &title, const QString &objectName) {
        auto *cell = new QVBoxLayout;
        QLabel *value = label(QString(), 17, figures);
        value->setObjectName(objectName);
        cell->addWidget(value);
        QLabel *name = label(title, 13, figures);
        name->setStyleSheet(QStringLiteral("color: #888888;"));
        cell->addWidget(name);
        row->addLayout(cell, 1);
        return value;
    };
    mDistanceLabel = column(QZ_Localizable::text("路程"), QStringLiteral("distanceLabel"));
    mStepsLabel = column(QZ_Localizable::text("步数"), QStringLiteral("stepsLabel"));
    mKcalLabel = column(QZ_Localizable::text("卡路里"), QStringLiteral("kcalLabel"));
    return figures;
}

QWidget *QZ_ActivityViewController::buildStars()
{
    auto *stars = new QWidget(mPage);
    auto *column = new QVBoxLayout(stars);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (int i = 0; i < 7; ++i) {
        auto *star = new QLabel(stars);
        star->setFixedSize(kStarSide, kStarSide);
        star->setScaledContents(true);
        mStarViews << star;
        row->addWidget(star);
    }
    row->addStretch(1);
    column->addLayout(row);
    for (int i = 0; i < 3; ++i) {
        QLabel *text = label(QString(), 14, stars);
        text->setStyleSheet(QStringLiteral("color: #666666;"));
        mStarTextLabels << text;
        column->addWidget(text);
    }
    return stars;
}

QZ_ActivityTargetPanel *QZ_ActivityViewController::targetPanel() const
{
    return mTargetPanel;
}

QStringList QZ_ActivityViewController::starTexts() const
{
    QStringList texts;
    for (QLabel *text : mStarTextLabels)
        texts << text->text();
    return texts;
}

// ---- the day shown ---------------------------------------------------------------------------

void QZ_ActivityViewController::clearViewContent()
{
    for (QLabel *star : std::as_const(mStarViews))
        star->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzstep_starnull.png")));
    for (QLabel *text : std::as_const(mStarTextLabels))
        text->clear();
    mTargetBtn->setText(QStringLiteral("0"));
    mPercentLabel->setText(QStringLiteral("0%"));
    mCircleView->modifyPercent(0);
    mDistanceLabel->setText(QStringLiteral("0") + QZ_Localizable::text("米"));
    mStepsLabel->setText(QStringLiteral("0") + QZ_Localizable::text("步"));
    mKcalLabel->setText(QStringLiteral("0") + QZ_Localizable::text("大卡"));
}

void QZ_ActivityViewController::showActivity()
{
    clearViewContent();
    setTitle(QStringLiteral("%1.%2.%3").arg(mShowTimeStr_.mid(0, 4), mShowTimeStr_.mid(4, 2), mShowTimeStr_.mid(6, 2)));
    const QVariantMap record = mActivityArr_.recordOfDay(mShowTimeStr_);
    const bool todayPage = isToday(mShowTimeStr_);
    mTargetBtn->setEnabled(todayPage);
    mRightBtn->setVisible(!todayPage);
    mLeftBtn->setVisible(mShowTimeStr_ != mLastRequestTime_);

    const qint64 steps = QZ_ActivityDays::stepsOf(record);
    const qint64 target = QZ_ActivityDays::targetOf(record);
    mTargetBtn->setText(QString::number(target));
    mPercentLabel->setText(QZ_ActivityFigures::percentText(steps, target));
    mCircleView->modifyPercent(QZ_ActivityFigures::ringPercent(steps, target));
    if (target == 0 && todayPage)
        editBtnAction();

    const QVariantMap device = selectedDevice();
    const float height = device.value(QStringLiteral("height")).toFloat();
    const float weight = device.value(QStringLiteral("weight")).toFloat();
    const QString distance = QZ_ActivityFigures::getDistanceWithSteps(steps, height);
    mStepsLabel->setText(QString::number(steps) + QZ_Localizable::text("步"));
    mDistanceLabel->setText(distance + QZ_Localizable::text("米"));
    mKcalLabel->setText(QZ_ActivityFigures::getKcalByDistance(distance.toFloat(), weight) + QZ_Localizable::text("大卡"));
    showWeekFinishStars(record);
}

void QZ_ActivityViewController::dropWeekCaches()
{
    mOneWeekStrArr_.clear();
    mOneWeekStarArr_.clear();
}

void QZ_ActivityViewController::showWeekFinishStars(const QVariantMap &record)
{
    const QString day = record.value(QStringLiteral("activeDate")).toString();
    if (day.isEmpty())
        return;
    if (!mOneWeekStrArr_.isEmpty() && !mOneWeekStarArr_.isEmpty() && mOneWeekStrArr_.contains(day)) {
        drawWeekStars({day, mOneWeekStrArr_, mOneWeekStarArr_});
        return;
    }
    // Judged on the worker over copies; the result comes back here.
    mStarEvaluator->schedule({record, mActivityArr_.records(), today(),
                              QZ_ActivityWeek::startsOnMonday(QZ_CommonViewMethod::getPreferredLanguage())});
}

void QZ_ActivityViewController::starsEvaluated(const QZ_ActivityWeek::Stars &stars)
{
    if (stars.shownDay != mShowTimeStr_)
        return; // the page has moved on
    mOneWeekStrArr_ = stars.weekDays;
    mOneWeekStarArr_ = stars.lit;
    drawWeekStars(stars);
}

void QZ_ActivityViewController::drawWeekStars(const QZ_ActivityWeek::Stars &stars)
{
    int litCount = 0;
    for (qsizetype i = 0; i < mStarViews.size() && i < stars.lit.size(); ++i) {
        const bool lit = stars.lit.at(i);
        litCount += lit ? 1 : 0;
        mStarViews.at(i)->setPixmap(QZ_ViewStyle::image(lit ? QStringLiteral("qzstep_star.png") : QStringLiteral("qzstep_starnull.png")));
    }
    mStarTextLabels.at(0)->setText(QZ_Localizable::text("经鉴定") + QLatin1Char(':'));
    mStarTextLabels.at(1)->setText(QZ_Localizable::text("您的孩子已经点亮了") + QString::number(litCount) + QZ_Localizable::text("颗星"));
    mStarTextLabels.at(2)->setText(QZ_Localizable::text("快快准备给予奖励吧!"));
}

// ---- moving between days ---------------------------------------------------------------------

void QZ_ActivityViewController::moveShownDay(int days)
{
    mShowTimeStr_ = QZ_ActivityDays::dayText(QZ_ActivityDays::dateOfDayText(mShowTimeStr_).addDays(days));
}

void QZ_ActivityViewController::leftBtnAction()
{
    playPageSlide(true);
    moveShownDay(-1);
    mLeftBtn->setVisible(mShowTimeStr_ != mLastRequestTime_);
    showActivity();
}

void QZ_ActivityViewController::rightBtnAction()
{
    playPageSlide(false);
    moveShownDay(1);
    if (isToday(mShowTimeStr_)) {
        mRightBtn->setVisible(false);
        socketCall_getTodayActivity(mShowTimeStr_.left(8));
    } else {
        mRightBtn->setVisible(true);
    }
    showActivity();
}

void QZ_ActivityViewController::playPageSlide(bool towardsRight)
{
    // The day that was shown slides away on a picture of itself, uncovering the new one.
    auto *picture = new QLabel(this);
    picture->setPixmap(mPage->grab());
    picture->setGeometry(mPage->geometry());
    picture->setAutoFillBackground(true);
    picture->show();
    auto *slide = new QPropertyAnimation(picture, "pos", picture);
    slide->setDuration(int(kPageTransitionMsecs));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setStartValue(picture->pos());
    slide->setEndValue(picture->pos() + QPoint(towardsRight ? width() : -width(), 0));
    connect(slide, &QPropertyAnimation::finished, picture, &QObject::deleteLater);
    slide->start();
}
