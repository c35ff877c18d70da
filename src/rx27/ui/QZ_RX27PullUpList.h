#pragma once

#include "QZ_RecycledRowList.h"

#include <QScroller>

class QLabel;

// A list of reused rows that the guardian pulls up past its end for more. It moves by the shared
// touch gesture (a finger or a mouse drag), past its ends as far as the finger goes (up to a fifth
// of the view), and by the wheel (a notch is 60 points; a touchpad's gesture counts from its begin
// to its end phase). When a drag or a wheel gesture ends the list reports where the top of the
// visible area stands: beyond the end of the content by the pull past it (negative when pulled
// down past the top). The footer under the last row says "load more" while the list is pulled
// past its end, and stays in sight while the owner loads.
class QZ_RX27PullUpList : public QZ_RecycledRowList {
    Q_OBJECT
public:
    static constexpr int kWheelNotchPoints = 60;
    static constexpr int kFooterHeight = 40;

    explicit QZ_RX27PullUpList(QWidget *parent = nullptr);

    // The owner is loading more: the footer says so and stays in sight under the rows.
    void setLoadingMore(bool loading);
    QLabel *footer() const { return mFooter; }

signals:
    void didEndDragging(int contentOffsetY);

protected:
    bool viewportEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void scrollerStateChanged(QScroller::State state);
    // Moves the visible area to the offset as far as the content allows; answers the offset.
    int scrollTo(int offset);
    void placeFooter();

    QLabel *mFooter;
    bool mLoadingMore = false;
    bool mDragging = false;
    // How far the content stands past an end under the finger, as the scroller last moved it.
    int mOvershoot = 0;
    bool mWheelGesture = false;
    int mWheelOffset = 0;
};
