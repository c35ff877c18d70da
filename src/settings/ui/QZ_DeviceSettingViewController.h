#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_NetHud.h"
#include "QZ_SettingRowStore.h"

class QZ_BluetoothFirmwareUpdate;
class QZ_SettingHubRequests;
class QZ_SettingHubSwitches;
class QZ_SettingMenuTable;
class QZ_SettingTableViewCell;

// The "更多" screen: what the guardian can set or open for the selected watch. Its menu is built
// once when it loads (the watch's model, edition and version decide the rows); its row records
// follow the settings cache, the server's replies and pushes (also those caused by the screens it
// opened, which it stays below), and the accompany state. Rows open other features' screens by
// name through the screen factory table; the firmware row runs the firmware update. Everything
// works on the selected watch.
class QZ_DeviceSettingViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    explicit QZ_DeviceSettingViewController(QWidget *parent = nullptr);
    ~QZ_DeviceSettingViewController() override;

    // ---- Menu and row records ----
    void initSettingMenu();
    void initViewData();
    void updateViewData();
    void updateWorkmode();
    void duetoBlueUpdateView();

    QZ_SettingMenuTable *mSettingTableview() const { return mSettingTableview_; }
    QList<QList<int>> mFunctionIDArr() const { return mFunctionIDArr_; }
    QZ_SettingRowStore &rowStore() { return mRows; }
    const QZ_SettingRowStore &rowStore() const { return mRows; }
    QZ_SettingHubRequests *requests() const { return mRequests; }
    QZ_SettingHubSwitches *switches() const { return mSwitches; }
    QZ_BluetoothFirmwareUpdate *firmwareUpdate() const { return mFirmware; }
    bool isBusy() const { return mNetHud.isShown(); }

    // ---- Table ----
    QZ_SettingTableViewCell *tableViewCellForRowAtIndexPath(int section, int row);
    void tableViewDidSelectRowAtIndexPath(int section, int row);
    void gotoBluetoothQZ();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    QString selectedImei() const;
    QVariantMap selectedDevice() const;
    void reloadTable();
    void followRequests();
    void rebuildRows();
    void openScreen(const QString &name, const QVariantMap &args = {});
    void openHelpPage();

    // The busy indicator is declared before the parts that show it.
    QZ_NetHud mNetHud;
    QZ_SettingRowStore mRows;
    QZ_SettingHubRequests *mRequests;
    QZ_SettingHubSwitches *mSwitches;
    QZ_BluetoothFirmwareUpdate *mFirmware;
    QZ_SettingMenuTable *mSettingTableview_ = nullptr;
    QList<QList<int>> mFunctionIDArr_;
};
