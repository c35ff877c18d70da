#pragma once

#include <functional>

class QWidget;

// Start-up work that the first screen does not need waits until the window has painted once, so
// the user sees the screen sooner.
class QZ_FirstFrame {
public:
    // Runs `work` on the main loop after `window`'s first paint; at once when there is no window.
    static void afterFirstPaint(QWidget *window, std::function<void()> work);
};
