#pragma once

#include <QRect>

class QWidget;

// The geometry the home tab's function pages share: three cells to a row of a fixed height, and
// the separators drawn in the default two-colour line between the columns and the rows.
class QZ_GridLayout {
public:
    static QRect cell(int index, float cellWidth, int rowHeight);
    static void drawSeparators(QWidget *view, float cellWidth, int rows, int rowHeight);
};
