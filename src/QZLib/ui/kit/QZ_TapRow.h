#pragma once

#include <QWidget>

class QPoint;

// A row of a list that the guardian taps, by mouse or by finger (a finger's touches arrive as mouse
// presses): a left press on the row released on the row is a tap. None comes of another button,
// of a release off the row, of a press that the list took for a scroll, nor of a disabled or
// hidden row. A button or a field in the row keeps its own presses. A row that shows its press
// hears when the press starts and ends; a row whose taps count on a part of it only names it.
//   class QZ_PlaceCell : public QZ_TapRow { ... };
//   connect(cell, &QZ_TapRow::tapped, this, [this, row] { openPlace(row); });
class QZ_TapRow : public QWidget {
    Q_OBJECT
public:
    explicit QZ_TapRow(QWidget *parent = nullptr);

    // A press that may still end in a tap is held.
    bool isPressed() const { return mPressed; }
    // Another gesture took the press (a swipe over the row): its release taps nothing.
    void cancelPress();

signals:
    void tapped();

protected:
    // Where in the row a tap counts: the whole row unless the row narrows it.
    virtual bool isTapArea(const QPoint &point) const;
    // The press began (true) or ended (false), in a tap or not.
    virtual void pressChanged(bool pressed);

    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setPressed(bool pressed);

    bool mPressed = false;
};
