#pragma once

#include "QZ_RX27TouchTrack.h"

class QLabel;
class QZ_RX27TimeRange;

// The day as a 286-point bar (1,440 minutes) with a start and an end knob, the highlighted span
// between them and a label over each knob with its time. It shows the range it is given and sets
// it as a knob is dragged: a knob moves with the finger, never past the other knob's edge, and its
// time is the finger's place on the bar, within 25 minutes of either end counting as 00:00 or
// 23:59. A time set elsewhere (the time panel, a loaded set) never puts the knobs out of order.
class QZ_RX27TimeBar : public QZ_RX27TouchTrack {
    Q_OBJECT
public:
    static constexpr int kKnobSize = 24;
    static constexpr int kEndClampMinutes = 25;
    enum class Knob { None, Start, End };

    explicit QZ_RX27TimeBar(QZ_RX27TimeRange *range, QWidget *parent = nullptr);

    // Knob centres from the bar's origin.
    int startKnobCenter() const { return mStartCenter; }
    int endKnobCenter() const { return mEndCenter; }
    Knob draggedKnob() const { return mDragged; }
    QLabel *mStartTimeLabel() const { return mStartLabel; }
    QLabel *mEndTimeLabel() const { return mEndLabel; }

    // Where the model puts a knob for a time: whole points, the end knob counted from the bar's end.
    static int startCenterForMinutes(int minutes);
    static int endCenterForMinutes(int minutes);

    QSize sizeHint() const override { return {kLength + 2 * kMargin, 76}; }

protected:
    void trackBegan(qreal t, bool inside) override;
    void trackMoved(qreal t, bool inside) override;
    void trackEnded(qreal t, bool inside) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showStart();
    void showEnd();
    void placeKnobs(Knob changed);
    void placeLabels();
    int trackY() const;

    QZ_RX27TimeRange *mRange;
    QLabel *mStartLabel;
    QLabel *mEndLabel;
    int mStartCenter = 0;
    int mEndCenter = kLength;
    Knob mDragged = Knob::None;
    Knob mAside = Knob::None; // the knob that stands off its time to keep the knobs in order
};
