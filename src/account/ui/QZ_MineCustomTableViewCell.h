#pragma once

#include "QZ_MineFunctionCell.h"

class QLabel;

// The Mine tab's push-message row: a function row that can show, at its right end, the head image
// of the watch with the oldest unread push message and a small red dot (both hidden at first).
class QZ_MineCustomTableViewCell : public QZ_MineFunctionCell {
    Q_OBJECT
public:
    static constexpr int kMarkerSide = 29;
    static constexpr int kHeadSide = 25;
    static constexpr int kDotSide = 8;

    QZ_MineCustomTableViewCell(const QString &imageName, const QString &title, int height, QWidget *parent = nullptr);

    QWidget *mRedDotView() const { return mRedDotView_; }
    QLabel *mHeadImgview() const { return mHeadImgview_; }
    // Shows the marker with this head image, scaled to the marker.
    void showUnreadMarker(const QPixmap &head);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *mRedDotView_;
    QLabel *mHeadImgview_;
};
