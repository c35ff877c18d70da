/*
 * Shows the current watch and its fence on a map, and lets the user draw, name, save and switch
 * the fence. mShown is the fence on display and mOperation the draft. The edit button starts
 * drawing, the finished stroke puts its outline into the draft, a second press asks for the name,
 * and the confirmed question sends it. The draft must last until the reply, because fenceSaved
 * builds the cached and displayed fence from it. mOperType_ tells an update from a create, and
 * mEditing is true while the user draws.
 */
#include "QZ_AreaAlertViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_AreaAlertDrawView.h"
#include "QZ_AreaAlertName.h"
#include "QZ_BusyIndicatorView.h"
#include "QZ_ContinuousLocationGate.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_FenceMap.h"
#include "QZ_FenceNet.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_MapView.h"
#include "QZ_Notifier.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketAlertArea.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchLocation.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace {
using QZ_FenceNet::canSend;

// These keys are shared by the draft, the cached fence and the message to the server. An outline
// counts as drawn when the draft contains this one.
const QString kCors = QStringLiteral("cors");
const QString kName = QStringLiteral("name");
const QString kAreaId = QStringLiteral("areaID");
constexpr int kConfirm = 1; // "取消" is 0 in every two-button alert here
const QString kTextStyle = QStringLiteral("color: %1; background: transparent;")
    .arg(QZ_AppColors::kBodyText.name());
} // namespace

QZ_AreaAlertViewController::QZ_AreaAlertViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_AreaAlertViewController"));
}

QZ_AreaAlertViewController::~QZ_AreaAlertViewController()
{
    // The indicator is normally a child of the key window, so it could stay up after this screen
    // is gone.
    hideBusy();
}

// Names what the save will turn on besides the fence. With the switch on and continuous location
// off it mentions continuous location, in the opposite case the fence switch, and with both off it
// mentions both.
QString QZ_AreaAlertViewController::saveQuestion(bool switchOn, bool continuousLocation)
{
    if (switchOn && continuousLocation)
        return QZ_Localizable::text("确定设置绘制的安全区域吗?");
    // Two lines, each its own entry of the strings table.
    const char *secondLine = continuousLocation ? "并开启电子栅栏开关吗?"
                             : switchOn         ? "并开启连续定位开关吗?"
                                                : "并开启电子栅栏和连续定位开关吗?";
    return QZ_Localizable::text("确定设置绘制的安全区域") + QLatin1Char('\n') + QZ_Localizable::text(secondLine);
}

// Read from the info map on each call, so it is empty until viewDidLoad has filled that map.
QString QZ_AreaAlertViewController::imei() const
{
    return mWatchInfoDic.value(QZ_SocketKeys::kImei).toString();
}

// ---- building ------------------------------------------------------------------------------

void QZ_AreaAlertViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("电子栅栏"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_AreaAlertViewController { background: white; }"));
    mWatchInfoDic = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    // The button starts as "add"; viewDidAppear sets the title again once it has looked for a
    // cached fence.
    showEditButton(false);
    // The map comes first: the drawing veil copies its geometry, and the bottom bar reports to
    // mFenceMap how much of it is covered.
    initMapView();
    createAreaAlertDrawView();
    createBottomView();
    hearFenceReplies();
}

void QZ_AreaAlertViewController::initMapView()
{
    const QSize screen = QZ_KeyWindow::screenSize();
    const int height = screen.height() - kNaviHeight;
    const int mapType = QZ_SystemConfig::shareSystemConfig()->mapType();
    mMapView = new QZ_MapView(mapType, this);
    mMapView->setObjectName(QStringLiteral("mMapView"));
    // The Google map leaves the height of a bar free below it.
    mMapView->setGeometry(0, 0, screen.width(), mapType == QZ_SystemConfig::kMapTypeGoogle ? height - kNaviHeight : height);
    mFenceMap = new QZ_FenceMap(mMapView, imei(), this);
    connect(mMapView, &QZ_MapView::backgroundTapped, this, &QZ_AreaAlertViewController::handleSingleTap);
}

void QZ_AreaAlertViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has built anything. The bar is made after the map and
    // the veil, so once it exists they do too.
    if (!mBottomBar)
        return;
    // The map runs to the screen's foot, the drawing veil over it, and the bar stands as far
    // above the foot as it was made to.
    mMapView->resizeToScreenFoot(width(), height());
    // Veil and map must keep the same geometry, since touchEndInDrawView reads the veil's points
    // as points of the map.
    mDrawView_->setGeometry(mMapView->geometry());
    mBottomBar->move(0, height() - kBottomBarFromFoot);
    // QRect::bottom() is one less than top plus height, hence the + 1. A map 600 high with the
    // bar's top at 520 has 80 covered; a map that ends above the bar gives 0.
    mFenceMap->setCoveredBottom(std::max(0, mMapView->geometry().bottom() + 1 - mBottomBar->geometry().top()));
}

void QZ_AreaAlertViewController::createAreaAlertDrawView()
{
    // Made after the map and before the bar, so the veil catches strokes over the map while the
    // buttons on the bar stay within reach.
    mDrawView_ = new QZ_AreaAlertDrawView(mMapView->geometry(), this);
    mDrawView_->hide();
    connect(mDrawView_, &QZ_AreaAlertDrawView::touchEndInDrawViewPoints, this, &QZ_AreaAlertViewController::touchEndInDrawView);
}

void QZ_AreaAlertViewController::createBottomView()
{
    const QSize screen = QZ_KeyWindow::screenSize();
    const int height = screen.height() - kNaviHeight;
    auto *bar = new QLabel(this);
    mBottomBar = bar;
    bar->setObjectName(QStringLiteral("mBottomBar"));
    bar->setGeometry(0, height - kBottomBarFromFoot, screen.width(), kBottomBarHeight);
    bar->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzfencealert_bottom_bg.png")));
    bar->setScaledContents(true);
    mFenceMap->setCoveredBottom(std::max(0, mMapView->geometry().bottom() + 1 - bar->geometry().top()));

    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QImage stored = data->getOneDeviceHeadImg(mWatchInfoDic.value(QZ_SocketKeys::kWearID));
    // A wearer without a stored picture gets the default one for this imei.
    const QImage head = stored.isNull() ? QZ_ViewStyle::image(data->getDefaultBorderHeadImg(imei())).toImage() : stored;
    auto *headView = new QLabel(bar);
    headView->setObjectName(QStringLiteral("mHeadImage"));
    headView->setGeometry(10, 5, 61, 61);
    headView->setPixmap(QZ_ViewStyle::roundedPicture(head, QSize(61, 61), 4, devicePixelRatioF()));

    auto *name = new QLabel(mWatchInfoDic.value(QStringLiteral("wearName")).toString(), bar);
    name->setObjectName(QStringLiteral("mNameLabel"));
    name->setGeometry(81, 5, 150, 30);
    name->setFont(QZ_ViewStyle::systemFont(14));
    name->setStyleSheet(kTextStyle);

    mAlertAreaInfo_ = new QLabel(QZ_Localizable::text("电子栅栏未设定"), bar);
    mAlertAreaInfo_->setObjectName(QStringLiteral("mAlertAreaInfo"));
    mAlertAreaInfo_->setGeometry(81, 35, 150, 30);
    mAlertAreaInfo_->setFont(QZ_ViewStyle::systemFont(12));
    mAlertAreaInfo_->setStyleSheet(kTextStyle);

    mOnOffBtn_ = new QZ_SettingSwitch(bar);
    mOnOffBtn_->setObjectName(QStringLiteral("mOnOffBtn"));
    const QSize switchSize = mOnOffBtn_->sizeHint();
    // Centred on the head picture, which is 61 high and starts at 5: a switch 31 high is placed at
    // 5 + 15 = 20.
    mOnOffBtn_->setGeometry(241, 5 + (61 - switchSize.height()) / 2, switchSize.width(), switchSize.height());
    connect(mOnOffBtn_, &QZ_SettingSwitch::clicked, this, &QZ_AreaAlertViewController::onRoOFFBtnAction);

    mClearBtn_ = new QPushButton(QZ_Localizable::text("重画"), bar);
    mClearBtn_->setObjectName(QStringLiteral("mClearBtn"));
    mClearBtn_->resize(65, 30);
    // Half of 65 x 30 is 32 x 15, so the button's centre lies on the switch's. The two take turns
    // in that spot, see showDrawing.
    mClearBtn_->move(mOnOffBtn_->geometry().center() - QPoint(32, 15));
    mClearBtn_->setFont(QZ_ViewStyle::systemFont(12));
    mClearBtn_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border-image: url(:/images/qz_whitebtn_bg.svg) 20 20 20 20 stretch stretch;"
                                             " border-width: 0; }").arg(QZ_AppColors::kActionBlue.name()));
    mClearBtn_->hide();
    connect(mClearBtn_, &QPushButton::clicked, this, &QZ_AreaAlertViewController::clearBtnAction);
}

// The title depends on whether a fence exists, so the button is requested again and its selected
// state carried over. The first call finds no button and starts unselected.
void QZ_AreaAlertViewController::showEditButton(bool hasFence)
{
    const bool selected = mEditBtn && mEditBtn->isChecked();
    mEditBtn = createNaviRightBtnWithSelectedTitleWithSelector(QZ_Localizable::text(hasFence ? "编辑" : "添加"), QZ_Localizable::text("保存"),
                                                              [this] { editBtnAction(); });
    mEditBtn->setChecked(selected);
}

void QZ_AreaAlertViewController::hearFenceReplies()
{
    const QString watch = imei();
    // Data for another watch or without a valid location is dropped, so the last good position
    // stays on the map.
    hearReply(QZ_SocketTLD::kLatestDataPushWord, [this](const QZ_ReplyEvent &reply) {
        const QVariantMap latest = reply.para();
        if (latest.value(QZ_SocketKeys::kImei).toString() != imei() || !QZ_WatchLocation::isValidLocation(latest.value(QZ_SocketKeys::kLoc)))
            return;
        // Merges: keys in the reply overwrite the old values, and keys it lacks keep theirs.
        mWatchInfoDic.insert(latest);
        showDeviceLoc();
    }, watch);
    hearReply(QZ_SocketAlertArea::kCreateWord, [this](const QZ_ReplyEvent &reply) { fenceSaved(reply, true); });
    hearReply(QZ_SocketAlertArea::kUpdateWord, [this](const QZ_ReplyEvent &reply) { fenceSaved(reply, false); });
    // The content of the push is not used. Fence and switch are read from the global data, which
    // must be up to date by the time this runs.
    hearReply(QZ_SocketAlertArea::kFencePushWord, [this](const QZ_ReplyEvent &) {
        getAreaAlertArrFromGlobal();
        showDeviceAreaAlert();
        mOnOffBtn_->setChecked(QZ_GlobalData::shareQZData()->getCurDeviceAlertSwithWithImei(imei()));
    }, watch);
}

// ---- appearing -----------------------------------------------------------------------------

void QZ_AreaAlertViewController::viewWillAppear()
{
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("E"));
}

void QZ_AreaAlertViewController::viewWillDisappear()
{
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("E"));
}

void QZ_AreaAlertViewController::viewDidAppear()
{
    QZ_BaseViewController::viewDidAppear();
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    // Done on each appearance, because the device info may have changed while another screen was
    // in front.
    mWatchInfoDic.insert(data->mCurDeviceInfo());
    getAreaAlertArrFromGlobal();
    if (!mShown.isEmpty()) {
        showDeviceAreaAlert();
        showEditButton(true);
    } else {
        // Without a cached fence there are three cases: a first entry with an id means there is a
        // fence to wait for, a list without one brings the alert, and no "areas" value at all
        // brings neither.
        const QVariant areas = mWatchInfoDic.value(QStringLiteral("areas"));
        if (areas.isValid()) {
            // value(0) of an empty list is an invalid QVariant and turns into an empty map, so an
            // empty list counts as no fence.
            const QVariantMap first = areas.toList().value(0).toMap();
            if (first.contains(QZ_SocketKeys::kId)) {
                // The fence is still on its way from the server.
                if (canSend())
                    showBusy();
            } else {
                QZ_Notifier::showPlainAlert(QZ_Localizable::text("当前手表未设置电子栅栏"));
            }
        }
        showEditButton(false);
    }
    mOnOffBtn_->setChecked(data->getCurDeviceAlertSwithWithImei(imei()));
    const QVariantMap latest = data->getOneDeviceLatestData(imei());
    const bool located = QZ_WatchLocation::isValidLocation(latest.value(QZ_SocketKeys::kLoc));
    // An invalid coordinate stands for a watch without a location; fitRegion then has only the
    // fence to go by.
    const QGeoCoordinate watch = located ? QZ_WatchLocation::coordinateOfLoc(latest.value(QZ_SocketKeys::kLoc).toMap()) : QGeoCoordinate();
    mFenceMap->setRegioned(mFenceMap->fitRegion(mShown, watch));
    if (located) {
        mWatchInfoDic.insert(latest);
        showDeviceLoc();
    } else {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("当前手表无定位信息"));
    }
}

void QZ_AreaAlertViewController::getAreaAlertArrFromGlobal()
{
    // Only the first cached fence is used. With no entry the result is an empty map, which means
    // "no fence" throughout this class.
    mShown = QZ_GlobalData::shareQZData()->getOneDeviceAlertData(mWatchInfoDic.value(QZ_SocketKeys::kWearID)).value(0).toMap();
}

// Expects a valid location in mWatchInfoDic; both callers check it before they merge it in.
void QZ_AreaAlertViewController::showDeviceLoc()
{
    const QGeoCoordinate position = QZ_WatchLocation::coordinateOfLoc(mWatchInfoDic.value(QZ_SocketKeys::kLoc).toMap());
    mFenceMap->showWatch(position, imei(), QZ_GlobalData::shareQZData()->getOneDeviceHeadImg(mWatchInfoDic.value(QZ_SocketKeys::kWearID)));
}

void QZ_AreaAlertViewController::showDeviceAreaAlert()
{
    mFenceMap->showFence(mShown);
    if (!mShown.isEmpty()) {
        mAlertAreaInfo_->setText(QZ_Localizable::text("电子栅栏已设定"));
        return;
    }
    // A push or a refused save can lead here while the user is drawing; the alert would then
    // interrupt the stroke.
    if (!mEditing)
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("当前手表未设置电子栅栏"));
    mAlertAreaInfo_->setText(QZ_Localizable::text("电子栅栏未设定"));
}

// ---- drawing -------------------------------------------------------------------------------

void QZ_AreaAlertViewController::editBtnAction()
{
    // The bar button never toggles itself: its selected state flips first.
    mEditBtn->setChecked(!mEditBtn->isChecked());
    // Selected means drawing is to start. An existing fence is redrawn, while a new one is begun
    // only if a message can go out; otherwise the button returns to unselected.
    if (mEditBtn->isChecked()) {
        if (!mShown.isEmpty())
            startRedrawing();
        else if (canSend())
            startAdding();
        else
            mEditBtn->setChecked(false);
        return;
    }
    // This is the second press, to save. Without an outline the button is selected again and
    // drawing goes on.
    if (!mOperation.contains(kCors)) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("请画一个报警区域"));
        mEditBtn->setChecked(true);
        return;
    }
    askForName();
}

void QZ_AreaAlertViewController::startRedrawing()
{
    // 1 makes sendFence send an update, 0 a create.
    mOperType_ = 1;
    // The draft is a copy, so mShown stays as it is until a save succeeds. Outline and name are
    // dropped to be given anew, while areaID stays in the draft and tells the server which fence
    // to change.
    mOperation = mShown;
    mOperation.remove(kCors);
    mOperation.remove(kName);
    // Needed for the way in from the sheet, where the edit button has not been pressed.
    mEditBtn->setChecked(true);
    showDrawing(true);
}

void QZ_AreaAlertViewController::startAdding()
{
    mOperType_ = 0;
    mOperation.remove(kCors);
    mOperation.remove(kName);
    showDrawing(true);
}

// Switches between the on/off switch and the redraw button. Ending leaves the veil up on purpose
// of the steps that follow: the outline remains visible during naming and confirming, until
// endEditing or saveAnswered hides it.
void QZ_AreaAlertViewController::showDrawing(bool drawing)
{
    mEditing = drawing;
    mOnOffBtn_->setVisible(!drawing);
    mClearBtn_->setVisible(drawing);
    if (drawing) {
        mDrawView_->clearContext();
        mDrawView_->show(); // over the map, under the bottom bar
    }
}

void QZ_AreaAlertViewController::askForName()
{
    // The answer arrives in customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber, which does
    // not use the imei, so an empty one is passed.
    QZ_AreaAlertName::customPopViewWithDelegateWithImei(this, QString());
    showDrawing(false);
}

void QZ_AreaAlertViewController::clearBtnAction()
{
    // The outline has to leave the draft as well as the veil, or a save would send what the user
    // has just erased. areaID stays, so an update remains an update.
    mOperation.remove(kCors);
    mDrawView_->clearContext();
}

void QZ_AreaAlertViewController::touchEndInDrawView(bool complete, const QList<QPointF> &points)
{
    if (!complete) {
        QZ_Notifier::instance().showToast(QZ_Localizable::text("栅栏错误,请重新划定!"));
        mDrawView_->clearContext();
        return;
    }
    // The veil lies exactly over the map: its points are the map's.
    mOperation.insert(kCors, mFenceMap->coordinatesOfPoints(points));
}

void QZ_AreaAlertViewController::customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber(QZ_CustomBasePopView *, int btnType,
                                                                                          const QString &, const QVariant &number)
{
    // Cancelling drops the whole draft, areaID included; the next redraw copies it from mShown
    // again.
    if (btnType == QZ_NamePopView::kCancelled) {
        mOperation.clear();
        endEditing();
        return;
    }
    // Other button types leave the draft and the screen as they are.
    if (btnType != QZ_AreaAlertName::kConfirmed)
        return;
    // On a confirmed answer this argument carries the typed name.
    mOperation.insert(kName, number.toString());
    mEditBtn->setChecked(false);
    showDrawing(false);
    askToSave();
}

void QZ_AreaAlertViewController::endEditing()
{
    mEditBtn->setChecked(false);
    showDrawing(false);
    // showDrawing(false) does not hide the veil, so it is done here.
    mDrawView_->hide();
    mDrawView_->clearContext();
}

// ---- saving --------------------------------------------------------------------------------

void QZ_AreaAlertViewController::askToSave()
{
    // Both states are read when the question is put, so its text fits the switch and the location
    // setting of that moment.
    const QString message = saveQuestion(mOnOffBtn_->isChecked(), QZ_ContinuousLocationGate::hasContinuousLocation(mWatchInfoDic));
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), message, {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")},
                                      [self = QPointer(this)](int index) {
                                          // The alert can be answered after this screen has been
                                          // destroyed; the guarded pointer is null then.
                                          if (self)
                                              self->saveAnswered(index == kConfirm);
                                      });
}

void QZ_AreaAlertViewController::saveAnswered(bool confirmed)
{
    // The drawn picture goes whatever the answer; from here on the outline exists only as
    // coordinates in mOperation.
    mDrawView_->hide();
    mDrawView_->clearContext();
    if (!confirmed) {
        mOperation.clear();
        endEditing();
        return;
    }
    // Nothing can go out: the switch and the fence stay as they are (the gate shows its toast).
    if (!canSend())
        return;
    // The draft is not cleared after sending, because fenceSaved still needs it.
    sendFence();
    // Requested on each confirmed save that can be sent, in line with what saveQuestion announced.
    QZ_ContinuousLocationGate::turnOn(imei());
}

void QZ_AreaAlertViewController::sendFence()
{
    QVariantMap para;
    // Leaves out invalid and null values, so such a key is absent from the message instead of
    // being sent empty.
    const auto put = [&para](const QString &key, const QVariant &value) {
        if (value.isValid() && !value.isNull())
            para.insert(key, value);
    };
    put(QZ_SocketKeys::kWearID, mWatchInfoDic.value(QZ_SocketKeys::kWearID));
    put(kName, mOperation.value(kName));
    put(kCors, mOperation.value(kCors));
    // Only an update names an areaID; a new fence receives its id with the reply.
    const bool update = mOperType_ == 1;
    if (update)
        put(kAreaId, mOperation.value(kAreaId));
    const QVariantMap record{{QZ_SocketKeys::kId, update ? QZ_SocketAlertArea::kUpdateId : QZ_SocketAlertArea::kCreateId},
                             {QZ_SocketKeys::kCmd, update ? QStringLiteral("U_ALERT_AREA") : QStringLiteral("C_ALERT_AREA")},
                             {QZ_SocketKeys::kPara, para}};
    // Ends with the reply, with a dropped connection or after kBusyMsecs, whichever comes first.
    showBusy();
    QZ_SocketPackageSender::sendRecord(record);
}

void QZ_AreaAlertViewController::fenceSaved(const QZ_ReplyEvent &reply, bool created)
{
    hideBusy();
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    if (!reply.succeeded()) {
        // Refused: the switch and the cached fence stay as they were; the outline is gone.
        mOperation.clear();
        // Goes back to the cached fence, so the map shows what was there before the attempt.
        getAreaAlertArrFromGlobal();
        showDeviceAreaAlert();
        return;
    }
    // A reply with no outline of ours waiting (a repeat, or one for a save given up) saves nothing.
    if (!mOperation.contains(kCors))
        return;
    // The draft supplies outline and name, and the wearer id is added here.
    QVariantMap fence = mOperation;
    fence.insert(QZ_SocketKeys::kWearID, mWatchInfoDic.value(QZ_SocketKeys::kWearID));
    // Without the id from the reply, a later redraw of this new fence would have no areaID to
    // send. An updated fence already carries its id from startRedrawing.
    if (created && reply.para().contains(kAreaId))
        fence.insert(kAreaId, reply.para().value(kAreaId));
    mShown = fence;
    QZ_Notifier::instance().showToast(QZ_Localizable::text(created ? "电子栅栏添加成功" : "电子栅栏更新成功"));
    // The alarm worker reads the cache off the main thread: it gets a record of its own.
    data->updateOneDeviceAlertDataWithAlertArr(mWatchInfoDic.value(QZ_SocketKeys::kWearID), {QVariantMap(fence)});
    // Saved with the switch on: stored now, and sent with the fence's id.
    data->setCurDeviceAlertSwithWithImeiWithStatu(imei(), true);
    mOnOffBtn_->setChecked(true);
    // Emptying the draft is what makes a repeated reply stop at the outline check above.
    mOperation.clear();
    showDeviceAreaAlert();
    showEditButton(true);
}

// ---- the switch, the tap and leaving -------------------------------------------------------

void QZ_AreaAlertViewController::onRoOFFBtnAction(bool on)
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    if (!on) {
        // Off must reach the server, or it keeps alarming: offline the switch stays on.
        if (!canSend()) {
            mOnOffBtn_->setChecked(true);
            return;
        }
        data->setCurDeviceAlertSwithWithImeiWithStatu(imei(), false);
        return;
    }
    // The switch has already moved when this runs, so it is set back by hand if nothing can be
    // sent.
    if (!canSend()) {
        mOnOffBtn_->setChecked(false);
        return;
    }
    // Held by value so that the callbacks still know the watch once this screen is gone.
    const QString watch = imei();
    QPointer<QZ_AreaAlertViewController> self(this);
    // The first callback stores the switch as on. The second sets the button back, if the screen
    // still exists, and sends continuous location off for the same watch.
    QZ_ContinuousLocationGate::askToSwitchOn(
        mWatchInfoDic, QStringLiteral("电子栅栏开启同时需要您开启手表连续定位,确定开启吗?"),
        [watch] { QZ_GlobalData::shareQZData()->setCurDeviceAlertSwithWithImeiWithStatu(watch, true); },
        [self, watch] {
            if (self)
                self->mOnOffBtn_->setChecked(false);
            QZ_SocketWatchDo::packageWatchDo_SetContineLocSwithWithImei(false, watch);
        });
}

void QZ_AreaAlertViewController::handleSingleTap(const QPointF &point)
{
    // A tap counts only inside the displayed fence and not while drawing.
    if (mEditing || mShown.isEmpty() || !mFenceMap->isInsideFence(point, mShown))
        return;
    showSheetView();
}

void QZ_AreaAlertViewController::showSheetView()
{
    auto *sheet = new QZ_CustomTitleAlertView(mShown.value(kName).toString(), QString(), QZ_Localizable::text("取消"), {QZ_Localizable::text("编辑")});
    sheet->setObjectName(QStringLiteral("mEditSheet"));
    connect(sheet, &QZ_CustomTitleAlertView::QZ_CustomTitleAlertView_SelectButton, this, [this](int index) {
        // Index 1 is the edit button. The fence is checked again, because a push may have removed
        // it while the sheet was open.
        if (index == 1 && !mShown.isEmpty())
            startRedrawing();
    });
    sheet->show();
}

void QZ_AreaAlertViewController::naviBackBtnAction()
{
    // Outside drawing there is nothing to ask about and the screen closes directly.
    if (!mEditing) {
        QZ_BaseViewController::naviBackBtnAction();
        return;
    }
    QZ_Notifier::instance().showAlert(QString(), QZ_Localizable::text("是否保存修改?"), {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")},
                                      [self = QPointer(this)](int index) {
                                          if (!self)
                                              return;
                                          // Any answer but confirm leaves the screen without
                                          // saving. Confirm without an outline stays in drawing
                                          // mode, and with one it takes the usual way through the
                                          // name pop-up.
                                          if (index != kConfirm) {
                                              self->QZ_BaseViewController::naviBackBtnAction();
                                              return;
                                          }
                                          if (!self->mOperation.contains(kCors)) {
                                              QZ_Notifier::instance().showToast(QZ_Localizable::text("请画一个电子栅栏"));
                                              return;
                                          }
                                          // Unselected here just as after a second press of the
                                          // edit button, which leads to the same pop-up.
                                          self->mEditBtn->setChecked(false);
                                          self->askForName();
                                      });
}

// ---- busy indicator ------------------------------------------------------------------------

void QZ_AreaAlertViewController::showBusy()
{
    // An earlier indicator is removed first, so mNetHud refers to the only one this screen has up.
    hideBusy();
    auto *indicator = new QZ_BusyIndicatorView(QZ_KeyWindow::window() ? QZ_KeyWindow::window() : this);
    indicator->setRemoveFromSuperViewOnHide(true);
    indicator->showAnimated(true);
    // Limits the wait in case neither a reply nor a disconnect arrives.
    indicator->hideAnimatedAfterDelay(true, kBusyMsecs);
    mNetHud = indicator;
}

void QZ_AreaAlertViewController::hideBusy()
{
    // qobject_cast returns null for a null pointer, so a call with no indicator up does nothing.
    if (auto *indicator = qobject_cast<QZ_BusyIndicatorView *>(mNetHud.data()))
        indicator->hideAnimated(false);
    mNetHud.clear();
}

void QZ_AreaAlertViewController::handleSocketDisconnect(const QZ_LinkDropped &)
{
    // Only the indicator goes. The draft stays, so fenceSaved can still complete the save if a
    // reply comes later.
    hideBusy();
}
