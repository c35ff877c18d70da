/*
 * Lays out one day's activity and fills it with the figures it is handed. The constructor stacks
 * the ring block, the row of three figures and the week's stars. Afterwards clearViewContent()
 * resets everything to zero, while showFigures() writes the ring, target, steps, distance and
 * calories and leaves the stars alone. The percentages, distance and calories are worked out by
 * QZ_ActivityFigures, not here.
 */
#include "QZ_ActivityDayPage.h"

#include "QZ_ActivityFigures.h"
#include "QZ_ActivityWeekStars.h"
#include "QZ_AppColors.h"
#include "QZ_DrawCircleView.h"
#include "QZ_Localizable.h"
#include "QZ_LocalizedForms.h"
#include "QZ_ViewStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kRingSide = 170;

QLabel *label(const QString &text, qreal points, QWidget *parent)
{
    auto *view = new QLabel(text, parent);
    view->setFont(QZ_ViewStyle::systemFont(points));
    view->setAlignment(Qt::AlignCenter);
    return view;
}

QPushButton *arrowButton(const QString &objectName, bool pointsRight, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    // Both arrows come from one image that points right; the left one is mirrored by a horizontal
    // scale of -1.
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

QZ_ActivityDayPage::QZ_ActivityDayPage(std::function<QString()> shownDay, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("activityPage"));
    setAutoFillBackground(true);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 12);
    // The ring block stands centred between the header and the bottom block.
    page->addStretch(1);
    page->addWidget(buildRingBlock());
    page->addStretch(1);
    page->addWidget(buildFigures());
    page->addSpacing(16);
    // shownDay is moved into the stars and must not be used in this constructor afterwards.
    mWeekStars = new QZ_ActivityWeekStars(std::move(shownDay), this);
    page->addWidget(mWeekStars);
}

QWidget *QZ_ActivityDayPage::buildRingBlock()
{
    auto *block = new QWidget(this);
    auto *row = new QHBoxLayout(block);
    row->setContentsMargins(8, 0, 8, 0);
    mLeftBtn = arrowButton(QStringLiteral("leftArrow"), false, block);
    mRightBtn = arrowButton(QStringLiteral("rightArrow"), true, block);
    // An arrow that is hidden keeps its place, so the ring never moves.
    for (QPushButton *arrow : {mLeftBtn, mRightBtn}) {
        // sizePolicy() returns a copy, so the changed policy has to be set back on the button to
        // take effect.
        QSizePolicy policy = arrow->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        arrow->setSizePolicy(policy);
    }

    auto *back = new QWidget(block);
    back->setFixedSize(kRingSide, kRingSide);
    mCircleView = new QZ_DrawCircleView(QZ_AppColors::kActivityBlue, QZ_AppColors::kActivityBlue, 0, back);
    mCircleView->setGeometry(back->rect());
    // Created after the circle view and with the same parent, so it lies on top and hides the
    // middle of the circle.
    auto *inner = new QWidget(back);
    // The inset is the visible width of the ring. The inner widget measures 170 - 2 * 14 = 142,
    // and a corner radius of half that, 71, makes it a full disc.
    const int inset = 14;
    inner->setGeometry(back->rect().adjusted(inset, inset, -inset, -inset));
    inner->setObjectName(QStringLiteral("ringInner"));
    inner->setAttribute(Qt::WA_StyledBackground);
    // The selector names this widget alone, so the white background and the round corners do not
    // spread to the labels and the button inside it.
    inner->setStyleSheet(QStringLiteral("#ringInner { background: white; border-radius: %1px; }").arg((kRingSide - 2 * inset) / 2));
    auto *column = new QVBoxLayout(inner);
    column->setSpacing(2);
    mPercentLabel = label(QStringLiteral("0%"), 30, inner);
    mPercentLabel->setObjectName(QStringLiteral("percentLabel"));
    auto *targetRow = new QHBoxLayout;
    // The stretches at both ends of the row keep the caption, target and unit together in the
    // centre however long the target number gets.
    targetRow->addStretch(1);
    targetRow->addWidget(label(QZ_Localizable::text("目标"), 13, inner));
    mTargetBtn = new QPushButton(QStringLiteral("0"), inner);
    mTargetBtn->setObjectName(QStringLiteral("targetButton"));
    mTargetBtn->setFlat(true);
    mTargetBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; text-decoration: underline; }").arg(QZ_AppColors::kActivityBlue.name()));
    targetRow->addWidget(mTargetBtn);
    targetRow->addWidget(label(QZ_Localizable::text("步"), 13, inner));
    targetRow->addStretch(1);
    column->addStretch(1);
    column->addWidget(mPercentLabel);
    column->addLayout(targetRow);
    column->addStretch(1);

    row->addWidget(mLeftBtn);
    // Equal stretches on both sides keep the ring midway between the arrows, which have the same
    // fixed width.
    row->addStretch(1);
    row->addWidget(back);
    row->addStretch(1);
    row->addWidget(mRightBtn);
    return block;
}

QWidget *QZ_ActivityDayPage::buildFigures()
{
    auto *figures = new QWidget(this);
    auto *row = new QHBoxLayout(figures);
    // Builds one cell, the value above its caption, and returns the value label so that it can be
    // kept for later updates. Each cell gets the same stretch factor, so the three share the width
    // evenly.
    const auto column = [figures, row](const QString &title, const QString &objectName) {
        auto *cell = new QVBoxLayout;
        // The value starts blank; clearViewContent() or showFigures() has to run before any figure
        // can be read here.
        QLabel *value = label(QString(), 17, figures);
        value->setObjectName(objectName);
        cell->addWidget(value);
        QLabel *name = label(title, 13, figures);
        name->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kDetailText.name()));
        cell->addWidget(name);
        row->addLayout(cell, 1);
        return value;
    };
    mDistanceLabel = column(QZ_Localizable::text("路程"), QStringLiteral("distanceLabel"));
    mStepsLabel = column(QZ_Localizable::text("步数"), QStringLiteral("stepsLabel"));
    mKcalLabel = column(QZ_Localizable::text("卡路里"), QStringLiteral("kcalLabel"));
    return figures;
}

void QZ_ActivityDayPage::clearViewContent()
{
    // The stars are emptied together with the figures, so nothing of the day shown before remains
    // on the page.
    mWeekStars->clear();
    mTargetBtn->setText(QStringLiteral("0"));
    mPercentLabel->setText(QStringLiteral("0%"));
    mCircleView->modifyPercent(0);
    mDistanceLabel->setText(QStringLiteral("0") + QZ_Localizable::text("米"));
    mStepsLabel->setText(QZ_LocalizedForms::counted("%n步", 0));
    mKcalLabel->setText(QStringLiteral("0") + QZ_Localizable::text("大卡"));
}

void QZ_ActivityDayPage::showFigures(qint64 steps, qint64 target, const QVariantMap &device)
{
    mTargetBtn->setText(QString::number(target));
    // The text and the ring are worked out by separate helpers from the same steps and target, so
    // both must be given the same pair to agree.
    mPercentLabel->setText(QZ_ActivityFigures::percentText(steps, target));
    mCircleView->modifyPercent(QZ_ActivityFigures::ringPercent(steps, target));
    // A missing or non-numeric height or weight becomes 0 here and is passed on as 0.
    const float height = device.value(QStringLiteral("height")).toFloat();
    const float weight = device.value(QStringLiteral("weight")).toFloat();
    // The distance is worked out first because the calories below are derived from it.
    const QString distance = QZ_ActivityFigures::getDistanceWithSteps(steps, height);
    mStepsLabel->setText(QZ_LocalizedForms::counted("%n步", int(steps)));
    mDistanceLabel->setText(distance + QZ_Localizable::text("米"));
    // The calories start from the distance text turned back into a number, so they follow the
    // figure shown on the page. The unit is added only to the label; with it in the text,
    // toFloat() would fail and give 0.
    mKcalLabel->setText(QZ_ActivityFigures::getKcalByDistance(distance.toFloat(), weight) + QZ_Localizable::text("大卡"));
}
