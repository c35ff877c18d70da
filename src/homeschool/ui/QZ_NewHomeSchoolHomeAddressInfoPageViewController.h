#pragma once

#include "QZ_ArrivalMarkLocationDelegate.h"
#include "QZ_BaseViewController.h"
#include "QZ_HomeSchoolNearbySearch.h"
#include "QZ_NetHud.h"
#include "QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell.h"
#include "QZ_NewHomeSchoolHomeWifiPageViewController.h"

#include <QVariantMap>

class QPushButton;
class QZ_HomeSchoolAroundTableView;
class QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell;

// "家的地址": one home of the selected watch, its label (typed in place), its position picked on
// the map with the address, and optionally the home's WiFi; under them the residential places
// around the position as shortcuts into the picker. The page keeps its edits to itself until
// "保存", which hands the home, as type "1", to the manager: an add (10001) or an edit (10002),
// after which today's events go. A home WiFi is saved only with both its name and its address.
class QZ_NewHomeSchoolHomeAddressInfoPageViewController : public QZ_BaseViewController,
                                                          public QZ_ArrivalMarkLocationDelegate,
                                                          public NewHomeSchoolAddressInfoPageDetailCellDelegate,
                                                          public HomeWifiPageDelegate {
    Q_OBJECT
    Q_INTERFACES(QZ_ArrivalMarkLocationDelegate NewHomeSchoolAddressInfoPageDetailCellDelegate HomeWifiPageDelegate)
public:
    static constexpr int kAddState = 10001;
    static constexpr int kEditState = 10002;
    static constexpr int kDetailTableTag = 10001;
    static constexpr int kAroundTableTag = 10002;
    enum Row { NameRow, AddressRow, WifiRow };

    explicit QZ_NewHomeSchoolHomeAddressInfoPageViewController(QWidget *parent = nullptr);

    void setPageState(int state) { mPageState = state; }
    // An empty record for a new home.
    void setHomePostion(const QVariantMap &home) { mHomePostion = home; }
    int pageState() const { return mPageState; }
    const QVariantMap &homePostion() const { return mHomePostion; }

    QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell *nameRow() const { return mNameRow; }
    QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell *addressRow() const { return mAddressRow; }
    QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell *wifiRow() const { return mWifiRow; }
    QZ_HomeSchoolAroundTableView *aroundTableView() const { return mAroundTable; }
    const QZ_HomeSchoolNearbySearch *nearbySearch() const { return mNearby; }
    QPushButton *saveButton() const { return mSaveButton; }
    bool isBusy() const { return mNetHud.isShown(); }

    void arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(const QString &address, double latitude,
                                                                     double longitude, QWidget *view) override;
    void addressInfoPageDetailCellTextFieldEditChanged(QLineEdit *textField) override;
    void saveHomeWifiSSID(const QString &ssid, const QString &macId) override;

    void naviBackBtnAction() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void handleSocketDisconnect(const QZ_Notification &notification) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void initView();
    void layoutPage();
    void updateViewData();
    void openPicker(const std::optional<QGeoCoordinate> &centre);
    void openWifiPage();
    void saveBtnAction();
    bool checkAndPackageSaveLocation();
    void homeSchoolResponse(const QZ_Notification &notification);
    void endEditing();

    int mPageState = kAddState;
    QVariantMap mHomePostion;
    QZ_HomeSchoolNearbySearch *mNearby = nullptr;
    QZ_NetHud mNetHud;
    QWidget *mDetailTable = nullptr;
    QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell *mNameRow = nullptr;
    QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell *mAddressRow = nullptr;
    QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell *mWifiRow = nullptr;
    QZ_HomeSchoolAroundTableView *mAroundTable = nullptr;
    QPushButton *mSaveButton = nullptr;
};
