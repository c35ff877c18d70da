/*
 * Lets the user choose a collision level on a hand-laid bar and sends it, then the on/off switch,
 * to the watch. Mouse events are turned into bar coordinates, QZ_CillLevelGeometry maps them to a
 * level, and placeMarker moves the marker, highlight and labels together. Saving is a two-step
 * exchange held in mStage: saveAction sends the level, and a matching reply reaches confirmStep,
 * which caches it and sends the switch, whose own confirmation ends the save and leaves the
 * screen. Values are copied as they are sent, so later changes on screen do not alter what gets
 * cached.
 */
#include "QZ_CillObserveViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SettingSwitchRow.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_Timing.h"
#include "QZ_LayoutIntent.h"
#include "QZ_ViewStyle.h"
#include "QZ_WearerKey.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kMarkerWidth = 15;
constexpr int kMarkerHeight = 22;
constexpr int kLabelWidth = 40;
constexpr int kLevelAreaHeight = 90;
// Vertical plan of the level area: the labels span 20 to 38 (kBarTop - 24, 18 high), the marker 40
// to 62 and the bar 44 to 60, all inside the height of 90.
constexpr int kBarTop = 44;
} // namespace

QZ_CillObserveViewController::QZ_CillObserveViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    // The order matters: index 0 belongs to level 1. showLevel reads the name at level - 1, and
    // placeMarker spaces the labels by the same index.
    mLevelArr = {QZ_Localizable::text("轻量"), QZ_Localizable::text("一般"), QZ_Localizable::text("严重"), QZ_Localizable::text("重量")};
}

QZ_CillObserveViewController::~QZ_CillObserveViewController()
{
    // The indicator is shown by the shared notifier and known here only by its id, so the screen
    // takes it down before that id is lost.
    hideNetHud();
}

QString QZ_CillObserveViewController::selectedImei() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
}

void QZ_CillObserveViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    hearWatchReplies();
    initViewElements();
}

void QZ_CillObserveViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("C"));
}

void QZ_CillObserveViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("C"));
}

void QZ_CillObserveViewController::initViewElements()
{
    setTitle(QZ_Localizable::text("碰撞检测"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_CillObserveViewController { background: white; }"));
    createNaviBackBtn();
    createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveAction(); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    mCillCheckSwitch_ = QZ_SettingSwitchRow::add(column, this, QStringLiteral("qzset_icon_cill.png"),
                                                 QZ_Localizable::text("碰撞等级检测"), selectedImei(),
                                                 QStringLiteral("cillSwh"));

    // The level area is laid out by the bar's geometry, not by a layout.
    auto *area = new QWidget(this);
    area->setFixedHeight(kLevelAreaHeight);
    area->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addSpacing(16);
    column->addWidget(area);
    mProgressBackView_ = new QLabel(area);
    mProgressBackView_->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzset_cilllevel.png")));
    mProgressBackView_->setScaledContents(true);
    mProgressBackView_->setGeometry(0, kBarTop, kBarWidth, kBarHeight);
    mProgressHlightView = new QLabel(area);
    // The picture is scaled to the full bar once and drawn left-aligned without scaled contents,
    // so a narrower label cuts it off on the right instead of squeezing it.
    mProgressHlightView->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzset_cilllevel_h.png")).scaled(kBarWidth, kBarHeight));
    mProgressHlightView->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mProgressImgview_ = new QLabel(area);
    mProgressImgview_->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzcontloc_mark.png")));
    mProgressImgview_->setScaledContents(true);
    mProgressImgview_->setProperty(QZ_LayoutIntent::kOverlayProperty, true); // the knob rides on the bar
    const QString blue = QZ_ViewStyle::accentColor().name();
    for (int i = 0; i < mLevelArr.size(); ++i) {
        auto *label = new QLabel(mLevelArr.at(i), area);
        label->setObjectName(QStringLiteral("levelLabel"));
        label->setFont(QZ_ViewStyle::systemFont(12));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(blue));
        // placeMarker finds the labels by object name and takes their position from this index, so
        // it does not depend on the order findChildren returns.
        label->setProperty("levelIndex", i);
    }
    mDescripeLabe_ = new QLabel(this);
    mDescripeLabe_->setFont(QZ_ViewStyle::boldSystemFont(12));
    mDescripeLabe_->setStyleSheet(QStringLiteral("color: #ff8c00;"));
    mDescripeLabe_->setAlignment(Qt::AlignCenter);
    column->addWidget(mDescripeLabe_);
    column->addStretch(1);

    const QString imei = selectedImei();
    // With no watch selected the cached value is 0, and the clamp below turns that into level 1; a
    // value above kLevels becomes the highest level.
    const int cached = imei.isEmpty() ? 0
                                      : int(QZ_WearerKey::int64Of(QZ_GlobalData::shareQZData()
                                                                      ->getOneDeviceSetWithKey(imei, QStringLiteral("cillLevel"))
                                                                      .value(QStringLiteral("value"))));
    showLevel(std::clamp(cached, 1, QZ_CillLevelGeometry::kLevels));
}

void QZ_CillObserveViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // A resize can come before the views exist. Afterwards the bar has to be centred anew, with
    // the marker kept at its offset within the bar.
    if (mProgressBackView_)
        placeMarker(mMarkerOffset);
}

// Lays out the whole bar from one number, the marker's left edge within the bar. In an area 360
// wide, barLeft is 30; an offset of 100 puts the marker at x 130 and makes the highlight 108 wide
// (107.5 rounded).
void QZ_CillObserveViewController::placeMarker(double offset)
{
    mMarkerOffset = offset;
    QWidget *area = mProgressBackView_->parentWidget();
    const int barLeft = (area->width() - kBarWidth) / 2;
    mProgressBackView_->move(barLeft, kBarTop);
    for (QLabel *label : area->findChildren<QLabel *>(QStringLiteral("levelLabel"))) {
        // The first and last labels start 290 apart, with integer division between them: at
        // barLeft 30 the four start at 20, 116, 213 and 310.
        const int i = label->property("levelIndex").toInt();
        // At least its text's width: the English names are longer.
        label->setGeometry(barLeft + i * (kBarWidth - 10) / 3 - 10, kBarTop - 24,
                           std::max(kLabelWidth, label->sizeHint().width()), 18);
    }
    mProgressImgview_->setGeometry(qRound(barLeft + offset), kBarTop - 4, kMarkerWidth, kMarkerHeight);
    // The highlight ends under the marker's centre.
    mProgressHlightView->setGeometry(barLeft, kBarTop, qRound(offset + kMarkerWidth / 2.0), kBarHeight);
    mProgressImgview_->raise();
}

void QZ_CillObserveViewController::showLevel(int level)
{
    mNewValueIndex_ = level;
    placeMarker(mGeometry.markerOffset(level));
    mDescripeLabe_->setText(QZ_Localizable::text("您设置手表碰撞检测等级为") + mLevelArr.value(level - 1));
}

// ---- the level bar ---------------------------------------------------------------------------

void QZ_CillObserveViewController::touchesMoved(const QPointF &inBar)
{
    if (!mGeometry.movesMarker(inBar.x(), inBar.y(), kBarHeight))
        return;
    // The marker follows the pointer freely during a drag; the description text waits for
    // showLevel at the end of the touch.
    placeMarker(inBar.x());
    mNewValueIndex_ = mGeometry.levelAt(inBar.x());
}

// When the release lies outside the bar, the level comes from where the last move left the marker.
void QZ_CillObserveViewController::touchesEnded(const QPointF &inBar)
{
    if (mGeometry.isInside(inBar.x(), inBar.y(), kBarHeight))
        showLevel(mGeometry.levelAt(inBar.x()));
    // Wherever the touch ended, the marker comes to rest on a level.
    const int level = mGeometry.levelAt(mMarkerOffset);
    if (mMarkerOffset != mGeometry.markerOffset(level))
        showLevel(level);
}

void QZ_CillObserveViewController::mouseMoveEvent(QMouseEvent *event)
{
    // Subtracting the bar's top left corner gives bar coordinates: with the bar at (30, 200), an
    // event at (130, 205) becomes (100, 5).
    touchesMoved(event->position() - QPointF(mProgressBackView_->mapTo(this, QPoint(0, 0))));
}

void QZ_CillObserveViewController::mouseReleaseEvent(QMouseEvent *event)
{
    touchesEnded(event->position() - QPointF(mProgressBackView_->mapTo(this, QPoint(0, 0))));
}

// ---- saving ----------------------------------------------------------------------------------

void QZ_CillObserveViewController::showNetHud()
{
    // Hiding first keeps at most one indicator id in mNetHud; overwriting a live id would lose the
    // means to hide that indicator.
    hideNetHud();
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
}

void QZ_CillObserveViewController::hideNetHud()
{
    if (mNetHud != 0)
        QZ_Notifier::instance().hideBusy(mNetHud);
    mNetHud = 0;
}

void QZ_CillObserveViewController::saveAction()
{
    const QString imei = selectedImei();
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true) || imei.isEmpty())
        return;
    if (!QZ_SocketWatchDo::packageWatchDo_SetCillLevelWithImei(mNewValueIndex_, imei))
        return;
    mPendingImei = imei;
    mStage = Stage::Level;
    mSentLevel = mNewValueIndex_;
    showNetHud();
}

void QZ_CillObserveViewController::handleSocketDisconnect(const QZ_LinkDropped &)
{
    hideNetHud();
}

void QZ_CillObserveViewController::hearWatchReplies()
{
    // The selectedImei() at the end of this call is read once, at load, while the handler compares
    // replies with mPendingImei, the watch the current save was sent to.
    hearReply(QZ_SocketWatchDo::kWatchCommandWord, [this](const QZ_ReplyEvent &reply) {
        if (mStage == Stage::Idle)
            return;
        // Only the confirmation of this save counts: its step's id, and this watch or no watch named.
        const int id = reply.id().toInt();
        const QVariantMap para = reply.para();
        const QString imei = para.value(QZ_SocketKeys::kImei).toString();
        const int expected = mStage == Stage::Level ? QZ_SocketWatchDo::kCollisionLevelId : QZ_SocketWatchDo::kCollisionId;
        if (id != expected || (!imei.isEmpty() && imei != mPendingImei))
            return;
        confirmStep(reply.succeeded());
    }, selectedImei());
}

// Moves the save one step on. A failure in either step returns to Idle; a level already confirmed
// stays cached even if the switch then fails.
void QZ_CillObserveViewController::confirmStep(bool success)
{
    hideNetHud();
    if (!success) {
        mStage = Stage::Idle;
        return;
    }
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    if (mStage == Stage::Level) {
        data->saveOneDeviceSetWithSetArr(mPendingImei, {QVariantMap{{QStringLiteral("key"), QStringLiteral("cillLevel")},
                                                                    {QStringLiteral("value"), QString::number(mSentLevel)},
                                                                    {QStringLiteral("enabled"), 1}}});
        // The switch is read now, not when saving was pressed, so a flip made while the level was
        // under way is still sent. This copy is what gets cached later.
        mSentSwitch = mCillCheckSwitch_->isChecked();
        if (QZ_SocketWatchDo::packageWatchDo_SetCillSwithWithImei(mSentSwitch, mPendingImei)) {
            mStage = Stage::Switch;
            showNetHud();
        } else {
            mStage = Stage::Idle;
        }
        return;
    }
    mStage = Stage::Idle;
    QZ_Notifier::instance().showToast(QZ_Localizable::text("设置成功"));
    data->saveOneDeviceSetWithSetArr(mPendingImei, {QVariantMap{{QStringLiteral("key"), QStringLiteral("cillSwh")},
                                                                {QStringLiteral("value"), mSentSwitch ? QStringLiteral("1") : QStringLiteral("0")},
                                                                {QStringLiteral("enabled"), 1}}});
    QZ_Timing::singleShot(kLeaveDelayMsecs, this, [this] { naviBackBtnAction(); });
}
