#pragma once

#include "QZ_RX27TouchTrack.h"

#include <QStringList>

// A slider of a few stops (minutes of use or of rest): stop i stands i × (286 / (stops - 1))
// points right of the origin, 57 apart for six. The knob follows a finger on the track and, when
// the finger lifts, snaps to the nearest stop; exactly half-way keeps the lower one.
class QZ_RX27StopSlider : public QZ_RX27TouchTrack {
    Q_OBJECT
public:
    // The stops' values as the service names them, e.g. "10" ... "45".
    explicit QZ_RX27StopSlider(const QStringList &stops, QWidget *parent = nullptr);

    int stopDistance() const;
    int selectedIndex() const { return mSelectedIndex; }
    int selectedValue() const { return mStops.value(mSelectedIndex).toInt(); }
    // Selects the stop of this value; a value that is no stop changes nothing (false).
    bool selectValue(int value);
    void setSelectedIndex(int index);
    // The knob's centre (and the fill's width) from the origin.
    qreal knobCenter() const { return mKnob; }

    QSize sizeHint() const override { return {kLength + 2 * kMargin, 56}; }

signals:
    void selectedIndexChanged(int index);

protected:
    void trackBegan(qreal, bool) override {}
    void trackMoved(qreal t, bool inside) override;
    void trackEnded(qreal t, bool inside) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(qreal t);

    QStringList mStops;
    int mSelectedIndex = 0;
    qreal mKnob = 0;
};
