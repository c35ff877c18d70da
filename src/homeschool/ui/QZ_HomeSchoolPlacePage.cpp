/*
 * Builds the shared place page and runs its search and save. loadPage must come first, as it
 * creates the search and the two tables the other methods work on. The position in mPlace feeds
 * the nearby search, whose results fill the lower table; a tapped place only opens the picker, and
 * the picker's answer goes back into mPlace. A save shows the busy sign until homeSchoolResponse
 * gets an answer that concerns it or the link drops.
 */
#include "QZ_HomeSchoolPlacePage.h"

#include "QZ_AppColors.h"
#include "QZ_HomeSchoolAroundTableView.h"
#include "QZ_HomeSchoolCellParts.h"
#include "QZ_HomeSchoolNotices.h"
#include "QZ_HomeSchoolPlaces.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolManager.h"

#include <QPushButton>

namespace Places = QZ_HomeSchoolPlaces;

namespace {
constexpr int kFooterHeight = 10;
} // namespace

QZ_HomeSchoolPlacePage::QZ_HomeSchoolPlacePage(QWidget *parent)
    : QZ_BaseViewController(parent)
{
}

void QZ_HomeSchoolPlacePage::loadPage(const Look &look)
{
    setStyleSheet(QStringLiteral("QZ_HomeSchoolPlacePage { background: white; }"));
    // A QWidget subclass needs this attribute to paint its style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    setTitle(look.title);
    mSaveButton = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] {
        endEditing();
        saveBtnAction();
    });
    mNearby = new QZ_HomeSchoolNearbySearch(QString::fromLatin1(look.nearbyKind), this);
    // The slot uses mAroundTable, which is created further down, so no search may start before
    // then.
    connect(mNearby, &QZ_HomeSchoolNearbySearch::placesChanged, this, [this] { mAroundTable->setPlaces(mNearby->places()); });

    const int width = QZ_KeyWindow::screenSize().width();
    mDetailTable = new QWidget(this);
    mDetailTable->setObjectName(QStringLiteral("detailTableView"));
    mDetailTable->setProperty("tag", look.detailTableTag);
    // This call is pure virtual here, so loadPage must not run from this class's own constructor.
    // With rows 200 high, the band covers 200 to 209 and the table becomes 210 high.
    const int footerTop = addDetailRows(mDetailTable);
    QZ_HomeSchoolCellParts::line(mDetailTable, QZ_AppColors::kPageBeige)->setGeometry(0, footerTop, width, kFooterHeight);
    // Created after the band so that it is drawn on top of it.
    QZ_HomeSchoolCellParts::line(mDetailTable)->setGeometry(0, footerTop, width, 1);
    mDetailTable->resize(width, footerTop + kFooterHeight);

    mAroundTable = new QZ_HomeSchoolAroundTableView(this);
    mAroundTable->setProperty("tag", look.aroundTableTag);
    mAroundTable->setHeaderText(look.aroundHeader);
    connect(mAroundTable, &QZ_HomeSchoolAroundTableView::placeTapped, this,
            [this](const QZ_HomeSchoolNearbyPlace &place) { openPicker(place.location); });
    layoutPage();

    QZ_AppEvent<QZ_HomeSchoolAnswer>::subscribe(this, [this](const QZ_HomeSchoolAnswer &answer) {
        homeSchoolResponse(answer);
    });
}

void QZ_HomeSchoolPlacePage::layoutPage()
{
    // A resize can arrive before loadPage has built the tables.
    if (!mDetailTable)
        return;
    // QRect::bottom() is the last pixel row inside the rectangle, hence the 1: a table 210 high
    // ends at 209 and the list starts at 210.
    const int top = mDetailTable->geometry().bottom() + 1;
    mAroundTable->setGeometry(0, top, width(), std::max(0, height() - top));
}

void QZ_HomeSchoolPlacePage::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    layoutPage();
}

void QZ_HomeSchoolPlacePage::mousePressEvent(QMouseEvent *event)
{
    endEditing();
    QZ_BaseViewController::mousePressEvent(event);
}

void QZ_HomeSchoolPlacePage::naviBackBtnAction()
{
    endEditing();
    QZ_BaseViewController::naviBackBtnAction();
}

void QZ_HomeSchoolPlacePage::searchAroundPlace(int radiusMetres)
{
    if (const std::optional<QGeoCoordinate> point = Places::coordinateOf(mPlace))
        mNearby->searchAround(*point, radiusMetres);
    // Shows the list held now, which may come from an earlier search; a new answer replaces it
    // through placesChanged.
    mAroundTable->setPlaces(mNearby->places());
}

void QZ_HomeSchoolPlacePage::openPicker(const std::optional<QGeoCoordinate> &centre)
{
    endEditing();
    pushScreen(Places::createPicker(this, centre));
}

void QZ_HomeSchoolPlacePage::arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(const QString &address,
                                                                                        double latitude, double longitude,
                                                                                        QWidget *)
{
    mPlace = Places::pickedPlace(mPlace, address, latitude, longitude);
}

void QZ_HomeSchoolPlacePage::savePlace(const QVariantMap &place, bool edit, const QString &type)
{
    QZ_NewHomeSchoolManager *manager = QZ_NewHomeSchoolManager::shareManager();
    if (edit)
        manager->updateLocation(place, Places::currentWearId(), Places::currentImei(), type);
    else
        manager->addLocation(place, Places::currentWearId(), Places::currentImei(), type);
    mNetHud.show();
}

void QZ_HomeSchoolPlacePage::homeSchoolResponse(const QZ_HomeSchoolAnswer &answer)
{
    const Places::SaveAnswer saved = Places::saveAnswer(answer);
    // Answers that do not concern a save must leave the busy sign alone, since a save may still be
    // waiting.
    if (saved == Places::SaveAnswer::None)
        return;
    mNetHud.hide();
    // After any other save answer the page stays open with mPlace unchanged, so the user can try
    // again.
    if (saved == Places::SaveAnswer::Saved)
        naviBackBtnAction();
}

void QZ_HomeSchoolPlacePage::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    // Otherwise the busy sign would stay up when the save's answer is lost with the link.
    mNetHud.hide();
}
