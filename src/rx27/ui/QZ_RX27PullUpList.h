#pragma once

#include "QZ_RX27RowList.h"

// A row list moved as on a touch screen: a drag of the mouse or a finger scrolls it, and so does
// the wheel (a notch is a short drag of 60 points; a touchpad's gesture is one drag from its
// begin to its end phase). Past its ends it follows no further, but the pull is measured: when a
// drag ends the list reports where the top of the visible area would stand, beyond the end of the
// content when pulled up past it (negative when pulled down past the top).
class QZ_RX27PullUpList : public QZ_RX27RowList {
    Q_OBJECT
public:
    static constexpr int kWheelNotchPoints = 60;

    explicit QZ_RX27PullUpList(QWidget *parent = nullptr);

    int contentHeight() const;

signals:
    void didEndDragging(int contentOffsetY);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Moves the visible area to the offset as far as the content allows; answers the offset.
    int scrollTo(int offset);

    bool mDragging = false;
    int mPressY = 0;
    int mDragStartOffset = 0;
    int mDragOffset = 0;
    bool mWheelGesture = false;
    int mWheelOffset = 0;
};
