#pragma once

#include "QZ_PortSlot.h"

class QWidget;

// The second device family as the application delegate and the facade see it: its share of the
// life cycle, its device list reloaded after a login or a push, and its instant-messaging client
// logged in again or out. The second family implements it and installs it at start-up; with none
// installed every step is skipped.
class QZ_SecondFamily : public QZ_PortSlot<QZ_SecondFamily> {
public:
    virtual ~QZ_SecondFamily() = default;
    virtual void rx27DidFinishLaunching(QWidget *root) = 0;
    virtual void rx27DidEnterBackground() = 0;
    virtual void rx27WillEnterForeground() = 0;
    virtual void rx27WillTerminate() = 0;
    virtual void logoutForRX27() = 0;
    virtual void emobLogout() = 0;
    virtual void loadRX27Array() = 0;
    virtual void reLoginEmob() = 0;
    // The controller that presents the second family's call screens.
    virtual void setAppRootController(QWidget *controller) = 0;
};
