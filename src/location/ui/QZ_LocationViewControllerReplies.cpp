// The live location screen's requests, keep-alive, replies and the positions relayed to it.
#include "QZ_LocationViewController.h"

#include "QZLib.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_CustomMapView.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SocketWearer.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timer.h"

namespace {
const QString kImei = QStringLiteral("imei");
} // namespace

// ---- requests ----------------------------------------------------------------------------------

void QZ_LocationViewController::socketCall_Loc(const QVariantMap &record)
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    if (QZ_SocketWatchDo::packageWatchDo_Loc(record.value(kImei).toString()))
        startRotateAnimation();
}

// Asks for the latest positions of the watches. The indicator is started before sending and is
// stopped by the kLatestLocationsWord reply, a dropped link or its own angle limit.
void QZ_LocationViewController::socketCall_GetAllLoc()
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    startRotateAnimation();
    QZ_SocketPackageSender::sendRecord(
        {{QStringLiteral("id"), QZ_SocketTLD::kLatestLocationsId}, {QStringLiteral("cmd"), QStringLiteral("Q_TLL")}, {QStringLiteral("para"), QVariantMap{}}});
}

// Tells the current watch to start (1) or stop (0) the locating that goes with this screen; the
// number travels as text. The target is the IMEI held in mRecords at the moment of the call, so
// the order relative to a change of watch matters. Without a current watch nothing is sent.
void QZ_LocationViewController::socketSetLocationAction(int locate)
{
    const QString imei = mRecords.curImei();
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    QZ_SocketPackageSender::sendRecord(
        {{QStringLiteral("id"), QZ_SocketTLD::kLocateActionId},
         {QStringLiteral("cmd"), QStringLiteral("SET_LOCATE_ACTION")},
         {QStringLiteral("para"), QVariantMap{{QStringLiteral("locate"), QString::number(locate)}, {kImei, imei}}}});
}

// Stops a running timer first, so the next tick is a full interval away from this call.
void QZ_LocationViewController::startActiveLocTimer()
{
    closeActiveLocTimer();
    mKeepAlive->start(kKeepAliveMsecs);
}

void QZ_LocationViewController::closeActiveLocTimer()
{
    if (mKeepAlive)
        mKeepAlive->stop();
}

bool QZ_LocationViewController::isKeepAliveRunning() const
{
    return mKeepAlive && mKeepAlive->isActive();
}

// Moves the screen to another watch: stop the old one, let makeCurrent switch the global
// selection, then read the records anew. It does not start anything for the new watch; callers
// follow it with socketSetLocationAction(1) and startActiveLocTimer.
void QZ_LocationViewController::changeCurrentWatch(const std::function<void()> &makeCurrent)
{
    // The watch being left still is the current record when it is told to stop.
    closeActiveLocTimer();
    socketSetLocationAction(0);
    makeCurrent();
    // Must come after makeCurrent, as it picks up the new selection. From here curImei names the
    // new watch, so the start command sent by the callers goes to it.
    mRecords.initCurDeviceInfo();
    mRecords.initAllDeviceInfo();
}

// ---- replies -----------------------------------------------------------------------------------

void QZ_LocationViewController::hearWatchReplies()
{
    // The screen follows whichever watch is current and shows every bound watch: no imei filter.
    const auto positionArrived = [this](const QZ_ReplyEvent &reply) {
        // Stopping comes first because it shows the info bar again. In the opposite order the
        // refresh would find the bar hidden and skip it, leaving the old content on show.
        stopRotateAnimation();
        handleSocket_WatchNewestInfo(reply.para());
    };
    hearReply(QZ_SocketTLD::kLatestDataPushWord, positionArrived);
    hearReply(QZ_SocketTLD::kLatestDataWord, positionArrived);
    hearReply(QZ_SocketTLD::kLatestLocationsWord, [this](const QZ_ReplyEvent &reply) {
        // The indicator stops on a failed reply too; only the positions are taken from a
        // successful one.
        stopRotateAnimation();
        if (reply.succeeded())
            handleSocket_AllDevLoc(reply.para());
    });
    hearReply(QZ_SocketWatchDo::kWatchCommandWord, [this](const QZ_ReplyEvent &reply) {
        const QVariantMap para = reply.para();
        // The same word answers other watch commands as well, so the ID is compared and replies to
        // anything but a locate are left alone.
        if (reply.id().toInt() != QZ_SocketWatchDo::kLocateId || reply.succeeded())
            return; // an accepted locate keeps the indicator turning until the position comes
        const QString message = para.value(QStringLiteral("msg")).toString();
        // A refusal without a message stops the indicator silently.
        if (!message.isEmpty())
            QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), message, {QZ_Localizable::text("确定")});
        stopRotateAnimation();
    });
    hearReply(QZ_SocketWearer::kWearerListWord, [this](const QZ_ReplyEvent &) { handleWearerList(); });
    hearReply(QZ_SocketWearer::kBindWord, [this](const QZ_ReplyEvent &reply) {
        // Following the new watch at once is done in the SDK version only; elsewhere a bind reply
        // changes nothing here.
        if (!QZ_SystemConfig::shareSystemConfig()->isSDkVersion() || !reply.succeeded())
            return;
        // A newly bound watch becomes the one followed.
        changeCurrentWatch([] {
            // The last device in the list is taken as the one just bound. With an empty list the
            // selection stays as it was.
            QZ_GlobalData *data = QZ_GlobalData::shareQZData();
            const QVariantList all = data->getTotalDeviceArray();
            if (!all.isEmpty())
                data->setMCurDeviceInfo(all.last().toMap());
        });
        const QVariantMap shown = mRecords.entry(mShowImei);
        if (!shown.isEmpty())
            refreshNotiViewContent(shown);
        socketSetLocationAction(1);
        startActiveLocTimer();
    });
}

// Once the link is down no reply can end the turning, so it is stopped here. Before the view is
// loaded there is nothing to stop.
void QZ_LocationViewController::handleSocketDisconnect(const QZ_Notification &notification)
{
    QZ_BaseViewController::handleSocketDisconnect(notification);
    if (isViewLoaded())
        stopRotateAnimation();
}

// Reads the current watch and the whole list again, then redraws the bar from the new entry. If
// the watch on the bar is no longer in the list, its entry is empty and the bar keeps what it
// showed.
void QZ_LocationViewController::handleWearerList()
{
    mRecords.initCurDeviceInfo();
    mRecords.initAllDeviceInfo();
    const QVariantMap shown = mRecords.entry(mShowImei);
    if (!shown.isEmpty())
        refreshNotiViewContent(shown);
}

// Takes one watch's new position into the records, then updates bar and map separately: the bar
// follows mShowImei, the map follows the selected mode. Data the records do not accept changes
// neither.
void QZ_LocationViewController::handleSocket_WatchNewestInfo(const QVariantMap &para)
{
    if (!mRecords.applyLatestData(para))
        return;
    const QString imei = para.value(kImei).toString();
    // A watch without an entry in the list falls back to the current record.
    if (mShowImei == imei)
        refreshNotiViewContent(mRecords.entry(imei).isEmpty() ? mRecords.mCurWatchInfo() : mRecords.entry(imei));
    redrawAfterPosition(imei);
}

// In AllMode any watch's position redraws the map, in WatchMode only the current one's, and in any
// other mode none does. The map is also told whether a region was saved for that mode: a missing
// one and an empty text both have size 0 and count as not saved.
void QZ_LocationViewController::redrawAfterPosition(const QString &imei)
{
    const int mode = selectedMode();
    if (mode == AllMode)
        mMap->showAllDeviceLocation(mRecords.mAllWatchInfoArr(), mRecords.mCurWatchInfo(), savedRegion(AllMode).value_or(QString()).size() > 0,
                                    cameraFor(AllMode));
    else if (mode == WatchMode && imei == mRecords.curImei())
        mMap->showCurWatchLocation(mRecords.mCurWatchInfo(), savedRegion(WatchMode).value_or(QString()).size() > 0, cameraFor(WatchMode));
}

// The positions are stored in every mode but drawn only in AllMode, so they are already there when
// the user switches to it.
void QZ_LocationViewController::handleSocket_AllDevLoc(const QVariantMap &para)
{
    mRecords.applyAllLocations(para.value(QStringLiteral("locs")).toList());
    if (selectedMode() == AllMode)
        mMap->showAllDeviceLocation(mRecords.mAllWatchInfoArr(), mRecords.mCurWatchInfo(), savedRegion(AllMode).value_or(QString()).size() > 0,
                                    cameraFor(AllMode));
}

// ---- watches chosen and bound ------------------------------------------------------------------

void QZ_LocationViewController::QZ_SlideWearListView_selectNewDevice(QZ_SlideWearListView *)
{
    // The list has already made the chosen watch current.
    changeCurrentWatch([] {});
    // Runs after the records were read again, so the mode is entered with the new watch's data and
    // not the old one's.
    reenterSelectedMode();
    socketSetLocationAction(1);
    startActiveLocTimer();
}

void QZ_LocationViewController::QZ_SlideWearListView_addNewDevice(QZ_SlideWearListView *)
{
    QZLib::shareQZ()->qzlibOpenAddVC(this);
}

void QZ_LocationViewController::handleScanQRCodeAddDeviceSuccessAction()
{
    QZ_NavigationController *navigation = navigationController();
    // The prompt appears only while this screen is on top, so it does not cover another screen the
    // user has moved on to.
    if (!navigation || navigation->topViewController() != this)
        return;
    QPointer<QZ_LocationViewController> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("完善资料"), QZ_Localizable::text("完善宝贝资料,可以使用更多功能哟!"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("完善资料")}, [self](int index) {
                                          if (self)
                                              self->alertViewClickedButtonAtIndex(kCompleteProfileTag, index);
                                      });
}

// ---- positions relayed over Bluetooth ----------------------------------------------------------

void QZ_LocationViewController::QZ_BlueTooth_UpdateLoc(const QString &imei, const QGeoCoordinate &location)
{
    if (imei.isEmpty() || !isViewLoaded())
        return;
    const QString now = nowText();
    if (judgeCurLocationIsValid(mPhone)) {
        const QVariantMap phoneLoc = mPhone.value(QStringLiteral("loc")).toMap();
        mRecords.relayPhoneLocation(imei, phoneLoc, now);
        // With an address already known the bar can be refreshed at once. Without one the lookup
        // is started instead, and applyAddress refreshes the bar when the answer comes.
        if (!phoneLoc.value(QStringLiteral("address")).toString().isEmpty()) {
            if (mShowImei == imei)
                refreshNotiViewContent(mRecords.entry(imei).isEmpty() ? mRecords.mCurWatchInfo() : mRecords.entry(imei));
        } else {
            searchAddressFromLoc(phoneLoc, imei);
        }
    } else if (mRecords.relayCoordinate(imei, location, now)) {
        // The position to look up is read back from the records and not taken from the argument,
        // so that the answer is matched against the fix that was actually stored.
        const QVariantMap entry = mRecords.entry(imei).isEmpty() ? mRecords.mCurWatchInfo() : mRecords.entry(imei);
        searchAddressFromLoc(entry.value(QStringLiteral("loc")).toMap(), imei);
    }
    redrawAfterPosition(imei);
}
