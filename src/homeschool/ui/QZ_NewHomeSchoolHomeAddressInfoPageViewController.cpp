#include "QZ_NewHomeSchoolHomeAddressInfoPageViewController.h"

#include "QZ_Geocoder.h"
#include "QZ_HomeSchoolAroundTableView.h"
#include "QZ_HomeSchoolCellParts.h"
#include "QZ_HomeSchoolPlaces.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell.h"
#include "QZ_NewHomeSchoolConfigModel.h"
#include "QZ_NewHomeSchoolManager.h"
#include "QZ_Notifier.h"
#include "QZ_SocketEngine.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Parts = QZ_HomeSchoolCellParts;
namespace Places = QZ_HomeSchoolPlaces;

namespace {
constexpr int kFooterHeight = 10;
const QString kName = QStringLiteral("name");
const QString kAddress = QStringLiteral("address");
const QString kSsid = QStringLiteral("ssid");
const QString kMac = QStringLiteral("mac");
const QString kHomeType = QStringLiteral("1");

QString textOf(const QVariantMap &place, const QString &key)
{
    return QZ_NewHomeSchoolConfigModel::safeGetDicStr(place, key);
}
} // namespace

QZ_NewHomeSchoolHomeAddressInfoPageViewController::QZ_NewHomeSchoolHomeAddressInfoPageViewController(QWidget *parent)
    : QZ_BaseViewController(parent)
{
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setStyleSheet(QStringLiteral("QZ_NewHomeSchoolHomeAddressInfoPageViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    setTitle(QZ_Localizable::text("家的地址"));
    mSaveButton = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveBtnAction(); });
    mNearby = new QZ_HomeSchoolNearbySearch(QString::fromLatin1(QZ_Geocoder::kNearbyResidential), this);
    connect(mNearby, &QZ_HomeSchoolNearbySearch::placesChanged, this, [this] { mAroundTable->setPlaces(mNearby->places()); });
    if (mHomePostion.isEmpty())
        mHomePostion = {{QStringLiteral("id"), QString()},
                        {kName, QZ_Localizable::text("自己家")},
                        {kAddress, QString()},
                        {kSsid, QString()},
                        {kMac, QString()}};
    initView();
    QZ_NotificationCenter::defaultCenter()->addObserver(this, QString::fromLatin1(QZ_NewHomeSchoolManager::kNotification),
                                                        [this](const QZ_Notification &n) { homeSchoolResponse(n); });
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::initView()
{
    const int width = QZ_KeyWindow::screenSize().width();
    mDetailTable = new QWidget(this);
    mDetailTable->setObjectName(QStringLiteral("detailTableView"));
    mDetailTable->setProperty("tag", kDetailTableTag);

    mNameRow = new QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell(mDetailTable);
    mNameRow->setObjectName(QStringLiteral("HomeSchoolAddressInfoPageDetailTableView"));
    mNameRow->iconImageView()->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzhs_schooliconsmall")));
    mNameRow->titleLabel()->setText(QZ_Localizable::text("家的标签"));
    mNameRow->subLabel()->hide();
    mNameRow->arrowImageView()->hide();
    mNameRow->setAddressInfoPageDetailCellDelegate(this);
    mNameRow->contentTextField()->setPlaceholderText(QZ_Localizable::text("自己家"));

    mAddressRow = new QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell(mDetailTable);
    mAddressRow->setObjectName(QStringLiteral("HomeSchoolAddressInfoPageDetailTableView"));
    mAddressRow->move(0, mNameRow->height());
    mAddressRow->iconImageView()->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzhs_locationiconcircle")));
    mAddressRow->titleLabel()->setText(QZ_Localizable::text("家的地址"));
    connect(mAddressRow, &QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell::tapped, this,
            [this] { openPicker(Places::hasCoordinate(mHomePostion) ? Places::coordinateOf(mHomePostion) : std::nullopt); });

    mWifiRow = new QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell(mDetailTable);
    mWifiRow->setObjectName(QStringLiteral("HomeSchoolAddressInfoPageDetailTableView"));
    mWifiRow->move(0, mAddressRow->geometry().bottom() + 1);
    mWifiRow->iconImageView()->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzhs_wifiiconcircle")));
    mWifiRow->titleLabel()->setText(QZ_Localizable::text("家的WiFi"));
    mWifiRow->contentTextField()->hide();
    mWifiRow->contentTextField()->setEnabled(false);
    mWifiRow->separateLineImageView()->hide();
    connect(mWifiRow, &QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell::tapped, this, [this] { openWifiPage(); });

    // The footer band under the rows.
    const int footerTop = mWifiRow->geometry().bottom() + 1;
    Parts::line(mDetailTable, QColor(242, 240, 218))->setGeometry(0, footerTop, width, kFooterHeight);
    Parts::line(mDetailTable)->setGeometry(0, footerTop, width, 1);
    mDetailTable->resize(width, footerTop + kFooterHeight);

    mAroundTable = new QZ_HomeSchoolAroundTableView(this);
    mAroundTable->setProperty("tag", kAroundTableTag);
    mAroundTable->setHeaderText(QZ_Localizable::text("附近的小区"));
    connect(mAroundTable, &QZ_HomeSchoolAroundTableView::placeTapped, this,
            [this](const QZ_HomeSchoolNearbyPlace &place) { openPicker(place.location); });
    layoutPage();
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::layoutPage()
{
    if (!mDetailTable)
        return;
    const int top = mDetailTable->geometry().bottom() + 1;
    mAroundTable->setGeometry(0, top, width(), std::max(0, height() - top));
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    layoutPage();
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::viewWillAppear()
{
    updateViewData();
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::updateViewData()
{
    const QString name = textOf(mHomePostion, kName);
    const QString address = textOf(mHomePostion, kAddress);
    const QString ssid = textOf(mHomePostion, kSsid);
    // An emptied label shows as empty, the default only as a hint: what shows is what is saved.
    mNameRow->contentTextField()->setText(name);
    mAddressRow->contentLabel()->setText(address.isEmpty() ? QZ_Localizable::text("地图选点") : address);
    mWifiRow->subLabel()->setText(ssid.isEmpty() ? QZ_Localizable::text("选择WiFi准确判断是否到家") : ssid);
    if (Places::hasCoordinate(mHomePostion))
        if (const std::optional<QGeoCoordinate> point = Places::coordinateOf(mHomePostion))
            mNearby->searchAround(*point, QZ_HomeSchoolNearbySearch::kRadiusMetres);
    mAroundTable->setPlaces(mNearby->places());
}

// ---- answers that change the home ----

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(
    const QString &address, double latitude, double longitude, QWidget *)
{
    mHomePostion = Places::pickedPlace(mHomePostion, address, latitude, longitude);
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::addressInfoPageDetailCellTextFieldEditChanged(QLineEdit *textField)
{
    if (textField && textField->text() != textOf(mHomePostion, kName))
        mHomePostion.insert(kName, textField->text());
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::saveHomeWifiSSID(const QString &ssid, const QString &macId)
{
    mHomePostion.insert(kSsid, ssid);
    mHomePostion.insert(kMac, macId);
}

// ---- opening ----

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::openPicker(const std::optional<QGeoCoordinate> &centre)
{
    endEditing();
    pushScreen(Places::createPicker(this, centre));
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::openWifiPage()
{
    endEditing();
    auto *wifi = new QZ_NewHomeSchoolHomeWifiPageViewController;
    wifi->setHomeWifiPageDelegate(this);
    pushScreen(wifi);
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::endEditing()
{
    if (mNameRow)
        mNameRow->contentTextField()->clearFocus();
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::mousePressEvent(QMouseEvent *event)
{
    endEditing();
    QZ_BaseViewController::mousePressEvent(event);
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::naviBackBtnAction()
{
    endEditing();
    QZ_BaseViewController::naviBackBtnAction();
}

// ---- saving ----

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::saveBtnAction()
{
    endEditing();
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true) || !checkAndPackageSaveLocation())
        return;
    mNetHud.show();
}

bool QZ_NewHomeSchoolHomeAddressInfoPageViewController::checkAndPackageSaveLocation()
{
    QVariantMap home = mHomePostion;
    const auto refuse = [](const char *message) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text(message), {QZ_Localizable::text("确定")});
        return false;
    };
    if (textOf(home, kName).isEmpty())
        return refuse("请设置家的标签。");
    if (!Places::hasCoordinate(home))
        return refuse("请设置家的地址。");
    // A home WiFi goes with both its name and its address, or not at all.
    if (textOf(home, kSsid).isEmpty()) {
        home.insert(kSsid, QString());
        home.insert(kMac, QString());
    } else if (textOf(home, kMac).isEmpty()) {
        home.insert(kSsid, QString());
    }
    QZ_NewHomeSchoolManager *manager = QZ_NewHomeSchoolManager::shareManager();
    if (mPageState == kEditState)
        manager->updateLocation(home, Places::currentWearId(), Places::currentImei(), kHomeType);
    else
        manager->addLocation(home, Places::currentWearId(), Places::currentImei(), kHomeType);
    return true;
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::homeSchoolResponse(const QZ_Notification &notification)
{
    const Places::SaveAnswer answer = Places::saveAnswer(notification);
    if (answer == Places::SaveAnswer::None)
        return;
    mNetHud.hide();
    if (answer == Places::SaveAnswer::Saved)
        naviBackBtnAction();
}

void QZ_NewHomeSchoolHomeAddressInfoPageViewController::handleSocketDisconnect(const QZ_Notification &notification)
{
    QZ_BaseViewController::handleSocketDisconnect(notification);
    mNetHud.hide();
}
