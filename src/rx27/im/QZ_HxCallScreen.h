#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_ImCloud.h"

#include <QImage>
#include <functional>

// The call screen as the IM link drives it: the link makes one for every call placed or taken,
// presents it, tells it how the call goes and closes it; the screen's buttons answer, refuse and
// end the call through the link. The second family's screens give the factory at start-up; while
// none is given, calls go on without a screen.
class QZ_HxCallScreen : public QZ_BaseViewController {
    Q_OBJECT
public:
    using Factory = std::function<QZ_HxCallScreen *(const QZ_ImCall &call, bool isCaller, const QString &status)>;

    static void setFactory(Factory factory);
    // A new screen for the call showing the status; nullptr while no factory is given.
    static QZ_HxCallScreen *create(const QZ_ImCall &call, bool isCaller, const QString &status);

    using QZ_BaseViewController::QZ_BaseViewController;

    // The incoming ring for a call a device places, the outgoing one for a call the phone places.
    virtual void beginRing(bool incoming) = 0;
    virtual void setStatusText(const QString &text) = 0;
    // The other end took the call: the ring stops, the status reads as given, the call time runs
    // and the hang-up button alone stays.
    virtual void showAccepted(const QString &status) = 0;
    // The call's network state as the cloud numbers it (QZ_ImCloud::NetworkNormal and on).
    virtual void setNetwork(int state) = 0;
    // Which sound the call carries: the phone's microphone and speaker, or none as the deployment asks.
    virtual void showSound(const QZ_ImCallSound &sound) = 0;
    // The call's picture or sound broke down here: said until the call ends.
    virtual void showMediaFailure() = 0;
    // The levels (0 to 1) of the phone's sound as sent and of the other end's as received.
    virtual void showSoundLevels(float sent, float received) = 0;
    virtual void showRemoteFrame(const QImage &frame) = 0;
    virtual void showLocalFrame(const QImage &frame) = 0;
    // Ends the screen: the call is forgotten at once and the screen goes on the next turn.
    virtual void close() = 0;
};
