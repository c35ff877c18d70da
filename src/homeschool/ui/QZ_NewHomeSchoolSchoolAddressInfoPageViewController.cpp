#include "QZ_NewHomeSchoolSchoolAddressInfoPageViewController.h"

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
#include "QZ_SystemConfig.h"

#include <QLabel>
#include <QPushButton>

namespace Parts = QZ_HomeSchoolCellParts;
namespace Places = QZ_HomeSchoolPlaces;

namespace {
constexpr int kFooterHeight = 10;
const QString kAddress = QStringLiteral("address");
const QString kSchoolType = QStringLiteral("2");
} // namespace

QZ_NewHomeSchoolSchoolAddressInfoPageViewController::QZ_NewHomeSchoolSchoolAddressInfoPageViewController(QWidget *parent)
    : QZ_BaseViewController(parent)
{
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::setArguments(const QVariantMap &args)
{
    setPageState(args.value(QStringLiteral("pageState"), kAddState).toInt());
    setSchoolPostion(args.value(QStringLiteral("schoolPostion")).toMap());
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setStyleSheet(QStringLiteral("QZ_NewHomeSchoolSchoolAddressInfoPageViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    setTitle(QZ_Localizable::text("学校的地址"));
    mSaveButton = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveBtnAction(); });
    mNearby = new QZ_HomeSchoolNearbySearch(QString::fromLatin1(QZ_Geocoder::kNearbySchool), this);
    connect(mNearby, &QZ_HomeSchoolNearbySearch::placesChanged, this, [this] { mAroundTable->setPlaces(mNearby->places()); });
    if (mSchoolPostion.isEmpty())
        mSchoolPostion = {{QStringLiteral("id"), QString()},
                          {QStringLiteral("name"), QZ_Localizable::text("学校")},
                          {kAddress, QString()}};
    initView();
    QZ_NotificationCenter::defaultCenter()->addObserver(this, QString::fromLatin1(QZ_NewHomeSchoolManager::kNotification),
                                                        [this](const QZ_Notification &n) { homeSchoolResponse(n); });
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::initView()
{
    const int width = QZ_KeyWindow::screenSize().width();
    mDetailTable = new QWidget(this);
    mDetailTable->setObjectName(QStringLiteral("detailTableView"));
    mDetailTable->setProperty("tag", kDetailTableTag);
    mAddressRow = new QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell(mDetailTable);
    mAddressRow->setObjectName(QStringLiteral("HomeSchoolAddressInfoPageDetailTableView"));
    mAddressRow->separateLineImageView()->hide();
    mAddressRow->iconImageView()->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzhs_schooliconsmall")));
    mAddressRow->titleLabel()->setText(QZ_Localizable::text("学校地址"));
    connect(mAddressRow, &QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell::tapped, this,
            [this] { openPicker(Places::hasCoordinate(mSchoolPostion) ? Places::coordinateOf(mSchoolPostion) : std::nullopt); });
    // The footer band under the row.
    Parts::line(mDetailTable, QColor(242, 240, 218))->setGeometry(0, mAddressRow->height(), width, kFooterHeight);
    Parts::line(mDetailTable)->setGeometry(0, mAddressRow->height(), width, 1);
    mDetailTable->resize(width, mAddressRow->height() + kFooterHeight);

    mAroundTable = new QZ_HomeSchoolAroundTableView(this);
    mAroundTable->setProperty("tag", kAroundTableTag);
    mAroundTable->setHeaderText(QZ_Localizable::text("附近的学校"));
    // A school's name is not taken over: only the point the guardian confirms in the picker.
    connect(mAroundTable, &QZ_HomeSchoolAroundTableView::placeTapped, this,
            [this](const QZ_HomeSchoolNearbyPlace &place) { openPicker(place.location); });
    layoutPage();
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::layoutPage()
{
    if (!mDetailTable)
        return;
    mDetailTable->move(0, 0);
    const int top = mDetailTable->geometry().bottom() + 1;
    mAroundTable->setGeometry(0, top, width(), std::max(0, height() - top));
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    layoutPage();
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::viewWillAppear()
{
    updateViewData();
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::updateViewData()
{
    if (!mSchoolPostion.isEmpty()) {
        const QString address = mSchoolPostion.value(kAddress).toString();
        mSchoolAddressText = address.isEmpty() ? QZ_Localizable::text("地图选点") : address;
    }
    mAddressRow->contentLabel()->setText(mSchoolAddressText);
    if (Places::hasCoordinate(mSchoolPostion)) {
        // Google's nearby search is asked for 1000 m; AMap's around search keeps its own radius.
        const bool google = QZ_SystemConfig::shareSystemConfig()->mapType() == QZ_SystemConfig::kMapTypeGoogle;
        if (const std::optional<QGeoCoordinate> point = Places::coordinateOf(mSchoolPostion))
            mNearby->searchAround(*point, google ? QZ_HomeSchoolNearbySearch::kRadiusMetres
                                                 : QZ_HomeSchoolNearbySearch::kAroundDefaultRadiusMetres);
    }
    mAroundTable->setPlaces(mNearby->places());
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::openPicker(const std::optional<QGeoCoordinate> &centre)
{
    pushScreen(Places::createPicker(this, centre));
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(
    const QString &address, double latitude, double longitude, QWidget *)
{
    // The picker then returns here, and the next appearance shows the address and searches there.
    mSchoolPostion = Places::pickedPlace(mSchoolPostion, address, latitude, longitude);
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::saveBtnAction()
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    if (!Places::hasCoordinate(mSchoolPostion)) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("请设置学校的地址。"),
                                          {QZ_Localizable::text("确定")});
        return;
    }
    QZ_NewHomeSchoolManager *manager = QZ_NewHomeSchoolManager::shareManager();
    if (mPageState == kEditState)
        manager->updateLocation(mSchoolPostion, Places::currentWearId(), Places::currentImei(), kSchoolType);
    else
        manager->addLocation(mSchoolPostion, Places::currentWearId(), Places::currentImei(), kSchoolType);
    mNetHud.show();
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::homeSchoolResponse(const QZ_Notification &notification)
{
    const Places::SaveAnswer answer = Places::saveAnswer(notification);
    if (answer == Places::SaveAnswer::None)
        return;
    mNetHud.hide();
    if (answer == Places::SaveAnswer::Saved)
        naviBackBtnAction();
}

void QZ_NewHomeSchoolSchoolAddressInfoPageViewController::handleSocketDisconnect(const QZ_Notification &notification)
{
    QZ_BaseViewController::handleSocketDisconnect(notification);
    mNetHud.hide();
}
