#pragma once

#include "QZ_CustomCallOutView.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

class QZ_CustomCallOutViewDelegate;

// A pin on the AMap vocabulary's map: the blue dot on the coordinate, the pin standing on it and
// the wearer's round portrait in the pin's head (or the phone pin without portrait); selecting it
// opens the function ring around the dot. Its logical frame is the 17 × 17 box of the dot; the
// widget is larger so that pin and ring fit, and anchor() is the dot's centre in it. Its mask is
// its hit area: presses and touches outside the dot, pin, portrait and (while its ring is open)
// the ring and its buttons reach whatever lies beneath, another pin or the map.
class QZ_CustomAnotationView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDotSide = 17;
    static constexpr int kCalloutWidth = 200;

    explicit QZ_CustomAnotationView(QWidget *parent = nullptr);

    QPointF anchor() const;
    // A point of the logical frame (origin at the dot box's top-left) in widget coordinates.
    static QPoint fromLogical(const QPointF &logical);

    void setMMortrait(const QImage &portrait);
    void setMAnnoType(int type);
    int mAnnoType() const { return mType; }
    void setMLocType(const QString &locType) { mLocType_ = locType; }
    QString mLocType() const { return mLocType_; }
    void setMDeviceID(const QString &deviceID) { mDevice = deviceID; }
    QString mDeviceID() const { return mDevice; }
    void setMCanShowCallOut(bool can) { mCanShowCallOut_ = can; }
    bool mCanShowCallOut() const { return mCanShowCallOut_; }
    void setMDelegate(QZ_CustomCallOutViewDelegate *delegate) { mDelegate_ = delegate; }
    QZ_CustomCallOutViewDelegate *mDelegate() const { return mDelegate_; }
    double mCalloutViewWidth() const { return kCalloutWidth; }
    QZ_CustomCallOutView *mCalloutView() const { return mCallout; }
    QLabel *portraitImageView() const { return mPortrait; }
    QLabel *mBackImageView() const { return mPin; }

    bool isSelected() const { return mSelected; }
    void setSelected(bool selected);
    bool pointInside(const QPoint &point) const;
    QRegion hitArea() const;

signals:
    void tapped(QZ_CustomAnotationView *view);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPinImage(const QString &name);
    void updateHitArea();

    QLabel *mDot;
    QLabel *mPin;
    QLabel *mPortrait;
    QPointer<QZ_CustomCallOutView> mCallout;
    QZ_CustomCallOutViewDelegate *mDelegate_ = nullptr;
    QString mLocType_;
    QString mDevice;
    int mType = 0;
    bool mCanShowCallOut_ = true;
    bool mSelected = false;
    bool mPressedInside = false;
};
