#pragma once

#include <QWidget>

class QLabel;

// Shown in the info bar's place while a watch locates: a part that grows from the left with a
// head at its end, under the words "正在定位...".
class QZ_LocationProgressBar : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kStep = 0.5;

    explicit QZ_LocationProgressBar(int width, int height, QWidget *parent = nullptr);

    // Back to no width, the head at the left edge.
    void restart();
    // One tick: the part half a point wider, the head half a point further right.
    void grow();
    qreal grownWidth() const { return mWidth; }

private:
    void place();

    QWidget *mLocProgressView;
    QLabel *mLocProgressHeadImg;
    qreal mWidth = 0;
};
