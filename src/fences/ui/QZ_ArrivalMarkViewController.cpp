/*
 * Shows one watch's saved places and keeps the row records in mMarks, the switched-on records in
 * mOpen and the server in step. Building fills both lists from local storage and registers the
 * reply handlers; each appearance sends a query whose successful answer refills them. Switches and
 * deletions change the local lists first and send their request afterwards, so a failed reply has
 * to put earlier records back. Update replies are matched to switches purely by order, through
 * mPendingSwitches. Each cell remembers its index into mMarks, so whatever adds or removes entries
 * there must also rebuild the table.
 */
#include "QZ_ArrivalMarkViewController.h"

#include "QZ_AddLocMarkViewController.h"
#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_ArrivalMarkTableViewCell.h"
#include "QZ_ContinuousLocationGate.h"
#include "QZ_FenceNet.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_Preferences.h"
#include "QZ_SavedPlaceRules.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketLocMark.h"
#include "QZ_SwipeDeleteRow.h"
#include "QZ_ViewStyle.h"
#include "QZ_WearerKey.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
using QZ_FenceNet::canSend;

// Records are compared on this key, while the update and delete requests take their id from
// QZ_SocketKeys::kId.
const QString kMarkId = QStringLiteral("locationMarkID");
const QString kEnabled = QStringLiteral("enabled");
const QString kNotice = QStringLiteral("notice");

// Both records must carry the id, otherwise two places without one could pass for the same place.
// A place without an id therefore matches nothing, not even itself: isOpen answers false for it
// and rowOf gives -1.
bool sameMark(const QVariantMap &a, const QVariantMap &b)
{
    return a.contains(kMarkId) && b.contains(kMarkId) && QZ_WearerKey::int64Of(a.value(kMarkId)) == QZ_WearerKey::int64Of(b.value(kMarkId));
}

// The row's record as the server now holds it.
QVariantMap switched(QVariantMap mark, bool on)
{
    mark.insert(kEnabled, on);
    // The notice has an enabled flag of its own that must agree with the outer one. A record
    // without a notice does not gain one here. toMap() yields a copy, so the changed notice has to
    // be inserted again.
    if (mark.contains(kNotice)) {
        QVariantMap notice = mark.value(kNotice).toMap();
        notice.insert(kEnabled, on);
        mark.insert(kNotice, notice);
    }
    return mark;
}
} // namespace

QZ_ArrivalMarkViewController::QZ_ArrivalMarkViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_ArrivalMarkViewController"));
}

// ---- building ------------------------------------------------------------------------------

void QZ_ArrivalMarkViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("常用位置"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_ArrivalMarkViewController { background: white; }"));
    mAddBtn = createNaviRightBtnWithSelector(QZ_Localizable::text("添加"), [this] { openEditor({}); });
    // Taken once as a copy: the storage key, the cache reads and the requests all use this watch
    // for as long as the screen lives. It has to be set before the key and the first refill below.
    mWatchInfoDic = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    initArrivalTableview();
    // One set per wearer and account: a wearer key "12" and a login uid "34" give
    // "arrivalMarkState1234". Changing this form would cut the screen off from sets already saved.
    mStandarKey = QStringLiteral("arrivalMarkState") + QZ_WearerKey::keyOf(mWatchInfoDic.value(QZ_SocketKeys::kWearID))
                  + QZ_GlobalData::shareQZData()->mLoginUidStr;
    // Cached places fill the table before any reply. The empty notice is not raised here; it waits
    // for the outcome of a query or a deletion.
    refillFromCache();
    reloadTable();
    hearReplies();
}

void QZ_ArrivalMarkViewController::initArrivalTableview()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mTable = new QScrollArea(this);
    mTable->setObjectName(QStringLiteral("mArrivalTableview"));
    mTable->setFrameShape(QFrame::NoFrame);
    mTable->setWidgetResizable(true);
    mTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTable->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *content = new QWidget;
    mRows = new QVBoxLayout(content);
    mRows->setContentsMargins(0, 0, 0, 0);
    mRows->setSpacing(0);
    // The stretch pushes the rows to the top. reloadTable inserts each row at its own index, which
    // keeps the stretch last.
    mRows->addStretch();
    mTable->setWidget(content);
    layout->addWidget(mTable);
}

// The notice is built on first need and afterwards only hidden and shown, so it keeps the screen
// size it was built with. As a sibling of the table it must be raised to lie above it.
void QZ_ArrivalMarkViewController::showNoArrivalList(bool show)
{
    if (!show) {
        if (mEmptyView)
            mEmptyView->hide();
        return;
    }
    if (!mEmptyView) {
        const QSize screen = QZ_KeyWindow::screenSize();
        const int middle = (screen.height() - 64) / 2;
        mEmptyView = new QWidget(this);
        mEmptyView->setObjectName(QStringLiteral("mShowNoArrivaView"));
        mEmptyView->setGeometry(0, 0, screen.width(), screen.height() - 64);
        auto *image = new QLabel(mEmptyView);
        // Centred across, with its middle 100 above the view's middle: for a screen height of 664,
        // middle is 300 and the image runs from 112 to 288.
        image->setGeometry((screen.width() - 140) / 2, middle - 100 - 88, 140, 176);
        image->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzset_noarrival.png")));
        image->setScaledContents(true);
        auto *text = new QLabel(QZ_Localizable::text("未设置常用位置"), mEmptyView);
        text->setObjectName(QStringLiteral("mNoArrivalLabel"));
        // QRect::bottom() is one less than top plus height, hence the + 1: an image at 112 with
        // height 176 gives 287 + 1 + 20 = 308.
        text->setGeometry(0, image->geometry().bottom() + 1 + 20, screen.width(), 30);
        text->setAlignment(Qt::AlignCenter);
        text->setFont(QZ_ViewStyle::systemFont(14));
        text->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
            .arg(QZ_AppColors::kBodyText.name()));
    }
    mEmptyView->show();
    mEmptyView->raise();
}

// Throws all cells away and builds new ones from mMarks, which also puts a switch the user has
// just moved back to its stored state.
void QZ_ArrivalMarkViewController::reloadTable()
{
    // A row's own switch or button may be what asked for the reload: rows go once it returns.
    for (QZ_ArrivalMarkTableViewCell *cell : std::as_const(mCells)) {
        mRows->removeWidget(cell);
        cell->hide();
        cell->deleteLater();
    }
    mCells.clear();
    const int width = QZ_KeyWindow::screenSize().width();
    for (int row = 0; row < mMarks.size(); ++row) {
        const QVariantMap mark = mMarks.at(row).toMap();
        auto *cell = new QZ_ArrivalMarkTableViewCell(width);
        cell->mArrivalMarkName()->setText(mark.value(QStringLiteral("name")).toString());
        // The switch shows membership in mOpen, not the record's own enabled flag.
        cell->mArrivalMarkState()->setChecked(isOpen(mark));
        connect(cell->mArrivalMarkState(), &QZ_SettingSwitch::clicked, this, [this, row](bool on) { cellSwitchAction(row, on); });
        // The record is looked up at the tap rather than captured, so the editor gets the latest
        // version of it. value() gives an empty record for an index past the end, where at() would
        // assert.
        connect(cell, &QZ_ArrivalMarkTableViewCell::tapped, this, [this, row] { openEditor(mMarks.value(row).toMap()); });
        connect(cell->swipe(), &QZ_SwipeDeleteRow::deleteRequested, this, [this, row] { deleteRow(row); });
        mRows->insertWidget(row, cell);
        mCells.append(cell);
    }
}

// The two lists come from separate stores. Anything in mOpen not yet saved is lost here, which is
// why each change to it is followed by saveOpenSet.
void QZ_ArrivalMarkViewController::refillFromCache()
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    mMarks = data->getOneDeviceArrivaMark(mWatchInfoDic.value(QZ_SocketKeys::kWearID));
    mOpen = QZ_Preferences::standard().value(mStandarKey).toList();
}

// ---- the enabled set -----------------------------------------------------------------------

bool QZ_ArrivalMarkViewController::isOpen(const QVariantMap &mark) const
{
    for (const QVariant &open : mOpen)
        if (sameMark(open.toMap(), mark))
            return true;
    return false;
}

// Drops every entry with this id, so a caller that appends the place afterwards leaves it in the
// set exactly once.
void QZ_ArrivalMarkViewController::removeFromOpenSet(const QVariantMap &mark)
{
    mOpen.removeIf([&mark](const QVariant &open) { return sameMark(open.toMap(), mark); });
}

void QZ_ArrivalMarkViewController::saveOpenSet()
{
    QZ_Preferences::standard().setValue(mStandarKey, mOpen);
}

// ---- appearing and replies -----------------------------------------------------------------

void QZ_ArrivalMarkViewController::viewWillAppear()
{
    scoket_QueryArrival();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("CL"));
}

void QZ_ArrivalMarkViewController::viewDidDisappear()
{
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("CL"));
}

void QZ_ArrivalMarkViewController::scoket_QueryArrival()
{
    const QVariant wearId = mWatchInfoDic.value(QZ_SocketKeys::kWearID);
    const QVariantMap query{{QStringLiteral("wearerId"), QZ_WearerKey::keyOf(wearId)}, {QStringLiteral("locationTypes"), QVariantList{0}}};
    // Nothing is packaged while the send gate refuses. The HUD is hidden by a reply or a dropped
    // link, so it goes up only when a request went out.
    if (canSend() && QZ_SocketLocMark::packageQueryLocMark(query))
        mNetHud.show();
}

void QZ_ArrivalMarkViewController::hearReplies()
{
    hearReply(QZ_SocketLocMark::kUpdateWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        switchAnswered(reply.succeeded());
    });
    hearReply(QZ_SocketLocMark::kQueryWord, [this](const QZ_ReplyEvent &reply) {
        // Another query's answer under the same word is left alone before the HUD is touched, so
        // it cannot end this screen's wait.
        if (reply.id().toInt() != QZ_SocketLocMark::kQuerySavedPlacesId)
            return;
        mNetHud.hide();
        // The reply has replaced the cached places and rebuilt the enabled set from the server's
        // switches; an empty list means the watch has none left.
        if (reply.succeeded())
            refillFromCache();
        // After a failed reply the rows are rebuilt from the lists as they were.
        showNoArrivalList(mMarks.isEmpty());
        reloadTable();
    });
    hearReply(QZ_SocketLocMark::kDeleteWord, [this](const QZ_ReplyEvent &reply) {
        mNetHud.hide();
        const QVariantMap para = reply.para();
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        if (reply.succeeded()) {
            // deleteRow has already taken the place out of mMarks. That list must be handed over
            // before the cache is read back below, or the deleted row would reappear.
            data->updateOneDeviceArrivalMarkDataWithWearId(mMarks, mWatchInfoDic.value(QZ_SocketKeys::kWearID));
            QZ_Notifier::instance().showToast(QZ_Localizable::text("常用位置删除成功"));
        } else if (!para.contains(QZ_SocketKeys::kMsg)) {
            QZ_Notifier::instance().showToast(QZ_Localizable::text("常用位置删除失败"));
        }
        // A refused delete brings the row back from the cache.
        mMarks = data->getOneDeviceArrivaMark(mWatchInfoDic.value(QZ_SocketKeys::kWearID));
        showNoArrivalList(mMarks.isEmpty());
        reloadTable();
    });
}

// ---- switching -----------------------------------------------------------------------------

void QZ_ArrivalMarkViewController::cellSwitchAction(int row, bool on)
{
    // The index comes from a cell, and replaced cells live on until the event loop deletes them,
    // so it may be older than the list.
    if (row < 0 || row >= mMarks.size())
        return;
    // Offline nothing changes: the arrival alarm follows what the server holds.
    if (!canSend()) {
        // The control has already moved under the user's finger; the rebuild returns it to the
        // stored state.
        reloadTable();
        return;
    }
    if (on) {
        switchOn(mMarks.at(row).toMap());
        return;
    }
    // Switching off asks no question and needs no rebuild, since the control already shows the new
    // state.
    markSwitched(row, false);
}

// The answer to the question comes later, so the callbacks carry the record instead of its row and
// a guarded pointer in case the screen is gone by then. Declining rebuilds the rows, which turns
// the switch off again.
void QZ_ArrivalMarkViewController::switchOn(const QVariantMap &mark)
{
    QPointer<QZ_ArrivalMarkViewController> self(this);
    QZ_ContinuousLocationGate::askToSwitchOn(
        mWatchInfoDic, QStringLiteral("常用位置开启同时需要您开启手表连续定位,确定开启常用位置和连续定位开关吗?"),
        [self, mark] {
            if (!self)
                return;
            // A query answered while the question was up has rebuilt the rows: find the place again.
            const int row = self->rowOf(mark);
            if (row < 0)
                return;
            self->markSwitched(row, true);
            self->reloadTable();
        },
        [self] {
            if (self)
                self->reloadTable();
        });
}

int QZ_ArrivalMarkViewController::rowOf(const QVariantMap &mark) const
{
    for (int row = 0; row < mMarks.size(); ++row)
        if (sameMark(mMarks.at(row).toMap(), mark))
            return row;
    return -1;
}

// Applies the switch locally, then sends it. The row must be valid, as at() does not check it for
// the caller.
void QZ_ArrivalMarkViewController::markSwitched(int row, bool on)
{
    const QVariantMap mark = mMarks.at(row).toMap();
    // Must be taken before the set changes, or wasOpen would be false each time. Switching on a
    // place that was off stores {mark, false}, so a failed reply takes it out of the set again.
    const PendingSwitch before{mark, isOpen(mark)};
    removeFromOpenSet(mark);
    if (on)
        mOpen.append(mark);
    saveOpenSet();
    mMarks[row] = switched(mark, on);
    // Each update reply consumes one entry, so an entry without a request would shift all later
    // replies to the wrong place.
    if (socketCall_UpdateLocMark(mark, on))
        mPendingSwitches.append(before);
}

void QZ_ArrivalMarkViewController::switchAnswered(bool succeeded)
{
    // A reply with nothing pending does not belong to a switch made here.
    if (mPendingSwitches.isEmpty())
        return;
    // The oldest entry leaves on success as well, to keep the queue aligned. This relies on
    // replies coming in the order of the requests: after switching place 3 and then place 5, the
    // first reply settles 3.
    const PendingSwitch before = mPendingSwitches.takeFirst();
    if (succeeded)
        return;
    // The server holds the place as it was: so do the row and the arrival alarm.
    const int row = rowOf(before.mark);
    // The place may have left the list since the switch, in which case only the set is restored.
    if (row >= 0)
        mMarks[row] = before.mark;
    removeFromOpenSet(before.mark);
    if (before.wasOpen)
        mOpen.append(before.mark);
    saveOpenSet();
    reloadTable();
}

bool QZ_ArrivalMarkViewController::socketCall_UpdateLocMark(const QVariantMap &mark, bool on)
{
    if (!mark.contains(QZ_SocketKeys::kId))
        return false;
    QVariantMap record{{QZ_SocketKeys::kId, mark.value(QZ_SocketKeys::kId)}, {QStringLiteral("locationType"), 0}, {QStringLiteral("coordinateType"), 4},
                       {kEnabled, on}};
    // Only fields the place has are copied, so a missing one is left out of the request instead of
    // being sent as an empty value.
    for (const char *key : {"name", "address", "lat", "lon"})
        if (mark.contains(QString::fromLatin1(key)))
            record.insert(QString::fromLatin1(key), mark.value(QString::fromLatin1(key)));
    const QVariant wearId = mWatchInfoDic.value(QZ_SocketKeys::kWearID);
    if (!QZ_WearerKey::isNull(wearId))
        record.insert(QStringLiteral("wearerId"), QZ_WearerKey::keyOf(wearId));
    // An existing notice keeps its other settings and only has its flag overwritten; a place
    // without one gets a new notice from the shared rules.
    QVariantMap notice = mark.contains(kNotice) ? mark.value(kNotice).toMap() : QZ_SavedPlaceRules::newNotice(on);
    notice.insert(kEnabled, on);
    record.insert(kNotice, notice);
    if (!QZ_SocketLocMark::packageUpdateLocMarkHsUpdateState({record}, 0))
        return false;
    mNetHud.show();
    return true;
}

// ---- deleting and editing ------------------------------------------------------------------

void QZ_ArrivalMarkViewController::deleteRow(int row)
{
    if (row < 0 || row >= mMarks.size())
        return;
    if (!canSend()) {
        reloadTable();
        return;
    }
    // Copied before the removal, because the request sent at the end still needs the record.
    const QVariantMap mark = mMarks.at(row).toMap();
    removeFromOpenSet(mark);
    saveOpenSet();
    mMarks.removeAt(row);
    reloadTable();
    if (mMarks.isEmpty())
        showNoArrivalList(true);
    socket_D_LOC_MARK(mark);
}

void QZ_ArrivalMarkViewController::socket_D_LOC_MARK(const QVariantMap &mark)
{
    // The request names places by id, so without one there is nothing to ask for.
    if (!mark.contains(QZ_SocketKeys::kId))
        return;
    QVariantMap request{{QStringLiteral("ids"), QVariantList{QZ_WearerKey::int64Of(mark.value(QZ_SocketKeys::kId))}}};
    const QVariant wearId = mWatchInfoDic.value(QZ_SocketKeys::kWearID);
    if (!QZ_WearerKey::isNull(wearId))
        request.insert(QStringLiteral("wearerId"), QZ_WearerKey::keyOf(wearId));
    if (QZ_SocketLocMark::packageDeleteLocMark(request))
        mNetHud.show();
}

void QZ_ArrivalMarkViewController::openEditor(const QVariantMap &mark)
{
    auto *editor = new QZ_AddLocMarkViewController;
    // An empty record stands for a new place, and the editor then starts without a preset.
    if (!mark.isEmpty())
        editor->setMSavedLocDic(mark);
    pushScreen(editor);
}

void QZ_ArrivalMarkViewController::handleSocketDisconnect(const QZ_LinkDropped &)
{
    // No reply will come over a dropped link to hide it.
    mNetHud.hide();
}
