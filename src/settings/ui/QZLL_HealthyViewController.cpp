/*
 * Builds a row of exclusive buttons from a constant table and shows the text that belongs to the
 * checked one. A click passes the button's id to showSegment(), which uses it as the index into
 * the same table.
 */
#include "QZLL_HealthyViewController.h"

#include "QZ_AppColors.h"
#include "QZ_Localizable.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
struct Segment {
    const char *title;
    const char *text;
};
// The order here is the order of the buttons. The loop in viewDidLoad() runs over the table's
// size, so a new row gets its button without further changes.
constexpr Segment kSegments[] = {
    {"久坐提醒", "手表在设定的时段内按间隔提醒宝贝起来活动一下"},
    {"睡眠监测", "手表在睡眠时段内记录宝贝的深睡和浅睡时长"},
    {"心率", "手表可以按需测量宝贝的心率"},
};
} // namespace

QZLL_HealthyViewController::QZLL_HealthyViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

void QZLL_HealthyViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("健康"));
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 12, 15, 12);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    mSegHealthy_ = new QButtonGroup(this);
    mSegHealthy_->setExclusive(true);
    for (int i = 0; i < int(std::size(kSegments)); ++i) {
        auto *button = new QPushButton(QZ_Localizable::text(kSegments[i].title), this);
        button->setCheckable(true);
        button->setFixedHeight(30);
        button->setStyleSheet(QStringLiteral(
            "QPushButton { border: 1px solid %1; color: %1; background: white; font-size: 14px; padding: 0 4px; }"
            "QPushButton:checked { background: %1; color: white; }").arg(QZ_AppColors::kActionBlue.name()));
        // The id must stay equal to the table index, because showSegment() reads the table with it
        // and checks no range.
        mSegHealthy_->addButton(button, i);
        segments->addWidget(button);
    }
    layout->addLayout(segments);
    mSegmentText = new QLabel(this);
    mSegmentText->setWordWrap(true);
    mSegmentText->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(QZ_AppColors::kHintText.name()));
    layout->addWidget(mSegmentText);
    layout->addStretch();
    // idClicked reports clicks, not setChecked(), so the first segment's text is set by the direct
    // call below. That call needs mSegmentText to exist already.
    connect(mSegHealthy_, &QButtonGroup::idClicked, this, &QZLL_HealthyViewController::showSegment);
    mSegHealthy_->button(0)->setChecked(true);
    showSegment(0);
}

void QZLL_HealthyViewController::showSegment(int index)
{
    mSegmentText->setText(QZ_Localizable::text(kSegments[index].text));
}
