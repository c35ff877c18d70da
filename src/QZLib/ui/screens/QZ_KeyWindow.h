#pragma once

#include <QSize>

class QWidget;

// The application's main window: toasts, alerts, pop-ups and busy indicators are placed on it.
// The start-up code registers its window; until then the first visible top-level widget serves.
class QZ_KeyWindow {
public:
    static constexpr int kDefaultWidth = 375;
    static constexpr int kDefaultHeight = 667;

    static QWidget *window();
    static void setWindow(QWidget *window);
    // The key window's size, or the phone-sized default when there is none.
    static QSize screenSize();
};
