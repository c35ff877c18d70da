#pragma once

#include "QZ_NavigationController.h"

#include <QPointer>

class QWidget;
class QZ_BaseViewController;

// The navigation the story module pushes its pages on, and the key window it shows on.
class BTHelper {
public:
    static BTHelper *getInstance();

    QZ_NavigationController *selectedNav() const { return mSelectedNav; }
    // Not owned: forgotten when it goes.
    void setSelectedNav(QZ_NavigationController *navigation) { mSelectedNav = navigation; }

    static QZ_NavigationController *selectedNavigationController() { return getInstance()->selectedNav(); }
    static QWidget *window();
    // Pushes the screen on the selected navigation and returns true; without one shows it as a
    // key-window overlay and returns false.
    bool showController(QZ_BaseViewController *screen);
    static void addSubviewToWindowFront(QWidget *view);
    static QZ_NavigationController *voviveviNavigationController() { return nullptr; }

private:
    BTHelper() = default;

    QPointer<QZ_NavigationController> mSelectedNav;
};
