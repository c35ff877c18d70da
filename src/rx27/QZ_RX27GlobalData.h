#pragma once

#include "QZ_SecondFamily.h"

#include <QObject>
#include <QVariantList>

class QZ_RX27Request;

// The second device family's state for the whole process: the devices bound to the signed-in
// guardian (records as the service sends them, each with "wearName" copied from "nickName"), the
// scan-add flag, and the hooks through which start-up, the life cycle, login, pushes and logout
// reach the family and its instant-messaging link. Every change of the list posts "deviceUpdate"
// {"key": "add" | "delete" | "update"}; records are replaced whole, never changed in place.
class QZ_RX27GlobalData : public QObject, public QZ_SecondFamily {
    Q_OBJECT
public:
    static QZ_RX27GlobalData *shareRX27Data();
    // Drops the shared instance (and the messaging link's); a later shareRX27Data() starts afresh.
    static void destoryData();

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
    // The chat start belongs to the call screens, which are not built yet: nothing happens.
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

private:
    QZ_RX27GlobalData() = default;
    void getBindsRequestFinished(QZ_RX27Request *request);
    int indexOfImei(const QString &imei) const;
    void postDeviceUpdate(const QString &key);
    static QVariantMap withWearName(QVariantMap device);

    QVariantList mRX27Array_;
    bool mIsScanAddRX27_ = false;
};
