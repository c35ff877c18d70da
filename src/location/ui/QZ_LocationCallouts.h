#pragma once

#include "QZ_MapGeometry.h"

#include <QObject>
#include <QVariantMap>
#include <functional>

class QZ_BaseViewController;

// What the functions of a watch pin's callout lead to: calling the watch (or, without a usable
// number, the offer to complete its profile), listening to it, chatting with it, correcting its
// WiFi position; and the offer to complete a newly bound watch's profile.
class QZ_LocationCallouts : public QObject {
    Q_OBJECT
public:
    enum AlertTag { kCompleteNumberTag = 3300, kCompleteProfileTag = 3301 };
    enum Function { kCall = 3, kListen = 4, kChat = 8, kWifiCorrection = 18 };

    // shownImei: the watch the screen shows at the moment of answering an offer.
    QZ_LocationCallouts(std::function<QString()> shownImei, QObject *parent);

    // region: the map's region, where a watch without a fix is placed for correcting.
    void customCallOutView(const QString &deviceID, int functionID, const QZ_CoordinateRegion &region);
    void offerToCompleteProfile();
    void alertViewClickedButtonAtIndex(int tag, int buttonIndex);

signals:
    void screenChosen(QZ_BaseViewController *screen);
    void dialled();

private:
    void dial(const QVariantMap &device);
    void offerCompletion(int tag, const QString &message);
    void openAddDevice(const QVariantMap &device);

    std::function<QString()> mShownImei;
};
