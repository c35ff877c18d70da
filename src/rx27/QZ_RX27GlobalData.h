#pragma once

#include "QZ_SecondFamily.h"

#include "QZ_DeviceNotices.h"
#include "QZ_HxCallFamily.h"
#include "QZ_RX27ChatOps.h"
#include "QZ_RX27DeviceOps.h"

#include <QObject>
#include <QVariantList>
#include <functional>

// Size: one class because it is the family's one entry point: the device list, the chat requests and the IM
// link's start, login and logout all hang on the one signed-in guardian and that guardian's devices.
// The second device family's state for the whole process: the devices bound to the signed-in
// guardian (records as the service sends them, each with "wearName" copied from "nickName"), the
// scan-add flag, and the hooks through which start-up, the life cycle, login, pushes and logout
// reach the family and its instant-messaging link, and what that link asks of the family about
// calls. Every change of the list publishes a QZ_DeviceChanged (Added, Deleted or Modified);
// records are replaced whole, never changed in place.
class QZ_RX27GlobalData : public QObject, public QZ_SecondFamily, public QZ_HxCallFamily {
    Q_OBJECT
public:
    static QZ_RX27GlobalData *shareRX27Data();
    // Drops the shared instance (and the messaging link's); a later shareRX27Data() starts afresh.
    static void destoryData();

    // The family's views, given by its screens when they register (they outlive a dropped shared
    // instance), so that this class keeps to state and requests: the grid of a device's functions,
    // and the monitor password's pop-up, which answers whether it was confirmed and the text typed.
    using PasswordAnswer = std::function<void(bool confirmed, const QString &text)>;
    struct Views {
        std::function<QWidget *(const QRect &frame, GridTap onTap)> shortcutView;
        std::function<void(bool isAdmin, PasswordAnswer answer)> askMonitorPassword;
    };
    static void setViews(Views views);

    // ---- QZ_SecondFamily ----
    void rx27DidFinishLaunching(QWidget *root) override;
    void rx27DidEnterBackground() override;
    void rx27WillEnterForeground() override;
    void rx27WillTerminate() override {}
    // Forgets the guardian's devices, so that a failed reload after the next login cannot show the
    // last account's.
    void logoutForRX27() override;
    void emobLogout() override;
    void loadRX27Array() override;
    void reLoginEmob() override;
    void setAppRootController(QWidget *controller) override;
    QVariantList getRX27Array() override;
    bool isSupportRX27() override { return true; }
    bool mIsScanAddRX27() override { return mIsScanAddRX27_; }
    void setMIsScanAddRX27(bool scanAdd) override { mIsScanAddRX27_ = scanAdd; }
    // Chat type 1 asks the service for an interactive chat at once; type 2 (monitoring) sends the
    // device's stored monitor password, or asks for one first (the administrator sets it).
    void prepareForChatWithChatType(const QVariantMap &device, int chatType) override;
    QWidget *createShortcutView(const QRect &frame, GridTap onTap) override;

    // ---- The device list ----
    QVariantMap getDeviceInfoByImei(const QString &imei) const;
    // A device that is already listed (same "imei") is replaced, else the device is appended.
    void addOneNewRX27(const QVariantMap &device);
    void deleteOneRX27(const QString &imei);
    void updateRX27Info(const QVariantMap &device);
    void transferAdminForImei(const QString &imei);
    // The list as held, whatever the login state.
    const QVariantList &mRX27Array() const { return mRX27Array_; }

    // ---- Chats and the monitor password ----
    void httpCallRequestChatWithPasswordWithChatType(const QVariantMap &device, const QString &password, int chatType);
    void httpCallSetChatMonitorPasswordWithPassword(const QVariantMap &device, const QString &password);
    // The edit screen's reset of the device's monitor password (administrators only).
    void wantToModifyChatPassword(const QVariantMap &device);
    void QZ_RX27ChatPasswordPopview_Close(bool confirmed, const QString &text);
    bool isMonitorVideoChat() const override { return mVideoChatType_ == 2; }
    int mVideoChatType() const { return mVideoChatType_; }
    const QVariantMap &mCurRequestChatDevice() const { return mCurRequestChatDevice_; }
    bool hasRequestChatDevice() const { return !mCurRequestChatDevice_.isEmpty(); }
    // Reports how a call the phone placed ended (operation 31): 1 normal, 2 not set up, 3 other.
    void httpRequestUploadVideoResultWithChatId(int resultType, const QString &chatId) override;
    // One of the devices listed while logged in.
    bool isBoundDevice(const QString &chatId) override;

private:
    QZ_RX27GlobalData();
    void initForEmob();
    void getBindsRequestFinished(const QZ_RX27Call<QZ_RX27ListBinds> *request);
    // Shows the busy indicator while the request runs (a later request's takes its place) and
    // lets the request go when it has finished.
    void showBusyUntilFinished(QZ_RX27Request *request);
    void requestChatRequestFinished(const QZ_RX27Request *request);
    void setMonitorPasswordRequestFinished(const QZ_RX27Request *request);
    void showPasswordPopup(bool isAdmin);
    int indexOfImei(const QString &imei) const;
    void postDeviceUpdate(QZ_DeviceChanged::What what);

    QVariantList mRX27Array_;
    bool mIsScanAddRX27_ = false;
    QVariantMap mCurRequestChatDevice_;
    int mVideoChatType_ = 1;
    QString mNewMonitorPassword;
    bool mCameraAsked = false;
    int mHttpHud = 0;
};
