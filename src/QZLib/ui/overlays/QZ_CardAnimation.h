#pragma once

#include <QObject>
#include <QRect>
#include <functional>

class QWidget;

// The pop-in and shrink-away of alert and pop-up cards. The card is scaled about its centre by
// animating its geometry.
class QZ_CardAnimation {
public:
    static constexpr qint64 kPopInMsecs = 500;
    static constexpr qint64 kShrinkMsecs = 500;
    static constexpr qint64 kFadeMsecs = 300;

    // Scales 0.01, 1.1, 0.9, 1 at 0.2, 0.5, 0.75 and 1.0 of 0.5 s.
    static void popIn(QWidget *card);
    // Where the card stands once its pop-in ends: its geometry when none runs.
    static QRect restingGeometry(const QWidget *card);
    // Scales 1.1, 0, 1 over 0.5 s while the opacity falls to 0 over 0.3 s; the callbacks run when
    // the fade and the shrink end (neither runs if the card dies first).
    static void shrinkAway(QWidget *card, std::function<void()> fadeEnded, std::function<void()> shrinkEnded);
};
