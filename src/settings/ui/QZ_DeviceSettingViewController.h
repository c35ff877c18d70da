#pragma once

#include "QZ_BaseViewController.h"

#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

class QZ_SettingMenuTable;
class QZ_SettingSwitch;
class QZ_SettingTableViewCell;
class QZ_WatchFirmwareCheck;
class QZ_WatchFirmwareDownload;
class QZ_HttpJob;

// The "更多" screen: what the guardian can set or open for the selected watch. Its menu is built
// once when it loads (the watch's model, edition and version decide the rows); its row records
// follow the settings cache, the server's replies and pushes (also those caused by the screens it
// opened, which it stays below), and the accompany state. Rows open other features' screens by
// name through the screen factory table; row 22 checks for new Bluetooth firmware, downloads it and
// hands it to the update manager's page. Everything works on the selected watch.
class QZ_DeviceSettingViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr int kAlertTagSmsOn = 1001;
    static constexpr int kAlertTagFnsOn = 1002;
    static constexpr int kAlertTagFnsOff = 1003;
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;
    static constexpr qint64 kWorkModeSetDelayMsecs = 1000;

    explicit QZ_DeviceSettingViewController(QWidget *parent = nullptr);
    ~QZ_DeviceSettingViewController() override;

    // ---- Menu and row records ----
    void initSettingMenu();
    void initViewData();
    void updateViewData();
    void updateWorkmode();
    void duetoBlueUpdateView();
    void saveOneFunctionDataWithId(const QVariantMap &record, int id);
    QVariantMap getOneFunctionData(int id) const;

    QZ_SettingMenuTable *mSettingTableview() const { return mSettingTableview_; }
    QList<QList<int>> mFunctionIDArr() const { return mFunctionIDArr_; }
    QVariantMap mWorkmodeDic() const { return mWorkmodeDic_; }
    QVariantMap mAutoPowerInfo() const { return mAutoPowerInfo_; }
    QString watchHexName() const { return watchHexName_; }
    bool isBusy() const { return mNetHud != 0; }

    // ---- Table ----
    QZ_SettingTableViewCell *tableViewCellForRowAtIndexPath(int section, int row);
    void tableViewDidSelectRowAtIndexPath(int section, int row);
    static void removeAllTargets(QZ_SettingSwitch *control);

    // ---- Switches and their confirmations ----
    void fnsSwitchAction(QZ_SettingSwitch *control);
    void smsSwitchAction(QZ_SettingSwitch *control);
    void paSwitchAction(QZ_SettingSwitch *control);
    void alertViewClickedButtonAtIndex(int tag, int buttonIndex);

    // ---- Requests ----
    void socketCall_SetFnsSwh(bool on);
    void socketCall_SetSmsSwh(bool on);
    void socketCall_SetPaSwhWithTime(int type, int time);
    void socketCall_QueryWorkmode();
    void socketCall_NewQueryWorkMode();
    void socketCall_queryAutoPower();
    void gotoBluetoothQZ();

    // ---- Firmware check (row 22) ----
    void updateBluetooth();
    void requestDownloadWatchHexDestinationPath(const QUrl &address, const QString &path);
    void turnToUpgradeDetailPage();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_Notification &notification) override;

private:
    // A pending change keeps the watch it was sent for.
    struct PendingSettings {
        QString imei;
        QVariantList entries;
    };

    QString selectedImei() const;
    QVariantMap selectedDevice() const;
    bool canSend();
    bool canSendOrShowCache();
    void showNetHud();
    void reloadTable();
    void bindSwitch(QZ_SettingTableViewCell *cell, int id, int row, bool on);
    void openScreen(const QString &name, const QVariantMap &args = {});
    void openHelpPage();
    void hearWatchReplies();
    bool namesSelectedWatch(const QVariantMap &para) const;
    void rebuildRows();
    void commitPending(PendingSettings &pending, bool success, const QString &message);
    void qzSocketCmdSetWatchParamafterDelay(const QVariantMap &para);
    QVariantMap firstRecordOfSelectedWatch(const QVariantList &records) const;
    void showToast(const QString &text);

    void updateBluetooth_requestFinished(QZ_WatchFirmwareCheck *check);
    void downloadWatchHex_requestFinished(QZ_WatchFirmwareDownload *download, const QString &destination);
    void replaceHttpRequest(QZ_HttpJob *job);
    void hideNetHud();

    // Fields in the order of their meaning: the table, the menu, the pending SMS-location
    // setting, the busy indicator, the work-mode record, the pending wrist-flip settings, the
    // firmware request, the image's name and the automatic power record.
    QZ_SettingMenuTable *mSettingTableview_ = nullptr;
    QVariantMap mSettingData;
    QList<QList<int>> mFunctionIDArr_;
    PendingSettings mNewSetDic;
    int mNetHud = 0;
    QVariantMap mWorkmodeDic_;
    PendingSettings mNewPaSetArry;
    QPointer<QZ_HttpJob> httpRequest;
    QString watchHexName_;
    QString mImageDigest;
    QVariantMap mAutoPowerInfo_;
};
