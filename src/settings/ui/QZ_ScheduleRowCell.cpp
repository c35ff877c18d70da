/*
 * Builds one schedule row: a line with the start time, an optional end time and a switch, and
 * below it a repeat line that can be hidden. The setters fill in texts and change the row's shape,
 * while the row itself reports a leftward swipe through swipedOpen. A swipe does not bring up the
 * delete button; that takes a call to setDeleteShown. The delete button and the button over the
 * repeat line lie outside the layouts, so resizeEvent has to place them.
 */
#include "QZ_ScheduleRowCell.h"

#include "QZ_AppColors.h"
#include "QZ_ClockText.h"
#include "QZ_Localizable.h"
#include "QZ_SettingSwitch.h"
#include "QZ_TimeButton.h"
#include "QZ_ViewStyle.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The leftward travel in pixels that a drag must exceed to count as a swipe.
constexpr int kSwipeDistance = 30;
constexpr int kDeleteWidth = 70;
} // namespace

QZ_ScheduleRowCell::QZ_ScheduleRowCell(bool withEndTime, bool withWeekLine, QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *timeLine = new QWidget(this);
    timeLine->setFixedHeight(kTimeLineHeight);
    auto *times = new QHBoxLayout(timeLine);
    times->setContentsMargins(15, 0, 15, 0);
    times->setSpacing(8);
    mStartBtn = new QZ_TimeButton(QString(), this);
    times->addWidget(mStartBtn);
    // A row without an end time gets neither arrow nor end button, which is why setTimes checks
    // mEndBtn.
    if (withEndTime) {
        mArrow = new QLabel(this);
        mArrow->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzset_to.png")));
        times->addWidget(mArrow);
        mEndBtn = new QZ_TimeButton(QString(), this);
        times->addWidget(mEndBtn);
    }
    times->addStretch();
    mEnableSwitch = new QZ_SettingSwitch(this);
    mEnableSwitch->setCheckable(true);
    times->addWidget(mEnableSwitch);
    column->addWidget(timeLine);

    mWeekBackView = new QWidget(this);
    mWeekBackView->setFixedHeight(kWeekLineHeight);
    auto *week = new QHBoxLayout(mWeekBackView);
    week->setContentsMargins(15, 0, 15, 0);
    auto *title = new QLabel(QZ_Localizable::text("重复时间") + QLatin1Char(':'), mWeekBackView);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 12pt;").arg(QZ_AppColors::kHintText.name()));
    week->addWidget(title);
    mWeekRepeatLabel = new QLabel(mWeekBackView);
    mWeekRepeatLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 12pt;")
        .arg(QZ_AppColors::kHintText.name()));
    mWeekRepeatLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    week->addWidget(mWeekRepeatLabel, 1);
    auto *arrow = new QLabel(mWeekBackView);
    arrow->setPixmap(QZ_ViewStyle::image(QStringLiteral("qz_arrow_right.png")));
    week->addWidget(arrow);
    // A see-through button created after the labels, so it lies above them and takes clicks
    // anywhere on the repeat line.
    mRepeatTimeBtn = new QPushButton(mWeekBackView);
    mRepeatTimeBtn->setFlat(true);
    mRepeatTimeBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    column->addWidget(mWeekBackView);
    // Called once mWeekBackView exists; it also gives the row its first fixed height.
    setWeekLineShown(withWeekLine);

    mDeleteBtn = new QPushButton(QZ_Localizable::text("删除"), this);
    mDeleteBtn->setStyleSheet(QStringLiteral("QPushButton { background: #ff3b30; color: white; border: none; font-size: 14pt; }"));
    mDeleteBtn->hide();
}

void QZ_ScheduleRowCell::setTimes(const QString &start, const QString &end)
{
    mStartBtn->setText(QZ_ClockText::titleFromWire(start));
    // In a row with a start time only, the end value is ignored.
    if (mEndBtn)
        mEndBtn->setText(QZ_ClockText::titleFromWire(end));
}

void QZ_ScheduleRowCell::setRepeatText(const QString &text)
{
    // Shrinks to fit: a long run of day names gets a smaller font.
    QFont font = mWeekRepeatLabel->font();
    font.setPointSizeF(text.size() > 14 ? 9 : 12);
    mWeekRepeatLabel->setFont(font);
    mWeekRepeatLabel->setText(text);
}

void QZ_ScheduleRowCell::setWeekLineShown(bool shown)
{
    mWeekBackView->setVisible(shown);
    // The height must follow the visibility, or a hidden repeat line would leave an empty strip.
    setFixedHeight(kTimeLineHeight + (shown ? kWeekLineHeight : 0));
}

void QZ_ScheduleRowCell::setDeleteShown(bool shown)
{
    mDeleteBtn->setGeometry(width() - kDeleteWidth, 0, kDeleteWidth, height());
    mDeleteBtn->setVisible(shown);
    // Raised so that it covers the right end of the row, switch included, instead of pushing it
    // aside.
    mDeleteBtn->raise();
}

void QZ_ScheduleRowCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // rect() fits because the button is a child of mWeekBackView and its coordinates start there.
    mRepeatTimeBtn->setGeometry(mWeekBackView->rect());
    mDeleteBtn->setGeometry(width() - kDeleteWidth, 0, kDeleteWidth, height());
}

void QZ_ScheduleRowCell::mousePressEvent(QMouseEvent *event)
{
    mPressX = int(event->position().x());
    QWidget::mousePressEvent(event);
}

void QZ_ScheduleRowCell::mouseReleaseEvent(QMouseEvent *event)
{
    // Only leftward travel counts: pressed at 200, a release at 169 is 31 and reports a swipe,
    // while one at 170 is 30 and does not. A negative mPressX means no press is being tracked.
    if (mPressX >= 0 && mPressX - int(event->position().x()) > kSwipeDistance)
        emit swipedOpen();
    mPressX = -1;
    QWidget::mouseReleaseEvent(event);
}

void QZ_ScheduleRowCell::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QZ_AppColors::kLightLine);
    // The divider between the two lines is drawn only while there is a repeat line to divide off.
    if (mWeekBackView->isVisible())
        painter.drawLine(15, kTimeLineHeight, width(), kTimeLineHeight);
    // The last pixel row is height() - 1; a line at height() would fall outside the widget.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
