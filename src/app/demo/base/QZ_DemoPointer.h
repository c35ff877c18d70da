#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The demo's finger: a press and release on a window at a point, delivered through the window as
// a user's click is, so that whatever lies under the point answers it.
class QZ_DemoPointer {
public:
    static void click(QWidget *window, const QPoint &point);
    // A click at the middle of a widget, through its window; nothing when there is none. A widget
    // under another there is reported as a missed tap and the other takes the click.
    static void tap(QWidget *widget);
    // The same tap when the widget is on top at its middle; else no click, and what lies on top
    // there (an alert's title and message, say). Empty when the tap landed.
    static QString tapIfOnTop(QWidget *widget);
    // The same at a point of the widget (its own coordinates) other than its middle.
    static QString tapIfOnTop(QWidget *widget, const QPoint &at);
    // A press at the middle of a widget, moved by a distance in steps, and a release there.
    static void drag(QWidget *widget, const QPoint &by, int steps = 8);
    // The same drag with the finger kept still at its end for a while, as a hand does: a list
    // follows a finger frame by frame, so it shows the whole stroke (and a pull past its end)
    // before the let-go. held() runs at the end of the hold, the finger still down (a picture of
    // what a pull shows); released() once it is lifted.
    static void dragAndHold(QWidget *widget, const QPoint &by, int holdMsecs, const std::function<void()> &released,
                            const std::function<void()> &held = {}, int steps = 8);

private:
    // The press at the widget's middle and the moves; where the finger stands, or nothing when the
    // widget has no window to press on.
    static std::optional<QPoint> pressAndMove(QWidget *widget, const QPoint &by, int steps);
};
