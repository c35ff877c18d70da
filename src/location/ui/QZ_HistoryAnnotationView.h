#pragma once

#include <QPointF>
#include <QVariant>
#include <QWidget>

class QLabel;

// The selected point of the history track: the orange dot with the wearer's pin bubble above it,
// the portrait (or the watch's default pin head) round in the bubble's head. Not selected, it is
// the blue dot alone.
class QZ_HistoryAnnotationView : public QWidget {
    Q_OBJECT
public:
    // The watch's wearer id and imei name its portrait and default head.
    QZ_HistoryAnnotationView(const QVariant &wearId, const QString &imei, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return mSelected; }
    // The point of the view that stands on the coordinate: the dot's centre.
    QPointF dotCentre() const;

private:
    void layOut();

    QVariant mWearId;
    QString mImei;
    bool mSelected = false;
    QLabel *mLocMarkImgview;
    QLabel *mLocBubblueImgview;
    QLabel *mLocHeadImgview;
};
