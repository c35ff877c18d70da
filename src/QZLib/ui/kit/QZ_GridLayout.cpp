/*
 * Turns a running index into a cell rectangle, three to a row, and draws the matching separators.
 */
#include "QZ_GridLayout.h"

#include "QZ_CommonViewMethod.h"

QRect QZ_GridLayout::cell(int index, float cellWidth, int rowHeight)
{
    // Edges are rounded, not widths, so neighbours meet without gaps: at 106.67 the edges are 0,
    // 107, 213 and 320.
    const int left = qRound(cellWidth * float(index % 3));
    const int right = qRound(cellWidth * float(index % 3 + 1));
    return QRect(left, rowHeight * (index / 3), right - left, rowHeight);
}

void QZ_GridLayout::drawSeparators(QWidget *view, float cellWidth, int rows, int rowHeight)
{
    const qreal w = cellWidth;
    const qreal height = qreal(rows) * rowHeight;
    QZ_CommonViewMethod::drawVerticalSepLineInBackViewWithLineColor(QRectF(w - 1, 0, 3, height), view, {});
    QZ_CommonViewMethod::drawVerticalSepLineInBackViewWithLineColor(QRectF(2 * w - 1, 0, 3, height), view, {});
    // The right edge gets six lines, from 297 to 302 when w is 100.
    QZ_CommonViewMethod::drawVerticalSepLineInBackViewWithLineColor(QRectF(3 * w - 3, 0, 6, height), view, {});
    // Starting at 1 leaves out the top edge, and the last row gets no line below it.
    for (int row = 1; row < rows; ++row)
        QZ_CommonViewMethod::drawHorizontalSepLineInBackViewWithLineColor(QRectF(0, qreal(row) * rowHeight, 3 * w, 3),
                                                                          view, {});
}
