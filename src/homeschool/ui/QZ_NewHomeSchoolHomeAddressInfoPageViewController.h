#pragma once

#include "QZ_HomeSchoolPlacePage.h"
#include "QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell.h"
#include "QZ_NewHomeSchoolHomeWifiPageViewController.h"

class QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell;

// "家的地址": one home of the selected watch, its label (typed in place), its position picked on
// the map with the address, and optionally the home's WiFi; under them the residential places
// around the position. "保存" hands the home, as type "1", to the manager: an add (10001) or an
// edit (10002), after which today's events go. A home WiFi is saved only with both its name and
// its address.
class QZ_NewHomeSchoolHomeAddressInfoPageViewController : public QZ_HomeSchoolPlacePage,
                                                          public NewHomeSchoolAddressInfoPageDetailCellDelegate,
                                                          public HomeWifiPageDelegate {
    Q_OBJECT
    Q_INTERFACES(NewHomeSchoolAddressInfoPageDetailCellDelegate HomeWifiPageDelegate)
public:
    static constexpr int kAddState = 10001;
    static constexpr int kEditState = 10002;
    static constexpr int kDetailTableTag = 10001;
    static constexpr int kAroundTableTag = 10002;
    enum Row { NameRow, AddressRow, WifiRow };

    explicit QZ_NewHomeSchoolHomeAddressInfoPageViewController(QWidget *parent = nullptr);

    void setPageState(int state) { mPageState = state; }
    // An empty record for a new home.
    void setHomePostion(const QVariantMap &home) { mPlace = home; }
    int pageState() const { return mPageState; }
    const QVariantMap &homePostion() const { return mPlace; }

    QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell *nameRow() const { return mNameRow; }
    QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell *addressRow() const { return mAddressRow; }
    QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell *wifiRow() const { return mWifiRow; }

    void addressInfoPageDetailCellTextFieldEditChanged(QLineEdit *textField) override;
    void saveHomeWifiSSID(const QString &ssid, const QString &macId) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    int addDetailRows(QWidget *table) override;
    void saveBtnAction() override;
    void endEditing() override;

private:
    void openWifiPage();
    bool checkAndPackageSaveLocation();

    int mPageState = kAddState;
    QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell *mNameRow = nullptr;
    QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell *mAddressRow = nullptr;
    QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell *mWifiRow = nullptr;
};
