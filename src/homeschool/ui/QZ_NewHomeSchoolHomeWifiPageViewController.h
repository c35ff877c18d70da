#pragma once

#include "QZ_BaseViewController.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;
class QPushButton;
class QZ_NewHomeSchoolHomeWifiPageTableViewCell;
class QZ_Timer;

// Who hears the network chosen on the home WiFi page: the home place page.
class HomeWifiPageDelegate {
public:
    virtual ~HomeWifiPageDelegate() = default;
    virtual void saveHomeWifiSSID(const QString &ssid, const QString &macId) = 0;
};
#define HomeWifiPageDelegate_iid "luvetra.HomeWifiPageDelegate"
Q_DECLARE_INTERFACE(HomeWifiPageDelegate, HomeWifiPageDelegate_iid)

// "家的WiFi": the network the phone is on now, asked for again every 5 s while the page shows,
// or the no-WiFi panel. "设置为家的WiFi" hands its SSID and BSSID back unchanged, "稍后设置" two
// empty texts, the back button nothing. Neither the name nor the address is logged: they locate
// the home.
class QZ_NewHomeSchoolHomeWifiPageViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kRefreshMsecs = 5000;

    explicit QZ_NewHomeSchoolHomeWifiPageViewController(QWidget *parent = nullptr);

    // A QObject implementing HomeWifiPageDelegate, kept weakly.
    void setHomeWifiPageDelegate(QObject *delegate) { mDelegate = delegate; }

    // {"SSID", "BSSID"} of the network shown, at most one.
    const QList<QVariantMap> &wifiInfoList() const { return mWifiInfoList; }
    int selectedRow() const { return mSelectedRow; }
    bool isRefreshing() const;
    QList<QZ_NewHomeSchoolHomeWifiPageTableViewCell *> rows() const { return mRows; }
    QWidget *mainTableView() const { return mTable; }
    QWidget *withoutWifiView() const { return mWithoutWifi; }
    QLabel *hintLabel() const { return mHint; }
    QPushButton *saveButton() const { return mSaveButton; }
    QPushButton *cancelButton() const { return mCancelButton; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initView();
    void layoutPage();
    void reGetWifiInfoTimeOut();
    void showNetworks(const QList<QVariantMap> &networks);
    void reloadTable();
    void saveButtonAction();
    void cancelButtonAction();

    QPointer<QObject> mDelegate;
    QList<QVariantMap> mWifiInfoList;
    int mSelectedRow = 0;
    QZ_Timer *mReGetWifiInfoTimer = nullptr;
    quint64 mShowing = 0; // a new run of appearance; answers of an earlier one are dropped
    QLabel *mHint = nullptr;
    QWidget *mTable = nullptr;
    QList<QZ_NewHomeSchoolHomeWifiPageTableViewCell *> mRows;
    QWidget *mControl = nullptr;
    QLabel *mBottomLine = nullptr;
    QPushButton *mSaveButton = nullptr;
    QPushButton *mCancelButton = nullptr;
    QWidget *mWithoutWifi = nullptr;
    QLabel *mWithoutWifiImage = nullptr;
    QLabel *mWithoutWifiTitle = nullptr;
    QLabel *mWithoutWifiContent = nullptr;
};
