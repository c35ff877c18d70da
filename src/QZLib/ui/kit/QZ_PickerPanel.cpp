/*
 * Builds a panel as a child of a screen widget, fills it with the wheels its form needs and
 * animates its position between just below the screen and the screen's bottom edge. A turn of a
 * wheel comes back through the lambda connected in makeWheels(), which first corrects the date or
 * time and then emits valueChanged(). The chosen date lives in mDate and the wheels are refilled
 * from it, while the chosen time is held only by the wheels' current rows. The close button and a
 * press on the backdrop only emit closeRequested(); sliding down is left to whoever listens.
 */
#include "QZ_PickerPanel.h"

#include "QZ_AppColors.h"
#include "QZ_Clock.h"
#include "QZ_PickerWheel.h"
#include "QZ_ViewStyle.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int kPickerSideMargin = 20;
constexpr int kCloseButtonSize = 30;

// Rows of zero-padded numbers, both ends included: 9 to 11 at width 2 gives 09, 10, 11. A `to`
// below `from` gives no rows.
QStringList numbers(int from, int to, int width)
{
    QStringList rows;
    for (int n = from; n <= to; ++n)
        rows << QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    return rows;
}
} // namespace

QZ_PickerPanel::QZ_PickerPanel(Form form, int pickerHeight, int panelHeight, QWidget *screen)
    : QWidget(screen), mForm(form), mPickerHeight(pickerHeight)
{
    setObjectName(QStringLiteral("QZ_PickerPanel"));
    // The panel is still hidden here, so Qt holds the resize event back until show().
    // resizeEvent() lays out mPickerView and mTopLine, which do not exist yet.
    setGeometry(0, screenHeight(), screen ? screen->width() : 0, std::max(panelHeight, pickerHeight));

    mPickerView = new QWidget(this);
    mPickerView->setObjectName(QStringLiteral("pickerView"));
    mPickerView->setAutoFillBackground(true);
    setPickerColors(Qt::white, Qt::black);
    mTopLine = new QWidget(mPickerView);
    mTopLine->setObjectName(QStringLiteral("topLine"));
    mTopLine->setAutoFillBackground(true);
    // Both the picker view and the line must exist before makeWheels() below, because it ends in
    // layoutWheels(), which places them.
    setTopLine(QZ_AppColors::kLine, 1);

    switch (mForm) {
    case Form::List:
        makeWheels(1);
        break;
    case Form::Date:
        makeWheels(3);
        setDate(QZ_Clock::now().date());
        break;
    case Form::Time:
        makeWheels(2);
        mWheels[0]->setRows(numbers(0, 23, 2));
        mWheels[1]->setRows(numbers(0, 59, 2));
        break;
    }
    // makeWheels() laid the wheels out while they were empty; their natural widths count only now
    // that they have rows.
    layoutWheels();
    if (screen)
        screen->installEventFilter(this);
    // A child added to a screen that is already visible stays hidden until it is shown. Nothing
    // appears yet, as the panel stands below the bottom edge.
    show();
}

bool QZ_PickerPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // A slide under way ends where it was sent; a panel at rest stays at the bottom edge.
        if (mSlide)
            resize(parentWidget()->width(), height());
        else
            setGeometry(0, mUp ? screenHeight() - height() : screenHeight(), parentWidget()->width(), height());
    }
    return QWidget::eventFilter(watched, event);
}

int QZ_PickerPanel::screenHeight() const
{
    return parentWidget() ? parentWidget()->height() : 0;
}

// Replaces all wheels, so earlier selections are lost and each new wheel starts empty at row 0.
// Callers fill in the rows afterwards.
void QZ_PickerPanel::makeWheels(int count)
{
    qDeleteAll(mWheels);
    mWheels.clear();
    for (int column = 0; column < count; ++column) {
        auto *wheel = new QZ_PickerWheel(mPickerView);
        wheel->setObjectName(QStringLiteral("wheel%1").arg(column));
        wheel->setTint(mTint);
        wheel->show();
        // The corrections go through setCurrentRow(), which emits no rowChanged, so they do not
        // come back here. valueChanged() goes out last, so a listener reads the corrected value.
        connect(wheel, &QZ_PickerWheel::rowChanged, this, [this] {
            if (mForm == Form::Date)
                dateWheelTurned();
            else if (mForm == Form::Time)
                setTime(time());
            emit valueChanged();
        });
        mWheels << wheel;
    }
    layoutWheels();
}

QList<int> QZ_PickerPanel::columnWidths(int available) const
{
    // Equal columns, unless a column's rows need more than an equal share (a full date beside
    // hours and minutes): such a column gets what it needs and the others share the rest.
    QList<int> widths(mWheels.size(), 0);
    // `open` counts the columns without a fixed width and `left` is the room they share; a width
    // of 0 marks such a column. With 320 available and needs of 200, 40 and 40, the first share is
    // 106, so the first column takes 200. The next pass shares 120 between two, 60 each, and
    // nothing grows any more.
    int open = int(mWheels.size());
    int left = available;
    bool grew = true;
    // Each fixed column can shrink the share of the others, so columns that fitted before are
    // checked again. Every repeat has fixed at least one column, which ends the loop.
    while (grew && open > 0) {
        grew = false;
        const int share = left / open;
        for (int column = 0; column < mWheels.size(); ++column) {
            const int needed = mWheels[column]->naturalWidth();
            if (widths[column] == 0 && needed > share && open > 1) {
                // Holds back one pixel for each other open column. The last open column is never
                // fixed here and takes what is left.
                widths[column] = std::min(needed, left - (open - 1));
                left -= widths[column];
                --open;
                grew = true;
            }
        }
    }
    const int share = open > 0 ? left / open : 0;
    for (int &width : widths)
        if (width == 0)
            width = share;
    return widths;
}

void QZ_PickerPanel::layoutWheels()
{
    mPickerView->setGeometry(0, pickerTop(), width(), mPickerHeight);
    if (!mWheels.isEmpty()) {
        // The wheels end before the close button in the corner.
        const int rightMargin = mCloseButton ? std::max(kPickerSideMargin, kCloseButtonSize + 12) : kPickerSideMargin;
        // With a close button the right margin is 42, so a panel 375 wide gives its wheels 313.
        // The button's left edge is 36 from the right, which leaves a gap of 6.
        const QList<int> widths = columnWidths(width() - kPickerSideMargin - rightMargin);
        int left = kPickerSideMargin;
        for (int column = 0; column < mWheels.size(); ++column) {
            mWheels[column]->setGeometry(left, 0, widths.at(column), mPickerHeight);
            left += widths.at(column);
        }
    }
    mTopLine->setGeometry(0, 0, width(), mTopLine->height());
    // Wheels made later stack above the line and would cover it.
    mTopLine->raise();
    if (mCloseButton)
        mCloseButton->move(width() - kCloseButtonSize - 6, 6);
}

void QZ_PickerPanel::resizeEvent(QResizeEvent *)
{
    layoutWheels();
}

void QZ_PickerPanel::setBackdropColor(const QColor &color)
{
    mBackdrop = color;
    update();
}

void QZ_PickerPanel::setPickerColors(const QColor &background, const QColor &tint)
{
    QPalette palette = mPickerView->palette();
    palette.setColor(QPalette::Window, background);
    mPickerView->setPalette(palette);
    // Kept for the wheels that makeWheels() creates later, as well as passed to the present ones
    // below.
    mTint = tint;
    for (QZ_PickerWheel *wheel : std::as_const(mWheels))
        wheel->setTint(tint);
}

// A line thinner than a pixel keeps one pixel and fades instead.
void QZ_PickerPanel::setTopLine(const QColor &color, qreal width)
{
    QColor shown = color;
    // A width of 0.5 halves the colour's alpha; zero or less makes the line fully transparent.
    if (width < 1)
        shown.setAlphaF(color.alphaF() * std::max(width, 0.0));
    QPalette palette = mTopLine->palette();
    palette.setColor(QPalette::Window, shown);
    mTopLine->setPalette(palette);
    // The parameter hides the width() method, hence `this->`.
    mTopLine->setGeometry(0, 0, this->width(), std::max(1, qRound(width)));
}

// The button is made on the first call; later calls only change its picture. The layout at the end
// narrows the wheels to make room for it.
void QZ_PickerPanel::setCloseButton(const QString &imageName)
{
    if (!mCloseButton) {
        mCloseButton = new QPushButton(mPickerView);
        mCloseButton->setObjectName(QStringLiteral("closeButton"));
        mCloseButton->setFocusPolicy(Qt::NoFocus);
        mCloseButton->setFixedSize(kCloseButtonSize, kCloseButtonSize);
        mCloseButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        connect(mCloseButton, &QPushButton::clicked, this, &QZ_PickerPanel::closeRequested);
    }
    mCloseButton->setIcon(QZ_ViewStyle::image(imageName));
    mCloseButton->setIconSize(QSize(kCloseButtonSize, kCloseButtonSize));
    mCloseButton->raise();
    mCloseButton->show();
    layoutWheels();
}

void QZ_PickerPanel::setColumns(const QList<QStringList> &columns)
{
    makeWheels(int(columns.size()));
    for (int column = 0; column < columns.size(); ++column)
        mWheels[column]->setRows(columns.at(column));
    // Laid out again because the column widths depend on the rows just set.
    layoutWheels();
}

// A column that does not exist is ignored, and the wheel itself clamps the row.
void QZ_PickerPanel::selectRow(int column, int row)
{
    if (column >= 0 && column < mWheels.size())
        mWheels[column]->setCurrentRow(row);
}

// Gives -1 for a column that does not exist, but 0 for a column without rows.
int QZ_PickerPanel::selectedRow(int column) const
{
    return column >= 0 && column < mWheels.size() ? mWheels[column]->currentRow() : -1;
}

void QZ_PickerPanel::setDateRange(const QDate &earliest, const QDate &latest)
{
    mEarliest = earliest;
    // A latest date before the earliest shrinks the range to the earliest day. std::clamp() in
    // setDate() needs its bounds in this order.
    mLatest = std::max(earliest, latest);
    setDate(mDate);
}

void QZ_PickerPanel::setDate(const QDate &date)
{
    // An invalid date stands for today, which is then clamped like any other.
    mDate = std::clamp(date.isValid() ? date : QZ_Clock::now().date(), mEarliest, mLatest);
    showDate();
}

// The month and day columns offer only what the range allows in the chosen year and month.
void QZ_PickerPanel::showDate()
{
    if (mForm != Form::Date)
        return;
    const int year = mDate.year();
    const int month = mDate.month();
    const int firstMonth = year == mEarliest.year() ? mEarliest.month() : 1;
    const int lastMonth = year == mLatest.year() ? mLatest.month() : 12;
    const bool earliestMonth = year == mEarliest.year() && month == mEarliest.month();
    const bool latestMonth = year == mLatest.year() && month == mLatest.month();
    // With a range from 15 March 2020, the date 20 March 2020 offers months from 03 and days 15 to
    // 31. Its day is then row 20 - 15 = 5. A range within one month limits both ends.
    const int firstDay = earliestMonth ? mEarliest.day() : 1;
    const int lastDay = latestMonth ? mLatest.day() : mDate.daysInMonth();
    mWheels[0]->setRows(numbers(mEarliest.year(), mLatest.year(), 4));
    // Rows go in before the current row, since a wheel clamps the choice to the rows it has.
    mWheels[0]->setCurrentRow(year - mEarliest.year());
    mWheels[1]->setRows(numbers(firstMonth, lastMonth, 2));
    mWheels[1]->setCurrentRow(month - firstMonth);
    mWheels[2]->setRows(numbers(firstDay, lastDay, 2));
    mWheels[2]->setCurrentRow(mDate.day() - firstDay);
}

void QZ_PickerPanel::dateWheelTurned()
{
    // Read from the row texts, because the first row of a column is not always 1.
    const int year = mWheels[0]->rows().value(mWheels[0]->currentRow()).toInt();
    const int month = mWheels[1]->rows().value(mWheels[1]->currentRow()).toInt();
    const int day = mWheels[2]->rows().value(mWheels[2]->currentRow()).toInt();
    const QDate firstOfMonth(year, month, 1);
    // The day is cut to the month's length first: 31 January turned to February 2023 gives the
    // 28th. The range may then move the whole date.
    mDate = std::clamp(QDate(year, month, std::min(day, firstOfMonth.daysInMonth())), mEarliest, mLatest);
    showDate();
}

void QZ_PickerPanel::setTimeRange(const QTime &earliest, const QTime &latest)
{
    // The wheels show whole minutes: an earliest time within a minute rounds up, a latest one down.
    mEarliestTime = earliest.isValid() ? QTime(earliest.hour(), earliest.minute()) : QTime();
    // 08:30:20 becomes 08:31. 23:59 is left as it is, since another minute would wrap round to
    // 00:00.
    if (earliest.isValid() && (earliest.second() > 0 || earliest.msec() > 0) && mEarliestTime < QTime(23, 59))
        mEarliestTime = mEarliestTime.addSecs(60);
    mLatestTime = latest.isValid() ? QTime(latest.hour(), latest.minute()) : QTime();
    // Rounding can cross the ends: 10:00:10 to 10:00:50 becomes 10:01 and 10:00, so both end up at
    // 10:01.
    if (mEarliestTime.isValid() && mLatestTime.isValid() && mLatestTime < mEarliestTime)
        mLatestTime = mEarliestTime;
    setTime(time());
}

// Each end is tested by itself because either may be null, which means open.
QTime QZ_PickerPanel::clampedTime(const QTime &time) const
{
    if (mEarliestTime.isValid() && time < mEarliestTime)
        return mEarliestTime;
    if (mLatestTime.isValid() && time > mLatestTime)
        return mLatestTime;
    return time;
}

void QZ_PickerPanel::setTime(const QTime &time)
{
    if (mForm != Form::Time || !time.isValid())
        return;
    // Clamped as one time, not wheel by wheel: with a latest of 17:45, 18:10 moves both wheels.
    // Hours and minutes serve as row numbers because both columns begin at 0.
    const QTime shown = clampedTime(QTime(time.hour(), time.minute()));
    if (mWheels[0]->currentRow() != shown.hour())
        mWheels[0]->setCurrentRow(shown.hour());
    if (mWheels[1]->currentRow() != shown.minute())
        mWheels[1]->setCurrentRow(shown.minute());
}

QTime QZ_PickerPanel::time() const
{
    if (mForm != Form::Time)
        return {};
    return QTime(mWheels[0]->currentRow(), mWheels[1]->currentRow());
}

void QZ_PickerPanel::slideUp()
{
    raise();
    slideTo(screenHeight() - height(), true);
}

void QZ_PickerPanel::slideDown()
{
    slideTo(screenHeight(), false);
}

void QZ_PickerPanel::slideTo(int top, bool up)
{
    // Set as the slide starts, so isUp() tells where the panel is heading, not where it is.
    mUp = up;
    // Stopping a slide midway emits no finished(), so a slide that is replaced is never announced.
    // The new one has no start value and goes on from the panel's present position.
    if (mSlide)
        mSlide->stop();
    mSlide = new QPropertyAnimation(this, "pos", this);
    mSlide->setDuration(int(mSlideMsecs));
    mSlide->setEndValue(QPoint(0, top));
    connect(mSlide, &QPropertyAnimation::finished, this, [this, up] {
        // The animation deletes itself once stopped, so the pointer must go. Clearing it before
        // the signal lets a listener start the next slide at once.
        mSlide = nullptr;
        emit up ? slideUpFinished() : slideDownFinished();
    });
    mSlide->start(QAbstractAnimation::DeleteWhenStopped);
}

void QZ_PickerPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (mBackdrop.alpha() > 0)
        painter.fillRect(QRect(0, 0, width(), pickerTop()), mBackdrop);
}

void QZ_PickerPanel::mousePressEvent(QMouseEvent *event)
{
    // Presses the picker view does not take arrive here too, and the height test keeps them from
    // closing the panel. The event stays accepted either way, so it does not go on to the screen
    // behind.
    if (mClosesOnBackdropTap && event->position().y() < pickerTop())
        emit closeRequested();
}
