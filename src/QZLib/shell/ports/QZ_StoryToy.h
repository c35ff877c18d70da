#pragma once

#include "QZ_PortSlot.h"

#include <QString>

// Told of every change of the story toy's Bluetooth link; not owned by the facade.
class QZ_StoryToyDelegate {
public:
    virtual void updateState() = 0;

protected:
    ~QZ_StoryToyDelegate() = default;
};

// The story toy's facade as the home tab sees it: the module started once, the link's state and
// its connect and disconnect, the toy's advertised name and MAC. The story-toy feature implements
// it and installs it at start-up; with none installed the toy is never connected and nothing
// starts.
class QZ_StoryToy : public QZ_PortSlot<QZ_StoryToy> {
public:
    virtual ~QZ_StoryToy() = default;
    // Starts the module (settings, device-name list, tip audio); called once.
    virtual void initVedeVeve() = 0;
    virtual void setMyDelegate(QZ_StoryToyDelegate *delegate) = 0;
    virtual QZ_StoryToyDelegate *myDelegate() const = 0;
    // Follow, or stop following, the Bluetooth central's state reports.
    virtual void monitorVedeVeve() = 0;
    virtual void unmonitorVedeVeve() = 0;
    // Connects without the waiting dialog when the audio route is the toy and the link is down.
    virtual void autoConn() = 0;
    virtual bool isConnectBT() = 0;
    virtual bool isConnectBTFailed() = 0;
    virtual bool isBTConnecting() = 0;
    virtual void startConnectBTWithWaitingFlg(bool showWaiting) = 0;
    virtual void stopConnectBT() = 0;
    // Empty until known; the MAC as six lower-case hexadecimal pairs joined by colons.
    virtual QString getBtName() = 0;
    virtual QString getMac() = 0;
};
