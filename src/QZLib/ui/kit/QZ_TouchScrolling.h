#pragma once

#include <QObject>

class QAbstractScrollArea;
class QWidget;

// Lists and pages move under a finger and under a mouse drag, as on a phone: the content follows
// the drag, a flick glides on and slows down, and past either end the content gives a little and
// settles back. A tap still reaches the row under it; a drag never taps: once the press becomes a
// scroll, its moves and release go to the scroller alone, a button under it is no longer down and
// an item view keeps the selection it had before. Sideways moves in a list that only goes up and
// down stay with the row (a swipe to delete, a pager). A slider keeps its own drags, and so does any widget marked with
// `keepOwnDrag` (a map, a picker wheel, a signature pad). A finger's touches arrive as mouse
// presses and moves, so one gesture serves both. No desktop scroll bar stands beside what scrolls
// so: a thin indicator shows while it moves (QZ_ScrollIndicator).
//   QZ_TouchScrolling::enableEverywhere(); // once, as the application starts
class QZ_TouchScrolling : public QObject {
    Q_OBJECT
public:
    // This area from now on; asking again changes nothing.
    static void enable(QAbstractScrollArea *area);
    // Every scroll area the application shows from now on, but text being edited, popups and
    // areas that keep their own drag.
    static void enableEverywhere();
    // Presses on the widget (and everything in it) are left to it: no scroll starts there.
    static void keepOwnDrag(QWidget *widget);
    // The widget itself was marked so.
    static bool keepsOwnDrag(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit QZ_TouchScrolling(QObject *parent) : QObject(parent) {}
    static QZ_TouchScrolling *instance();
    static bool suitsTouchScrolling(const QAbstractScrollArea *area);
};
