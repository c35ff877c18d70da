/*
 * Draws a column of text rows around the current one and turns drags, taps, wheel steps and arrow
 * keys into a new current row. Every input ends in turnTo(), which clamps the row and emits
 * rowChanged() only when it differs. The setters clamp as well but stay silent, so an owner can
 * correct the wheel from within its rowChanged handler. There is no position between rows: the
 * wheel moves a whole row at a time.
 */
#include "QZ_PickerWheel.h"

#include "QZ_AppColors.h"
#include "QZ_AppStyle.h"
#include "QZ_TouchScrolling.h"
#include "QZ_ViewStyle.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
// A drag shorter than this is a tap.
constexpr int kDragThreshold = 4;
// The neighbours of the chosen row, before they fade with their distance.
const QColor kNeighbourGrey(Qt::gray);
// Room on either side of a row's text.
constexpr int kTextPadding = 6;

// Shared by naturalWidth() and paintEvent(), so the width measured is the width drawn.
QFont chosenRowFont()
{
    return QZ_ViewStyle::boldSystemFont(20);
}
} // namespace

QZ_PickerWheel::QZ_PickerWheel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // A drag turns the wheel, never the page it sits in.
    QZ_TouchScrolling::keepOwnDrag(this);
}

void QZ_PickerWheel::setRows(const QStringList &rows)
{
    mRows = rows;
    // The row number is kept, not its text: row 30 of 31 becomes row 27 when only 28 rows remain.
    mCurrent = clamped(mCurrent);
    update();
}

void QZ_PickerWheel::setCurrentRow(int row)
{
    mCurrent = clamped(row);
    update();
}

void QZ_PickerWheel::setTint(const QColor &tint)
{
    mTint = tint;
    update();
}

int QZ_PickerWheel::clamped(int row) const
{
    // Without rows the current row is 0 though no such row exists; std::clamp() must not be given
    // an upper bound of -1.
    return mRows.isEmpty() ? 0 : std::clamp(row, 0, int(mRows.size()) - 1);
}

void QZ_PickerWheel::turnTo(int row)
{
    row = clamped(row);
    if (row == mCurrent || mRows.isEmpty())
        return;
    mCurrent = row;
    update();
    emit rowChanged(row);
}

QColor QZ_PickerWheel::chosenRowColor() const
{
    // Perceived lightness: a saturated blue reads strong though its HSL lightness is high.
    const auto luma = [](const QColor &c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); };
    // Pure blue comes to about 29 against the grey's 160 and is kept; yellow comes to about 226
    // and gives way to black. So does any tint that is not fully opaque.
    return mTint.alpha() == 255 && luma(mTint) < luma(kNeighbourGrey) ? mTint : QColor(Qt::black);
}

int QZ_PickerWheel::naturalWidth() const
{
    const QFontMetrics metrics(chosenRowFont());
    int widest = 0;
    for (const QString &row : mRows)
        widest = std::max(widest, metrics.horizontalAdvance(row));
    return widest + 2 * kTextPadding;
}

void QZ_PickerWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int middleTop = (height() - kRowHeight) / 2;
    // The selected row stands out from its neighbours on a band of the application's colour.
    painter.fillRect(QRect(0, middleTop, width(), kRowHeight), QZ_AppStyle::pickerSelectionColor());
    painter.setPen(QZ_AppColors::kLine);
    painter.drawLine(0, middleTop, width(), middleTop);
    painter.drawLine(0, middleTop + kRowHeight, width(), middleTop + kRowHeight);

    // The extra row covers one cut off by the edge: at height 150 the middle band starts at 59,
    // the reach is 2 and the topmost row starts at -5.
    const int reach = middleTop / kRowHeight + 1;
    for (int offset = -reach; offset <= reach; ++offset) {
        const int row = mCurrent + offset;
        if (row < 0 || row >= mRows.size())
            continue;
        const QRect band(0, middleTop + offset * kRowHeight, width(), kRowHeight);
        if (offset == 0) {
            painter.setFont(chosenRowFont());
            painter.setPen(chosenRowColor());
        } else {
            painter.setFont(QZ_ViewStyle::systemFont(17));
            QColor faded(kNeighbourGrey);
            // Opacity is 0.75, 0.5 and 0.25 at distances 1, 2 and 3, and stays at 0.25 beyond.
            faded.setAlphaF(std::max(0.25, 1.0 - 0.25 * std::abs(offset)));
            painter.setPen(faded);
        }
        painter.drawText(band, Qt::AlignCenter, mRows.at(row));
    }
}

void QZ_PickerWheel::mousePressEvent(QMouseEvent *event)
{
    mPressY = event->position().toPoint().y();
    // Moves count from the row at the press, so dragging back to the start brings that row back.
    mPressRow = mCurrent;
    mDragged = false;
}

void QZ_PickerWheel::mouseMoveEvent(QMouseEvent *event)
{
    const int travelled = event->position().toPoint().y() - mPressY;
    // Once a drag has begun, small distances count too, and the release is no longer a tap.
    if (std::abs(travelled) < kDragThreshold && !mDragged)
        return;
    mDragged = true;
    // Dragging up brings later rows into the middle.
    turnTo(mPressRow - travelled / kRowHeight);
}

void QZ_PickerWheel::mouseReleaseEvent(QMouseEvent *event)
{
    if (mDragged)
        return;
    const int middleTop = (height() - kRowHeight) / 2;
    const int y = event->position().toPoint().y() - middleTop;
    // Rounds away from the middle above the band, where plain division would give 0 for y = -1. So
    // -1 to -32 is one row up and -33 is two.
    const int offset = y >= 0 ? y / kRowHeight : -((-y + kRowHeight - 1) / kRowHeight);
    turnTo(mCurrent + offset);
}

void QZ_PickerWheel::wheelEvent(QWheelEvent *event)
{
    mWheelAngle += event->angleDelta().y();
    const int steps = mWheelAngle / 120;
    // The remainder stays for the next event: three steps of 50 turn one row and leave 30.
    mWheelAngle -= steps * 120;
    if (steps != 0)
        turnTo(mCurrent - steps);
    // Accepted even when no row turned, so the page around the wheel does not scroll instead.
    event->accept();
}

void QZ_PickerWheel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up)
        turnTo(mCurrent - 1);
    else if (event->key() == Qt::Key_Down)
        turnTo(mCurrent + 1);
    else
        QWidget::keyPressEvent(event);
}
