#pragma once

#include <QWidget>

class QLabel;

// The interval slider of continuous location: five stop labels over a track, the filled part from
// the track's left end to the mark, and the mark on the chosen stop. The mark follows a drag
// inside the track; when the touch ends the mark snaps to the nearest stop and stopChosen tells.
class QZ_ContLocIntervalSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelHeight = 20;

    explicit QZ_ContLocIntervalSlider(int width, QWidget *parent = nullptr);

    int stop() const { return mStop; }
    // Puts the mark on the stop (limited to the five), without stopChosen.
    void setStop(int stop);
    QRect trackRect() const;
    QLabel *mark() const { return mMark; }

signals:
    void stopChosen(int stop);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Mark and filled part at a position along the track (the mark's left edge).
    void placeMark(double x);
    bool insideTrack(const QPointF &point) const;

    QWidget *mTrack;
    QLabel *mFilled;
    QLabel *mMark;
    int mStop = 0;
};
