/*
 * Lets the user edit one home: its label, its address and its WiFi. All edits go into mPlace, and
 * the rows are only a view of it that viewWillAppear fills again, so a result written while
 * another page was on top shows on return. Saving checks a copy of mPlace and hands it to
 * savePlace of the base page. The rows must have been built by addDetailRows before the page
 * appears.
 */
#include "QZ_NewHomeSchoolHomeAddressInfoPageViewController.h"

#include "QZ_Geocoder.h"
#include "QZ_HomeSchoolPlaces.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell.h"
#include "QZ_NewHomeSchoolConfigModel.h"
#include "QZ_Notifier.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QLineEdit>

namespace Places = QZ_HomeSchoolPlaces;

namespace {
const QString kName = QStringLiteral("name");
const QString kHomeSsid = QStringLiteral("ssid");
const QString kMac = QStringLiteral("mac");

QString homeTextOf(const QVariantMap &place, const QString &key)
{
    return QZ_NewHomeSchoolConfigModel::safeGetDicStr(place, key);
}
} // namespace

QZ_NewHomeSchoolHomeAddressInfoPageViewController::QZ_NewHomeSchoolHomeAddressInfoPageViewController(QWidget *parent)
    : QZ_HomeSchoolPlacePage(parent)
{
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::viewDidLoad()
{
    QZ_HomeSchoolPlacePage::viewDidLoad();
    // Only a page that was given no place starts from this blank record. It has no latitude or
    // longitude, so hasCoordinate refuses to save it until a point is set, whereas the label is
    // already filled in.
    if (mPlace.isEmpty())
        mPlace = {{QZ_SocketKeys::kId, QString()},
                  {kName, QZ_Localizable::text("自己家")},
                  {QZ_SocketKeys::kAddress, QString()},
                  {kHomeSsid, QString()},
                  {kMac, QString()}};
    loadPage({QZ_Localizable::text("家的地址"), QZ_Geocoder::kNearbyResidential, QZ_Localizable::text("附近的小区"),
              kDetailTableTag, kAroundTableTag});
}

// Stacks the three rows by hand and returns their total height. The name row fills 0 to 49, the
// address row starts at 50 and the WiFi row at 140, which gives 50 + 90 + 50 = 190.
int QZ_NewHomeSchoolHomeAddressInfoPageViewController::addDetailRows(QWidget *table)
{
    mNameRow = new QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell(table);
    mNameRow->setObjectName(QStringLiteral("HomeSchoolAddressInfoPageDetailTableView"));
    mNameRow->iconImageView()->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzhs_schooliconsmall")));
    mNameRow->setTitle(QZ_Localizable::text("家的标签"));
    // The label is typed here, so the sub label lying in the same place is hidden, and so is the
    // arrow, as this row opens no page.
    mNameRow->subLabel()->hide();
    mNameRow->arrowImageView()->hide();
    mNameRow->setAddressInfoPageDetailCellDelegate(this);
    mNameRow->contentTextField()->setPlaceholderText(QZ_Localizable::text("自己家"));

    mAddressRow = new QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell(table);
    mAddressRow->setObjectName(QStringLiteral("HomeSchoolAddressInfoPageDetailTableView"));
    mAddressRow->move(0, mNameRow->height());
    mAddressRow->iconImageView()->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzhs_locationiconcircle")));
    mAddressRow->titleLabel()->setText(QZ_Localizable::text("家的地址"));
    // The position is read at the tap, not when the row is built, so the picker opens at the
    // latest point; a record without a usable one passes nothing.
    connect(mAddressRow, &QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell::tapped, this,
            [this] { openPicker(Places::coordinateOf(mPlace)); });

    mWifiRow = new QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell(table);
    mWifiRow->setObjectName(QStringLiteral("HomeSchoolAddressInfoPageDetailTableView"));
    mWifiRow->move(0, mAddressRow->geometry().bottom() + 1);
    mWifiRow->iconImageView()->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzhs_wifiiconcircle")));
    mWifiRow->setTitle(QZ_Localizable::text("家的WiFi"));
    // This row shows the network in its sub label and is tapped as a whole, so the field is put
    // out of use.
    mWifiRow->contentTextField()->hide();
    mWifiRow->contentTextField()->setEnabled(false);
    mWifiRow->separateLineImageView()->hide();
    connect(mWifiRow, &QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell::tapped, this, [this] { openWifiPage(); });
    return mWifiRow->geometry().bottom() + 1;
}

// Must follow addDetailRows, as the rows are used without a null check. Setting the label's text
// does not come back as an edit, because the row listens to textEdited, which setText does not
// emit.
void QZ_NewHomeSchoolHomeAddressInfoPageViewController::viewWillAppear()
{
    const QString address = homeTextOf(mPlace, QZ_SocketKeys::kAddress);
    const QString ssid = homeTextOf(mPlace, kHomeSsid);
    // An emptied label shows as empty, the default only as a hint: what shows is what is saved.
    mNameRow->contentTextField()->setText(homeTextOf(mPlace, kName));
    mAddressRow->contentLabel()->setText(address.isEmpty() ? QZ_Localizable::text("地图选点") : address);
    mWifiRow->subLabel()->setText(ssid.isEmpty() ? QZ_Localizable::text("选择WiFi准确判断是否到家") : ssid);
    searchAroundPlace(QZ_HomeSchoolNearbySearch::kRadiusMetres);
}

// Keeps mPlace in step with each edit, so saving needs no reading of the field. An unchanged text
// is not written again.
void QZ_NewHomeSchoolHomeAddressInfoPageViewController::addressInfoPageDetailCellTextFieldEditChanged(QLineEdit *textField)
{
    if (textField && textField->text() != homeTextOf(mPlace, kName))
        mPlace.insert(kName, textField->text());
}

// Changes the record only; the WiFi row shows the new name when viewWillAppear next runs. Name and
// address are set together so that they belong to the same network.
void QZ_NewHomeSchoolHomeAddressInfoPageViewController::saveHomeWifiSSID(const QString &ssid, const QString &macId)
{
    mPlace.insert(kHomeSsid, ssid);
    mPlace.insert(kMac, macId);
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::openWifiPage()
{
    endEditing();
    auto *wifi = new QZ_NewHomeSchoolHomeWifiPageViewController;
    wifi->setHomeWifiPageDelegate(this);
    pushScreen(wifi);
}

// The name row is the only one that can be edited, and it may not exist yet when this is called.
void QZ_NewHomeSchoolHomeAddressInfoPageViewController::endEditing()
{
    if (mNameRow)
        mNameRow->contentTextField()->clearFocus();
}

// Without a connection the save ends here, and the edits stay in mPlace for another try.
void QZ_NewHomeSchoolHomeAddressInfoPageViewController::saveBtnAction()
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    checkAndPackageSaveLocation();
}

bool QZ_NewHomeSchoolHomeAddressInfoPageViewController::checkAndPackageSaveLocation()
{
    // Works on a copy, so the WiFi values blanked below are left out of the save while the page
    // keeps what the user chose.
    QVariantMap home = mPlace;
    const auto refuse = [](const char *message) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text(message), {QZ_Localizable::text("确定")});
        return false;
    };
    if (homeTextOf(home, kName).isEmpty())
        return refuse("请设置家的标签。");
    // Asks for the position, not for the address text: a record with both coordinates passes even
    // when its address is empty.
    if (!Places::hasCoordinate(home))
        return refuse("请设置家的地址。");
    // A home WiFi goes with both its name and its address, or not at all.
    if (homeTextOf(home, kHomeSsid).isEmpty()) {
        home.insert(kHomeSsid, QString());
        home.insert(kMac, QString());
    } else if (homeTextOf(home, kMac).isEmpty()) {
        // The address is already empty here, so only the name has to go. A name "Home" without an
        // address is therefore saved as no WiFi at all.
        home.insert(kHomeSsid, QString());
    }
    // The edit state is passed on as a flag, and true means only that the record was handed over;
    // whether it was saved is not known at this point.
    savePlace(home, mPageState == kEditState, QStringLiteral("1"));
    return true;
}
