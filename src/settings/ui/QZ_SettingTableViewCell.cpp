/*
 * Lays out and paints one menu row. The icon stays put, while the switch, arrow and texts are
 * placed from the row's width at each resize. fitTexts shares the middle between title and detail,
 * and must run again after a text or a part's visibility changes. Presses and setSelected share
 * one flag, which picks the background at the next paint.
 */
#include "QZ_SettingTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_SettingRowRecords.h"
#include "QZ_SettingSwitch.h"
#include "QZ_ViewStyle.h"

#include <QPainter>

#include <algorithm>

namespace {
QLabel *greyLabel(QWidget *parent, qreal points)
{
    auto *label = new QLabel(parent);
    label->setFont(QZ_ViewStyle::systemFont(points));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QZ_SettingRowRecords::detailGrey());
    label->setPalette(palette);
    return label;
}
} // namespace

QZ_SettingTableViewCell::QZ_SettingTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QZ_TapRow(parent), mReuseIdentifier(reuseIdentifier)
{
    setFixedHeight(kRowHeight);
    setAttribute(Qt::WA_StyledBackground, false);

    mIconImgview_ = new QLabel(this);
    mIconImgview_->setGeometry(20, 15, 30, 30);
    mIconImgview_->setScaledContents(true);

    mTitleLabel_ = greyLabel(this, 14);

    mSwitch_ = new QZ_SettingSwitch(this);
    mSwitch_->setOnTintColor(QZ_AppColors::kActionBlue);

    mDetailLabel_ = greyLabel(this, 12);
    mDetailLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    mAccesoryImgview_ = new QLabel(this);
    mAccesoryImgview_->setAlignment(Qt::AlignCenter);
    mAccesoryImgview_->setPixmap(QZ_ViewStyle::image(QStringLiteral("qz_arrow_right.png")).scaled(
        8, 14, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Within the constructor this runs this class's version even for a derived cell; an override
    // takes part from the first resize on.
    layoutParts();
}

void QZ_SettingTableViewCell::layoutParts()
{
    const int right = width();
    mSwitch_->move(right - 20 - mSwitch_->width(), (kRowHeight - mSwitch_->height()) / 2);
    mAccesoryImgview_->setGeometry(right - 40, 0, 20, kRowHeight);
    fitTexts();
}

int QZ_SettingTableViewCell::textsEnd() const
{
    // isVisibleTo asks whether the switch would show if the cell did. isVisible would be false for
    // a cell not yet on screen, and the texts would run under the switch.
    return mSwitch_->isVisibleTo(this) ? mSwitch_->x() : width() - 40;
}

void QZ_SettingTableViewCell::fitTexts()
{
    constexpr int kTitleX = 60;
    constexpr int kGap = 8;
    constexpr int kTitlePoints = 14;
    constexpr int kSmallestPoints = 11;
    // With a width of 375, no switch and a detail 50 wide, the texts end at 335 and end is 327.
    // detailWidth is 58, so the title gets 327 - 60 - 58 = 209, and the detail runs from 285 to
    // 335.
    const int end = textsEnd() - kGap;
    const QString detail = mDetailLabel_->isVisibleTo(this) ? mDetailLabel_->text() : QString();
    const int detailWidth = detail.isEmpty() ? 0 : mDetailLabel_->fontMetrics().horizontalAdvance(detail) + kGap;
    // The title shrinks its font to fit beside the detail rather than be cut.
    const int titleRoom = std::max(100, end - kTitleX - detailWidth);
    mTitleLabel_->setFont(QZ_ViewStyle::systemFontFitting(mTitleLabel_->text(), titleRoom, kTitlePoints, kSmallestPoints));
    // The detail takes its text's width at the row's right end; the title ends before it.
    const int detailRight = width() - 40;
    const int detailLeft = detail.isEmpty() ? detailRight : detailRight - (detailWidth - kGap);
    // The floor of 100 above serves the font choice and can exceed the real space. At a width of
    // 200 with no switch or detail, titleRoom is 100 but the label gets 160 - 8 - 60 = 92; a
    // negative rest becomes 0.
    mTitleLabel_->setGeometry(kTitleX, 17, std::max(0, std::min(titleRoom, detailLeft - kGap - kTitleX)), 25);
    mDetailLabel_->setGeometry(detailLeft, 20, detailRight - detailLeft, 20);
}

void QZ_SettingTableViewCell::setSelected(bool selected, bool)
{
    mSelected = selected;
    update();
}

void QZ_SettingTableViewCell::setSeparatorShown(bool shown)
{
    mSeparatorShown = shown;
    update();
}

void QZ_SettingTableViewCell::resizeEvent(QResizeEvent *event)
{
    QZ_TapRow::resizeEvent(event);
    layoutParts();
}

void QZ_SettingTableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The cell fills its whole background itself, so a changed flag needs only update().
    painter.fillRect(rect(), mSelected ? QZ_AppColors::kSelectedRow : QColor(Qt::white));
    if (mSeparatorShown) {
        painter.setPen(QZ_AppColors::kLightLine);
        // Drawn on the cell's last pixel row, 10 in from either side.
        painter.drawLine(10, height() - 1, width() - 10, height() - 1);
    }
}

void QZ_SettingTableViewCell::pressChanged(bool pressed)
{
    setSelected(pressed);
}
