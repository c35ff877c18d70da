/*
 * Paints one dot per page from the page count and the current page, which the setters keep
 * consistent. Mouse events pass through to what lies beneath, so the page changes only through
 * code.
 */
#include "QZ_PageControl.h"

#include <QPainter>

namespace {
constexpr int kDot = 7;
constexpr int kGap = 9;
} // namespace

QZ_PageControl::QZ_PageControl(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QZ_PageControl::setNumberOfPages(int pages)
{
    mPages = qMax(0, pages);
    // Holds the current page within the new count: page 4 becomes 2 when three pages remain.
    setCurrentPage(mCurrent);
    update();
}

void QZ_PageControl::setCurrentPage(int page)
{
    mCurrent = qBound(0, page, qMax(0, mPages - 1));
    update();
}

void QZ_PageControl::paintEvent(QPaintEvent *)
{
    if (mPages <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Three pages take 3 * 7 + 2 * 9 = 39, so in a width of 100 the first dot starts at 30.
    const int rowWidth = mPages * kDot + (mPages - 1) * kGap;
    int x = (width() - rowWidth) / 2;
    const int y = (height() - kDot) / 2;
    for (int i = 0; i < mPages; ++i, x += kDot + kGap) {
        painter.setBrush(i == mCurrent ? QColor(255, 255, 255) : QColor(255, 255, 255, 110));
        painter.drawEllipse(x, y, kDot, kDot);
    }
}
