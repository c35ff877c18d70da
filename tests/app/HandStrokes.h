#pragma once

#include "QZTest.h"
#include "QZ_Timing.h"
#include "WindowInput.h"

#include <QScroller>
#include <QWidget>

#include <functional>

// The hands the scrolling tests stroke the demo world's screens with, and what they wait for.
namespace HandStrokes {

enum class Hand { Finger, Mouse };

// Shown and not covered where a user touches it: a pager's pages beside the current one are
// visible too, and a busy view fading out still takes the touch.
inline bool inSight(QWidget *window, QWidget *widget)
{
    QWidget *hit = window->childAt(widget->mapTo(window, widget->rect().center()));
    return hit && (hit == widget || widget->isAncestorOf(hit));
}

// Whether the scroller came to rest, its glide run on virtual time.
[[nodiscard]] inline bool cameToRest(const QScroller *scroller)
{
    return QTest::qWaitFor(
        [scroller] {
            QZ_Timing::advance(50);
            return scroller->state() == QScroller::Inactive;
        },
        QZTest::kEventMsecs);
}

// A stroke by the hand from the widget's point, in steps: two make a flick, many a held stroke.
inline void handStroke(Hand hand, QWidget *widget, QPoint from, QPoint by, int steps = 8)
{
    if (hand == Hand::Finger)
        WindowInput::swipe(widget, from, by, steps);
    else
        WindowInput::drag(widget, from, by, steps);
}

// A row per item, hand and stroke: a finger and a mouse, each in a flick and a held stroke.
inline void addHandRows(qsizetype count, const std::function<QString(int)> &name)
{
    QTest::addColumn<int>("index");
    QTest::addColumn<Hand>("hand");
    QTest::addColumn<int>("steps");
    for (int i = 0; i < count; ++i) {
        for (const Hand hand : {Hand::Finger, Hand::Mouse}) {
            for (const int steps : {2, 24}) {
                const QString row = name(i) + (hand == Hand::Finger ? " finger" : " mouse")
                                    + (steps == 2 ? " flick" : " held stroke");
                QTest::newRow(qPrintable(row)) << i << hand << steps;
            }
        }
    }
}

} // namespace HandStrokes

Q_DECLARE_METATYPE(HandStrokes::Hand)
