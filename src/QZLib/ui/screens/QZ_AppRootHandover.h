#pragma once

#include "QZ_PortSlot.h"

class QWidget;

// Who presents the second family's call screens: the tab bar hands over its selected tab's
// controller whenever it appears and gives the role back when it goes. The shell implements it
// and installs it at start-up; with none installed nothing is handed over.
class QZ_AppRootHandover : public QZ_PortSlot<QZ_AppRootHandover> {
public:
    virtual ~QZ_AppRootHandover() = default;
    virtual void tabbarWillAppear(QWidget *selectedController) = 0;
    virtual void tabbarWillDisappear() = 0;
};
