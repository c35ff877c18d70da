/*
 * Fetches one day of a watch's positions over the socket and lets the user walk through them on a
 * map. Picking a date sends a request, the reply with the matching stamp fills mPoints, and that
 * redraws the markers and selects the first point. mPoints, mAnnotations and mIndexOfMarker share
 * the same indexes, while mSelected and mSelectedView change together in one place. Taps and arrow
 * buttons both mark the point and fill the info panel. Google and AMap differ in where the map is
 * centred and the arrows are set, so a change to selection has to be followed through both
 * branches.
 */
#include "QZ_HistoryLocationViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_Clock.h"
#include "QZ_Geocoder.h"
#include "QZ_GlobalData.h"
#include "QZ_HistoryDay.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_MapView.h"
#include "QZ_PickerPanel.h"
#include "QZ_PortraitImage.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketHistoryLoc.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchLocation.h"

#include <QDebug>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QResizeEvent>
#include <QTransform>

namespace {
// Warnings and above are on by default; debug and info messages need a logging rule.
Q_LOGGING_CATEGORY(lcHistory, "qz.location.history", QtWarningMsg)

constexpr int kNaviHeight = 64;
constexpr int kPanelMargin = 10;
constexpr int kPanelHeight = 66;
constexpr int kBottomHeight = 60;
constexpr int kArrowSize = 44;
} // namespace

QZ_HistoryLocationViewController::QZ_HistoryLocationViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

bool QZ_HistoryLocationViewController::isGoogle() const
{
    return QZ_SystemConfig::shareSystemConfig()->mapType() == QZ_SystemConfig::kMapTypeGoogle;
}

QVariantMap QZ_HistoryLocationViewController::device() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo();
}

// The result is also what pickerClosed compares to tell whether the chosen day has been asked for,
// so the button's text and mRequestDate both have to come from here. 5 March 2024 gives 03-05 in
// the short form and 2024-03-05 otherwise.
QString QZ_HistoryLocationViewController::getDayString(const QDate &date)
{
    const bool shortForm = QZ_SystemConfig::shareSystemConfig()->mHistoryNaviType == 1;
    return date.toString(shortForm ? QStringLiteral("MM-dd") : QStringLiteral("yyyy-MM-dd"));
}

// Takes a whole point, not its loc map, so a caller that holds only a loc wraps it under kLoc
// first. A latitude or longitude that can't be read becomes 0.
QGeoCoordinate QZ_HistoryLocationViewController::coordinateOf(const QVariantMap &point)
{
    const QVariantMap loc = point.value(QZ_SocketKeys::kLoc).toMap();
    return QGeoCoordinate(QZ_WatchLocation::degrees(loc.value(QStringLiteral("lat"))).value_or(0),
                          QZ_WatchLocation::degrees(loc.value(QStringLiteral("lon"))).value_or(0));
}

// ---- building ----------------------------------------------------------------------------------

void QZ_HistoryLocationViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    // Replies are subscribed to before the request at the end goes out. That request reads the
    // picker's date and writes the day button, so it has to come after both are built, and
    // initBottomView needs the map in place to set its scale bar.
    hearWatchReplies();
    setStyleSheet(QStringLiteral("QZ_HistoryLocationViewController { background: white; }"));
    // A QWidget subclass does not paint its style sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground);
    initMapview();
    initNaviTitleBtn();
    initPickerDateView();
    initShowAddressView();
    initBottomView();
    socketCall_getHistory();
}

void QZ_HistoryLocationViewController::viewWillAppear()
{
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("HL"));
}

void QZ_HistoryLocationViewController::viewWillDisappear()
{
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("HL"));
}

void QZ_HistoryLocationViewController::viewDidAppear()
{
    QZ_BaseViewController::viewDidAppear();
    // Google's map opens at 0, 0 and is moved to the watch here; AMap was already centred once in
    // initMapview.
    centreOnLatestLocation();
}

void QZ_HistoryLocationViewController::initMapview()
{
    const QSize screen = QZ_KeyWindow::screenSize();
    mMapView = new QZ_MapView(QZ_SystemConfig::shareSystemConfig()->mapType(), this);
    mMapView->setObjectName(QStringLiteral("historyMap"));
    mMapView->setGeometry(0, 0, screen.width(), screen.height() - kNaviHeight);
    connect(mMapView, &QZ_MapView::markerTapped, this, [this](int id) {
        // The check matters because value() gives 0 for an unknown id, which would select the
        // first point.
        if (mIndexOfMarker.contains(id))
            tapPoint(mIndexOfMarker.value(id));
    });
    connect(mMapView, &QZ_MapView::backgroundTapped, this, [this] { backgroundTapped(); });
    if (isGoogle()) {
        mMapView->setCamera({QGeoCoordinate(0, 0), kGoogleZoom});
        return;
    }
    mMapView->setShowsScale(true);
    centreOnLatestLocation();
}

void QZ_HistoryLocationViewController::centreOnLatestLocation()
{
    const QVariantMap latest = QZ_GlobalData::shareQZData()->getDeviceLatestLocation(device().value(QZ_SocketKeys::kImei).toString());
    if (!QZ_WatchLocation::isValidLocation(latest))
        return;
    centreOn(coordinateOf({{QZ_SocketKeys::kLoc, latest}}), false);
}

// With keepZoom only the centre moves, so the user's zoom survives a step from point to point.
// Otherwise the scale is reset too, by zoom level on Google and by a span of 0.015 in both
// directions on AMap.
void QZ_HistoryLocationViewController::centreOn(const QGeoCoordinate &point, bool keepZoom)
{
    if (keepZoom)
        mMapView->setCenter(point);
    else if (isGoogle())
        mMapView->setCamera({point, kGoogleZoom});
    else
        mMapView->setRegion({point, kRegionSpan, kRegionSpan});
}

void QZ_HistoryLocationViewController::initNaviTitleBtn()
{
    const QString today = getDayString(QZ_Clock::now().date());
    mDayButton = new QPushButton(today);
    mDayButton->setObjectName(QStringLiteral("mNaviTitleBtn"));
    // Checked stands for an open picker: the icon then shows its On pixmap in place of the Off
    // one.
    mDayButton->setCheckable(true);
    mDayButton->setFocusPolicy(Qt::NoFocus);
    mDayButton->setFont(QZ_ViewStyle::systemFont(18));
    QIcon triangle;
    triangle.addPixmap(QZ_ViewStyle::image(QStringLiteral("qz_triangle_up.png")), QIcon::Normal, QIcon::Off);
    triangle.addPixmap(QZ_ViewStyle::image(QStringLiteral("qz_triangle_down.png")), QIcon::Normal, QIcon::On);
    mDayButton->setIcon(triangle);
    mDayButton->setLayoutDirection(Qt::RightToLeft); // the triangle after the day
    mDayButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
        .arg(QZ_AppColors::kBodyText.name()));
    connect(mDayButton, &QPushButton::clicked, this, [this] { openDatePickerAction(); });
    // In this mode the screen has a fixed title and the short day sits at the right. Otherwise the
    // day button joins the left bar items and takes most of the bar, 255 wide on a 375 wide
    // screen.
    if (QZ_SystemConfig::shareSystemConfig()->mHistoryNaviType == 1) {
        setTitle(QZ_Localizable::text("历史位置"));
        setRightBarItems({mDayButton});
        mDayButton->resize(100, kBarButtonHeight);
        return;
    }
    mDayButton->resize(QZ_KeyWindow::screenSize().width() - 120, kBarButtonHeight);
    setLeftBarItems(leftBarItems() << mDayButton, leftBarSpacer());
}

void QZ_HistoryLocationViewController::initPickerDateView()
{
    const QSize screen = QZ_KeyWindow::screenSize();
    mPicker = new QZ_PickerPanel(QZ_PickerPanel::Form::Date, kPickerHeight, screen.height() - kNaviHeight, this);
    mPicker->setObjectName(QStringLiteral("mDatePickBgview"));
    // An alpha of 26 out of 255 is about 10 percent, so the map stays visible behind the picker.
    mPicker->setBackdropColor(QColor(1, 0, 0, 26));
    mPicker->setPickerColors(Qt::white, Qt::lightGray);
    mPicker->setTopLine(QZ_AppColors::kLine, 1);
    mPicker->setClosesOnBackdropTap(true);
    // The first request in viewDidLoad reads this date, so the screen opens on today.
    mPicker->setDate(QZ_Clock::now().date());
    // A close request only starts the slide. The day is compared and asked for once the slide has
    // finished, so changing the date in the open picker sends nothing.
    connect(mPicker, &QZ_PickerPanel::closeRequested, this, [this] { closeDatePicker(); });
    connect(mPicker, &QZ_PickerPanel::slideDownFinished, this, [this] { pickerClosed(); });
}

void QZ_HistoryLocationViewController::initShowAddressView()
{
    const int width = QZ_KeyWindow::screenSize().width() - 2 * kPanelMargin;
    mInfoPanel = new QWidget(this);
    mInfoPanel->setObjectName(QStringLiteral("notiBackView"));
    mInfoPanel->setGeometry(kPanelMargin, kPanelMargin, width, kPanelHeight);
    // The background stretched except its one-point left and right edges.
    mInfoPanel->setStyleSheet(QStringLiteral("#notiBackView { border-image: url(:/images/qzloc_infobg.svg) 0 1 0 1 stretch stretch; }"));
    mInfoPanel->setAttribute(Qt::WA_StyledBackground);
    mTypeIcon = new QLabel(mInfoPanel);
    mTypeIcon->setObjectName(QStringLiteral("mLocTypeImgview"));
    mTypeIcon->setScaledContents(true);
    mTypeIcon->setGeometry(10, 15, 36, 36);
    mAddress = new QLabel(mInfoPanel);
    mAddress->setObjectName(QStringLiteral("mAddressLabel"));
    mAddress->setFont(QZ_ViewStyle::systemFont(14));
    mAddress->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    mAddress->setWordWrap(true);
    // On a 375 wide screen the panel is 355 wide: the text starts at 56, a gap of 10 after the
    // icon's right edge at 46, is 289 wide and ends 10 before the panel's edge.
    mAddress->setGeometry(56, 6, width - 66, 34);
    mTime = new QLabel(QZ_Localizable::text("当前手表无定位信息"), mInfoPanel);
    mTime->setObjectName(QStringLiteral("mTimeLabe"));
    mTime->setFont(QZ_ViewStyle::systemFont(12));
    mTime->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kTimeText.name()));
    mTime->setGeometry(56, 40, width - 66, 20);
    mInfoPanel->raise();
}

void QZ_HistoryLocationViewController::initBottomView()
{
    const QSize screen = QZ_KeyWindow::screenSize();
    mBottomView = new QWidget(this);
    mBottomView->setObjectName(QStringLiteral("mBottomView"));
    // The position leaves kNaviHeight out, as the map's height does: a 667 high screen gives 667 -
    // 64 - 60 = 543.
    mBottomView->setGeometry(0, screen.height() - kNaviHeight - kBottomHeight, screen.width(), kBottomHeight);
    const QPixmap arrow = QZ_ViewStyle::image(QStringLiteral("qzhistory_next.png"));
    mNextButton = new QPushButton(mBottomView);
    mNextButton->setObjectName(QStringLiteral("mNextDotBtn"));
    mNextButton->setIcon(QIcon(arrow));
    // The previous-point button carries the same arrow turned round.
    mPreviousButton = new QPushButton(mBottomView);
    mPreviousButton->setObjectName(QStringLiteral("mPreDotBtn"));
    mPreviousButton->setIcon(QIcon(arrow.transformed(QTransform().rotate(180))));
    for (QPushButton *button : {mPreviousButton, mNextButton}) {
        button->setIconSize(QSize(kArrowSize, kArrowSize));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        // Both stay off until showOneDayPoints has something to step through.
        button->setEnabled(false);
    }
    mPreviousButton->setGeometry(20, (kBottomHeight - kArrowSize) / 2, kArrowSize, kArrowSize);
    mNextButton->setGeometry(screen.width() - 20 - kArrowSize, (kBottomHeight - kArrowSize) / 2, kArrowSize, kArrowSize);
    connect(mPreviousButton, &QPushButton::clicked, this, [this] { checkLastDotAction(); });
    connect(mNextButton, &QPushButton::clicked, this, [this] { checkeNextDotAction(); });
    mBottomView->raise();
    liftScaleAboveBottomView();
}

void QZ_HistoryLocationViewController::liftScaleAboveBottomView()
{
    // The map's scale bar stands just above the point buttons, never under them.
    constexpr int kScaleGap = 6;
    // Runs once the bottom view is placed and again on a resize, because the origin follows its y:
    // 543 gives (12, 537).
    if (mMapView && mBottomView)
        mMapView->setScaleOrigin(QPointF(kPanelMargin + 2, mBottomView->y() - kScaleGap));
}

void QZ_HistoryLocationViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // The children exist only after viewDidLoad; a resize before that has nothing to move.
    if (!mMapView)
        return;
    mMapView->resize(event->size());
    mBottomView->move(0, event->size().height() - kBottomHeight);
    liftScaleAboveBottomView();
}

// ---- the day -----------------------------------------------------------------------------------

void QZ_HistoryLocationViewController::openDatePickerAction()
{
    if (mPicker->isUp()) {
        closeDatePicker();
        return;
    }
    mDayButton->setChecked(true);
    mPicker->raise();
    mPicker->slideUp();
}

void QZ_HistoryLocationViewController::closeDatePicker()
{
    mPicker->slideDown();
}

void QZ_HistoryLocationViewController::pickerClosed()
{
    // A close that didn't come from a click on the day button leaves it checked, so it is
    // unchecked here, when the slide ends.
    mDayButton->setChecked(false);
    // mRequestDate is empty until a request has gone out, so closing the picker on an unchanged
    // day tries again if the first request could not be sent.
    if (getDayString(mPicker->date()) != mRequestDate)
        socketCall_getHistory();
}

// Asks for the picker's day as midnight, so 5 March 2024 goes out as 20240305000000. Without a
// connection or a stamp it returns with the button's text, mRequestDate and an earlier pending
// stamp untouched.
void QZ_HistoryLocationViewController::socketCall_getHistory()
{
    const QDate day = mPicker->date();
    const QVariantMap record{{QZ_SocketKeys::kId, QZ_SocketHistoryLoc::kHistoryId},
                             {QZ_SocketKeys::kCmd, QStringLiteral("Q_LOCATION")},
                             {QZ_SocketKeys::kPara, QVariantMap{{QZ_SocketKeys::kImei, device().value(QZ_SocketKeys::kImei)},
                                                                  {QStringLiteral("date"), day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("000000")}}}};
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    QZ_SocketPackageSender::sendRecord(record);
    // Read straight after sending, before another request can replace it. Storing it below also
    // gives up an earlier request, whose reply then no longer matches in hearWatchReplies.
    const QString stamp = QZ_SocketHistoryLoc::lastRequestStamp();
    if (stamp.isEmpty())
        return;
    // The day shown on the button is the day asked for, only once it was asked.
    mPendingStamp = stamp;
    mRequestDate = getDayString(day);
    mDayButton->setText(mRequestDate);
    mNetHud.show();
}

void QZ_HistoryLocationViewController::hearWatchReplies()
{
    hearReply(QZ_SocketHistoryLoc::kHistoryWord, [this](const QZ_ReplyEvent &reply) {
        const QVariantMap para = reply.para();
        // Only the answer to this screen's own request: an earlier day's late reply is not drawn.
        if (mPendingStamp.isEmpty() || para.value(QZ_SocketKeys::kEcho).toString() != mPendingStamp)
            return;
        // Cleared before the result is looked at, so a refused request also ends the wait, and a
        // second copy of the same reply is ignored.
        mPendingStamp.clear();
        mNetHud.hide();
        if (!reply.succeeded())
            return;
        showDayPoints(para.value(QStringLiteral("locs")).toList());
    }, device().value(QZ_SocketKeys::kImei).toString());
}

void QZ_HistoryLocationViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    // The reply may never come once the link is down, so the wait ends here; with the stamp empty,
    // a late one is not drawn.
    mPendingStamp.clear();
    mNetHud.hide();
}

void QZ_HistoryLocationViewController::showDayPoints(const QVariantList &locs)
{
    mPoints = QZ_HistoryDay::validPoints(locs);
    showOneDayPoints();
}

// Takes the old day off the map and resets the panel to its no-position text, which is what an
// empty day leaves on screen. The selected view goes first, and the marker ids are collected
// before mAnnotations is cleared.
void QZ_HistoryLocationViewController::clearDay()
{
    mTypeIcon->clear();
    mTime->clear();
    mAddress->setText(QZ_Localizable::text("当前手表无定位信息"));
    mPreviousButton->setEnabled(false);
    mNextButton->setEnabled(false);
    markSelected(std::nullopt);
    QList<int> markers;
    markers.reserve(mAnnotations.size());
    for (const QZ_HistoryAnotation &annotation : std::as_const(mAnnotations))
        markers << annotation.markerId;
    mMapView->removeMarkers(markers);
    mAnnotations.clear();
    mIndexOfMarker.clear();
    mMapView->removeAllOverlays();
    // Null on the first day, where delete does nothing. The fresh object then stands for the
    // look-ups of the day about to be drawn.
    delete mDayLookups;
    mDayLookups = new QObject(this);
}

void QZ_HistoryLocationViewController::showOneDayPoints()
{
    clearDay();
    if (mPoints.isEmpty())
        return;
    // The first point is about to be selected, so only the next button can have somewhere to go;
    // with a single point both stay off.
    if (mPoints.size() >= 2)
        mNextButton->setEnabled(true);
    const QImage dot = QZ_PortraitImage::named(QStringLiteral("qzloc_bluedot.png"));
    mAnnotations.reserve(mPoints.size());
    // Annotation i belongs to point i, and mIndexOfMarker leads from a tapped marker's id back to
    // i.
    for (int i = 0; i < mPoints.size(); ++i) {
        QZ_HistoryAnotation annotation{coordinateOf(mPoints.at(i).toMap()), i, 0};
        annotation.markerId = mMapView->addMarker(annotation.coordinate, dot, QPointF(0.5, 0.5));
        mIndexOfMarker.insert(annotation.markerId, i);
        mAnnotations << annotation;
    }
    markSelected(0);
    showSelectInfo(0);
    // Resets the zoom as well as the centre, which the centring in showSelectInfo on Google does
    // not.
    centreOn(mAnnotations.first().coordinate, false);
}

// ---- the selected point ------------------------------------------------------------------------

void QZ_HistoryLocationViewController::markSelected(std::optional<int> index)
{
    // The old view is taken off the map before it is deleted. The QPointer then turns null by
    // itself, so mSelectedView stays null if no new view follows.
    if (mSelectedView) {
        mSelectedView->setSelected(false);
        mMapView->removeAnnotationWidget(mSelectedView);
        delete mSelectedView;
    }
    // Stored even when no view follows, which is how nullopt clears the selection. Callers check
    // the range first, since an index outside it would be kept too.
    mSelected = index;
    if (!index || *index < 0 || *index >= mAnnotations.size())
        return;
    const QVariantMap watch = device();
    auto *view = new QZ_HistoryAnnotationView(watch.value(QZ_SocketKeys::kWearID), watch.value(QZ_SocketKeys::kImei).toString());
    // Has to come before dotCentre is read below: the bubble moves the dot down from the top of
    // the view, and the unselected centre would misplace it on the coordinate.
    view->setSelected(true);
    mMapView->addAnnotationWidget(view, mAnnotations.at(*index).coordinate, view->dotCentre());
    mSelectedView = view;
}

void QZ_HistoryLocationViewController::showSelectInfo(int index)
{
    if (index < 0 || index >= mPoints.size())
        return;
    const QVariantMap point = mPoints.at(index).toMap();
    const QVariantMap loc = point.value(QZ_SocketKeys::kLoc).toMap();
    const QString icon = QZ_HistoryDay::locTypeImage(loc.value(QStringLiteral("locType")));
    if (!icon.isEmpty())
        mTypeIcon->setPixmap(QZ_ViewStyle::image(icon));
    const QString time = point.value(QStringLiteral("time")).toString();
    if (!time.isEmpty())
        mTime->setText(QZ_HistoryDay::formatLocTimeStr(time));
    const QString address = point.value(QZ_SocketKeys::kAddress).toString();
    if (!address.isEmpty()) {
        mAddress->setText(address);
    } else {
        // Stays on show until the look-up answers, and remains if there is no valid position to
        // look up or no address is found.
        mAddress->setText(QZ_Localizable::text("当前地理位置未知"));
        if (QZ_WatchLocation::isValidLocation(loc))
            searchAddressFromLoc(loc, index);
    }
    if (isGoogle()) {
        // Of 5 points, index 0 turns the previous button off and index 4 the next one. On AMap the
        // arrows change while stepping, in stepTo.
        mPreviousButton->setEnabled(index > 0);
        mNextButton->setEnabled(index < mPoints.size() - 1);
        centreOn(mAnnotations.value(index).coordinate, true);
    }
}

void QZ_HistoryLocationViewController::selectOneAnnotation(int index)
{
    if (index < 0 || index >= mPoints.size())
        return;
    // Google's centring happens inside showSelectInfo, AMap's inside tapPoint.
    if (isGoogle()) {
        showSelectInfo(index);
        markSelected(index);
        return;
    }
    // Choosing the point already on show does nothing on AMap. A tap on its dot goes straight to
    // tapPoint instead and centres the map on it again.
    if (index == mSelected.value_or(0) && mSelectedView)
        return;
    tapPoint(index);
}

void QZ_HistoryLocationViewController::tapPoint(int index)
{
    if (index < 0 || index >= mPoints.size())
        return;
    // Marked before the panel is filled, so mSelected already holds this index when an address
    // look-up started there answers.
    markSelected(index);
    showSelectInfo(index);
    if (!isGoogle())
        centreOn(mAnnotations.at(index).coordinate, true);
}

// Only the selected view goes; the info panel keeps the last point's details.
void QZ_HistoryLocationViewController::backgroundTapped()
{
    // Google's map drops its marker selection on a tap beside the markers; AMap keeps it.
    if (isGoogle() && mSelected)
        markSelected(std::nullopt);
}

// With nothing selected the step is counted from index 0. On AMap stepTo then ignores it and
// selects the first point.
void QZ_HistoryLocationViewController::checkLastDotAction()
{
    stepTo(QZ_HistoryDay::previous(mSelected.value_or(0), int(mPoints.size())), mPreviousButton);
}

void QZ_HistoryLocationViewController::checkeNextDotAction()
{
    stepTo(QZ_HistoryDay::next(mSelected.value_or(0), int(mPoints.size())), mNextButton);
}

void QZ_HistoryLocationViewController::stepTo(const QZ_HistoryDay::Step &step, QPushButton *button)
{
    if (mPoints.isEmpty())
        return;
    // AMap with no point selected starts again at the first.
    if (!mSelected && !isGoogle()) {
        selectOneAnnotation(0);
        return;
    }
    // Both go on first, so a step away from one end revives the arrow that was switched off there;
    // then the pressed one goes off if the step says so. On Google showSelectInfo sets both again
    // from the index, which overrides this.
    mPreviousButton->setEnabled(true);
    mNextButton->setEnabled(true);
    if (step.disablesButton)
        button->setEnabled(false);
    selectOneAnnotation(step.index);
}

// ---- addresses ---------------------------------------------------------------------------------

void QZ_HistoryLocationViewController::searchAddressFromLoc(const QVariantMap &loc, int index)
{
    // Without a geocoder the panel simply keeps its unknown-position text.
    QZ_Geocoder *geocoder = QZ_Geocoder::installed();
    if (!geocoder)
        return;
    const QGeoCoordinate point = coordinateOf({{QZ_SocketKeys::kLoc, loc}});
    // The answer belongs to the day on show now: another day drawn since drops it with mDayLookups.
    geocoder->reverseGeocode(point, kReverseRadiusMetres, mDayLookups,
                             [this, index](bool ok, const std::optional<QZ_PlaceDetails> &place, const QString &error) {
                                 // Only a failed look-up is logged; one that succeeds without an
                                 // address ends silently, and the panel stays as it is.
                                 if (!ok || !place || place->formattedAddress.isEmpty()) {
                                     if (!ok)
                                         qCWarning(lcHistory).noquote() << "NSException:::::searchAddressFromLoc:::::" << error;
                                     return;
                                 }
                                 if (index < 0 || index >= mPoints.size())
                                     return;
                                 // AMap keeps the address with the point; Google asks again each time.
                                 if (!isGoogle()) {
                                     // toMap() gives a copy, so the changed map has to be written
                                     // back. The next visit to this point then finds its address
                                     // and starts no look-up.
                                     QVariantMap updated = mPoints.at(index).toMap();
                                     updated.insert(QZ_SocketKeys::kAddress, place->formattedAddress);
                                     mPoints[index] = updated;
                                 }
                                 // The user may have moved to another point while the answer was
                                 // on its way, and its panel must not be overwritten. An empty
                                 // mSelected compares unequal to an index, so nothing is written
                                 // then either.
                                 if (mSelected == index)
                                     mAddress->setText(place->formattedAddress);
                             });
}
