/*
 * Shows a row of seven stars and three text lines for one week of activity. A request for a day is
 * first looked up in the kept week and drawn at once when found there. Otherwise the record and
 * days go to the evaluator, whose answer is drawn and kept only if the page still shows the day it
 * was judged for. Both ways end in the same drawing step, so stars and texts always agree.
 */
#include "QZ_ActivityWeekStars.h"

#include "QZ_ActivityStarEvaluator.h"
#include "QZ_AppColors.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_Localizable.h"
#include "QZ_LocalizedForms.h"
#include "QZ_SocketKeys.h"
#include "QZ_ViewStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kStarSide = 28;
constexpr int kDaysOfWeek = 7;
// drawWeekStars writes to text indexes 0 to 2, so there must be at least three labels.
constexpr int kTextLines = 3;
} // namespace

QZ_ActivityWeekStars::QZ_ActivityWeekStars(std::function<QString()> shownDay, QWidget *parent)
    : QWidget(parent), mShownDay(std::move(shownDay)), mStarEvaluator(new QZ_ActivityStarEvaluator(this))
{
    connect(mStarEvaluator, &QZ_ActivityStarEvaluator::evaluated, this, &QZ_ActivityWeekStars::starsEvaluated);
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    // Equal stretches before and after the stars keep the row centred at any width.
    row->addStretch(1);
    for (int i = 0; i < kDaysOfWeek; ++i) {
        auto *star = new QLabel(this);
        star->setFixedSize(kStarSide, kStarSide);
        star->setScaledContents(true);
        mStarViews << star;
        row->addWidget(star);
    }
    row->addStretch(1);
    column->addLayout(row);
    for (int i = 0; i < kTextLines; ++i) {
        auto *text = new QLabel(this);
        text->setFont(QZ_ViewStyle::systemFont(14));
        text->setAlignment(Qt::AlignCenter);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kSecondaryText.name()));
        mStarTextLabels << text;
        column->addWidget(text);
    }
}

QStringList QZ_ActivityWeekStars::starTexts() const
{
    QStringList texts;
    for (QLabel *text : mStarTextLabels)
        texts << text->text();
    return texts;
}

void QZ_ActivityWeekStars::clear()
{
    for (QLabel *star : std::as_const(mStarViews))
        star->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzstep_starnull.png")));
    for (QLabel *text : std::as_const(mStarTextLabels))
        text->clear();
}

void QZ_ActivityWeekStars::dropWeekCaches()
{
    mOneWeekStrArr_.clear();
    mOneWeekStarArr_.clear();
}

void QZ_ActivityWeekStars::showWeekFinishStars(const QVariantMap &record, const QVariantList &days, const QString &today)
{
    // A record without a date changes nothing: the stars drawn before stay.
    const QString day = record.value(QZ_SocketKeys::kActiveDate).toString();
    if (day.isEmpty())
        return;
    // Both kept lists must be filled and hold the day. dropWeekCaches empties them, which forces a
    // new judgement for the next day shown.
    if (!mOneWeekStrArr_.isEmpty() && !mOneWeekStarArr_.isEmpty() && mOneWeekStrArr_.contains(day)) {
        drawWeekStars({day, mOneWeekStrArr_, mOneWeekStarArr_});
        return;
    }
    // Judged on the worker over copies; the result comes back here.
    mStarEvaluator->schedule({record, days, today, QZ_ActivityWeek::startsOnMonday(QZ_CommonViewMethod::getPreferredLanguage())});
}

void QZ_ActivityWeekStars::starsEvaluated(const QZ_ActivityWeek::Stars &stars)
{
    if (stars.shownDay != mShownDay())
        return; // the page has moved on
    // Kept before drawing, so the next request for a day of this week takes the direct path in
    // showWeekFinishStars.
    mOneWeekStrArr_ = stars.weekDays;
    mOneWeekStarArr_ = stars.lit;
    drawWeekStars(stars);
}

void QZ_ActivityWeekStars::drawWeekStars(const QZ_ActivityWeek::Stars &stars)
{
    int litCount = 0;
    // Bounded by both lists: a shorter result leaves the remaining stars as they were. With lit,
    // unlit, lit the count ends at 2, and the second text line is built from that 2.
    for (qsizetype i = 0; i < mStarViews.size() && i < stars.lit.size(); ++i) {
        const bool lit = stars.lit.at(i);
        litCount += lit ? 1 : 0;
        mStarViews.at(i)->setPixmap(QZ_ViewStyle::image(lit ? QStringLiteral("qzstep_star.png") : QStringLiteral("qzstep_starnull.png")));
    }
    mStarTextLabels.at(0)->setText(QZ_Localizable::text("经鉴定") + QLatin1Char(':'));
    mStarTextLabels.at(1)->setText(QZ_LocalizedForms::counted("您的孩子已经点亮了%n颗星", litCount));
    mStarTextLabels.at(2)->setText(QZ_Localizable::text("快快准备给予奖励吧!"));
}
