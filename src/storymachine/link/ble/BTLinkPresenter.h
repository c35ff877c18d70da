#pragma once

#include "QZ_PortSlot.h"

#include <QString>
#include <functional>

// The story link's dialogs, drawn by the module's screens floor, which installs its presenter at
// start-up. Without one the link runs without dialogs.
class BTLinkPresenter : public QZ_PortSlot<BTLinkPresenter> {
public:
    virtual ~BTLinkPresenter() = default;

    // "Find the toy" with its guide picture; worded for the module's switch on or off.
    virtual void showBluetoothDialog(bool doorOpen) = 0;
    // The connecting animation; the cancel button closes it, then runs onCancel.
    virtual void showWaitingDialog(std::function<void()> onCancel) = 0;
    virtual void removeWaitingDialog() = 0;
    // The toy is linked but the sound plays elsewhere; the button closes it, then runs onAcknowledge.
    virtual void showA2dpOffDialog(std::function<void()> onAcknowledge) = 0;
    // The phone has no Bluetooth LE adapter the link can use; the reason says why.
    virtual void showDontSupportDialog(const QString &reason) = 0;
    virtual void showDisconnectHelpDialog() = 0;
    // Whether to drop the link to the toy; onDisconnect runs when the user says so.
    virtual void askDisconnect(std::function<void()> onDisconnect) = 0;
};
