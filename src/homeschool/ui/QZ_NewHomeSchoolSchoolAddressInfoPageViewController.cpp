/*
 * Lets the user view, pick and save the place of a school, on top of a shared place page that
 * supplies the picker, the nearby search and the saving. The arguments set the page state and the
 * place before loading, and the place then feeds the address row, the picker's start point, the
 * search and the save. The address row must be built before the page appears, because its text is
 * filled in at that point.
 */
#include "QZ_NewHomeSchoolSchoolAddressInfoPageViewController.h"

#include "QZ_Geocoder.h"
#include "QZ_HomeSchoolPlaces.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell.h"
#include "QZ_Notifier.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"

#include <QLabel>

namespace Places = QZ_HomeSchoolPlaces;

QZ_NewHomeSchoolSchoolAddressInfoPageViewController::QZ_NewHomeSchoolSchoolAddressInfoPageViewController(QWidget *parent)
    : QZ_HomeSchoolPlacePage(parent)
{
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::setArguments(const QVariantMap &args)
{
    // Without a "pageState" the page falls back to adding; without "schoolPostion" the place is an
    // empty map, which viewDidLoad then fills with defaults.
    setPageState(args.value(QStringLiteral("pageState"), kAddState).toInt());
    setSchoolPostion(args.value(QStringLiteral("schoolPostion")).toMap());
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::viewDidLoad()
{
    QZ_HomeSchoolPlacePage::viewDidLoad();
    // Only an empty place gets the defaults, so a school handed in for editing keeps its id, name
    // and address.
    if (mPlace.isEmpty())
        mPlace = {{QZ_SocketKeys::kId, QString()},
                  {QStringLiteral("name"), QZ_Localizable::text("学校")},
                  {QZ_SocketKeys::kAddress, QString()}};
    loadPage({QZ_Localizable::text("学校的地址"), QZ_Geocoder::kNearbySchool, QZ_Localizable::text("附近的学校"),
              kDetailTableTag, kAroundTableTag});
}

int QZ_NewHomeSchoolSchoolAddressInfoPageViewController::addDetailRows(QWidget *table)
{
    mAddressRow = new QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell(table);
    mAddressRow->setObjectName(QStringLiteral("HomeSchoolAddressInfoPageDetailTableView"));
    mAddressRow->separateLineImageView()->hide();
    mAddressRow->iconImageView()->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzhs_schooliconsmall")));
    mAddressRow->titleLabel()->setText(QZ_Localizable::text("学校地址"));
    // The coordinate is read at the tap and not when the row is built, so the picker opens on the
    // place as it then stands.
    connect(mAddressRow, &QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell::tapped, this,
            [this] { openPicker(Places::coordinateOf(mPlace)); });
    return mAddressRow->height();
}

// The row's text is refreshed at each appearance, so a change of place made while the page was
// covered shows on return. An empty address shows the prompt to pick a point on the map.
void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::viewWillAppear()
{
    const QString address = mPlace.value(QZ_SocketKeys::kAddress).toString();
    mAddressRow->contentLabel()->setText(address.isEmpty() ? QZ_Localizable::text("地图选点") : address);
    // Google's nearby search is asked for 1000 m; AMap's around search keeps its own radius.
    const bool google = QZ_SystemConfig::shareSystemConfig()->mapType() == QZ_SystemConfig::kMapTypeGoogle;
    searchAroundPlace(google ? QZ_HomeSchoolNearbySearch::kRadiusMetres : QZ_HomeSchoolNearbySearch::kAroundDefaultRadiusMetres);
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::saveBtnAction()
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    // The coordinate decides whether the place can be saved; an empty address alone does not stop
    // it here.
    if (!Places::hasCoordinate(mPlace)) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("请设置学校的地址。"),
                                          {QZ_Localizable::text("确定")});
        return;
    }
    // Any state other than kEditState is saved as an add.
    savePlace(mPlace, mPageState == kEditState, QStringLiteral("2"));
}
