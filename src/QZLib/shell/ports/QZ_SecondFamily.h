#pragma once

#include "QZ_PortSlot.h"

#include <QRect>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class QAbstractButton;
class QWidget;

// A push about a second-family device, opened by the user or arrived while the app is in front,
// heard by subscribing to QZ_AppEvent<QZ_SecondFamilyPush>.
struct QZ_SecondFamilyPush {
    enum class Kind {
        Auth,     // a guardian asks to follow the device
        Approval, // the administrator answered such a request
        Delete,   // the device is no longer this account's
    };
    Kind kind = Kind::Delete;
    QString imei;
};

// The second device family as the application delegate, the facade and the home tab see it: its
// share of the life cycle, its device list reloaded after a login or a push, its instant-messaging
// client logged in again or out, the devices bound to the guardian, the QR scanner's
// second-family mode, the chat start and the devices' function grid. The second family implements
// it and installs it at start-up. With none installed every step is skipped; the home tab then
// takes the family as supported with no device bound, so that its placeholder stays on offer
// (QZ_SecondFamilyAccess answers so).
class QZ_SecondFamily : public QZ_PortSlot<QZ_SecondFamily> {
public:
    // Tag and button of a tap on a device's function grid.
    using GridTap = std::function<void(int tag, QAbstractButton *button)>;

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

    // The bound devices while logged in ({"imei", "wearName", "relationshipEnable": 0 awaiting
    // approval, 1 approved, 2 rejected}), else an empty list.
    virtual QVariantList getRX27Array() = 0;
    virtual bool isSupportRX27() = 0;
    // Set while the QR scanner adds a second-family device.
    virtual bool mIsScanAddRX27() = 0;
    virtual void setMIsScanAddRX27(bool scanAdd) = 0;
    // Starts a call with the device: 1 interactive chat, 2 video monitor.
    virtual void prepareForChatWithChatType(const QVariantMap &device, int chatType) = 0;
    // The nine-button function grid of a device page (tags 2200-2208), in the frame's width; each
    // tap goes to onTap.
    virtual QWidget *createShortcutView(const QRect &frame, GridTap onTap) = 0;
};
