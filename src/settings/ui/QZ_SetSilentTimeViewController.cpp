/*
 * Edits the selected watch's silent periods on the phone and sends the whole list when the user
 * saves. mSilentArr_ holds the edited state, and the row widgets are only a picture of it: most
 * edits change the list and then rebuild the rows with reloadRows. The cache fills the list first,
 * then a query goes out on each appearance, and its successful answer loads the list from the
 * cache again. A save keeps a copy of the records it sent, and that copy enters the cache only
 * when the watch confirms. The daily or weekly form, chosen at load, decides the row height and
 * the commands used.
 */
#include "QZ_SetSilentTimeViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_ClockText.h"
#include "QZ_CommonMethod.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_PickerPanel.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SilentSperiodTableViewCell.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketSilentTime.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_WatchCapabilities.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A tag is a base plus the row, so one number names both the field and the row: 203 is the end
// time of row 3, and 302 the weekdays of row 2. The bases lie 100 apart, which keeps the ranges
// separate as long as there are fewer than 100 rows.
constexpr int kSwitchTagBase = 0;
constexpr int kStartTagBase = 100;
constexpr int kEndTagBase = 200;
constexpr int kSilentRepeatTagBase = 300;
} // namespace

QZ_SetSilentTimeViewController::QZ_SetSilentTimeViewController(QWidget *parent) : QZ_SettingEditorScreen(parent) {}

bool QZ_SetSilentTimeViewController::forbidWording() const
{
    return QZ_SystemConfig::shareSystemConfig()->watchShowForbideRangeContent(selectedDevice());
}

void QZ_SetSilentTimeViewController::viewDidLoad()
{
    QZ_SettingEditorScreen::viewDidLoad();
    hearWatchReplies();
    const bool weekly = QZ_SystemConfig::shareSystemConfig()->watchHasForbidRangeWeeklyFunction(selectedDevice());
    // isWeekly() is derived from this height (80 is above 50, so weekly), so it must be set before
    // any row is built or any command is chosen.
    mTableCellHeight = weekly ? kWeeklyRowHeight : kDailyRowHeight;
    mSilentArr_ = QZ_SilentPeriodList(weekly);
    initViewElement();
    // Comes after initViewElement, since reloadRows needs the rows' layout and the add button.
    loadBufferData();
}

void QZ_SetSilentTimeViewController::initViewElement()
{
    setTitle(forbidWording() ? QZ_Localizable::text("静默时段") : QZ_Localizable::text("静音时段"));
    createSaveButton([this] { setSilentAction(); });
    setAutoFillBackground(true);
    setPalette(QPalette(QZ_AppColors::kPageGrey));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QVariantMap device = selectedDevice();
    // In all other cases mTipLabel stays null, and so does what tipLabel() returns.
    if (forbidWording() && !QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo(QStringLiteral("p3704c"), 0, device)) {
        mTipLabel = new QLabel(QZ_Localizable::text("开启的静默时段内不能触摸或者按键解锁手表,可以长按拨打SOS"), this);
        mTipLabel->setWordWrap(true);
        mTipLabel->setContentsMargins(15, 8, 15, 8);
        mTipLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 10pt;").arg(QZ_AppColors::kHintText.name()));
        layout->addWidget(mTipLabel);
    }
    mSilentTableview = new QWidget(this);
    mRowsLayout = new QVBoxLayout(mSilentTableview);
    mRowsLayout->setContentsMargins(0, 0, 0, 0);
    mRowsLayout->setSpacing(0);
    layout->addWidget(mSilentTableview);
    mAddBtn_ = createAddButton([this] { addPeriodAction(); });
    layout->addWidget(mAddBtn_);
    layout->addStretch();
}

void QZ_SetSilentTimeViewController::viewWillAppear()
{
    QZ_SettingEditorScreen::viewWillAppear();
    hideWeekdaySheet();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("QT"));
}

void QZ_SetSilentTimeViewController::viewDidAppear()
{
    QZ_SettingEditorScreen::viewDidAppear();
    // The cached list is already on screen at this point; the answer to the query replaces it
    // through loadBufferData.
    if (isWeekly())
        socketCall_getNewSilentRange();
    else
        socketCall_getSilentTime();
}

void QZ_SetSilentTimeViewController::viewWillDisappear()
{
    QZ_SettingEditorScreen::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("QT"));
}

// ---- the list ------------------------------------------------------------------------------------

void QZ_SetSilentTimeViewController::loadBufferData()
{
    // Replaces the whole list, so edits that were not saved are lost here.
    mSilentArr_.loadFromCache(QZ_GlobalData::shareQZData()->getOneDeviceSlientTime(selectedImei()));
    // The open row is known only by its index, which may mean another period once the list is
    // reloaded.
    mDeleteRow = -1;
    reloadRows();
}

void QZ_SetSilentTimeViewController::reloadRows()
{
    // A row may be redrawn from its own switch's or button's signal: the old rows go later.
    for (QWidget *cell : std::as_const(mCells)) {
        cell->hide();
        cell->deleteLater();
    }
    // Emptied at once although the widgets are deleted later, so that cellForRow and the delete
    // mode loops never reach a cell that is on its way out.
    mCells.clear();
    for (int row = 0; row < mSilentArr_.count(); ++row) {
        const QVariantMap period = mSilentArr_.period(row);
        auto *cell = new QZ_SilentSperiodTableViewCell(isWeekly(), mSilentTableview);
        cell->setTimes(period.value(QStringLiteral("muteBg")).toString(), period.value(QStringLiteral("muteEd")).toString());
        // Setting the state from code does not emit clicked(), so filling a row does not write
        // back into the list through modifySwithAction.
        cell->mEnableSwitch()->setChecked(period.value(QStringLiteral("enabled")).toBool());
        cell->mEnableSwitch()->setProperty("tag", kSwitchTagBase + row);
        cell->mStartBtn()->setProperty("tag", kStartTagBase + row);
        cell->mEndBtn()->setProperty("tag", kEndTagBase + row);
        cell->mRepeatTimeBtn()->setProperty("tag", kSilentRepeatTagBase + row);
        if (isWeekly())
            cell->setRepeatText(QZ_CommonMethod::repeatTimeToRepeatTextFromDay(period.value(QStringLiteral("week")).toString(), 1));
        // Each handler captures its row by value. That holds only while the order stays the same,
        // which is why adding or removing a period rebuilds every row.
        connect(cell->mStartBtn(), &QPushButton::clicked, this, [this, row] { setNewPeriodAction(kStartTagBase + row); });
        connect(cell->mEndBtn(), &QPushButton::clicked, this, [this, row] { setNewPeriodAction(kEndTagBase + row); });
        connect(cell->mRepeatTimeBtn(), &QPushButton::clicked, this, [this, row] { selectRepeatTimeAction(kSilentRepeatTagBase + row); });
        connect(cell->mEnableSwitch(), &QAbstractButton::clicked, this, [this, row](bool on) { modifySwithAction(row, on); });
        connect(cell, &QZ_ScheduleRowCell::swipedOpen, this, [this, row] { swipeRowOpen(row); });
        connect(cell->deleteButton(), &QPushButton::clicked, this, [this, row] { tableViewCommitEditingStyleForRow(row); });
        // A rebuild makes new cells, so the open delete button has to be restored from mDeleteRow.
        cell->setDeleteShown(row == mDeleteRow);
        mRowsLayout->addWidget(cell);
        mCells << cell;
    }
    // The container is sized by hand to fit its rows: three weekly rows give 3 * 80 = 240.
    mSilentTableview->setFixedHeight(mSilentArr_.count() * mTableCellHeight);
    // Checked on every rebuild, so the button returns as soon as a removal makes room again.
    mAddBtn_->setVisible(mSilentArr_.canAdd());
}

void QZ_SetSilentTimeViewController::addPeriodAction()
{
    mSilentArr_.add();
    reloadRows();
}

void QZ_SetSilentTimeViewController::swipeRowOpen(int row)
{
    if (row < 0 || row >= mSilentArr_.count())
        return;
    mDeleteRow = row;
    // Going through all cells closes a row that was open before, so at most one delete button
    // shows.
    for (int i = 0; i < mCells.size(); ++i)
        mCells[i]->setDeleteShown(i == row);
}

void QZ_SetSilentTimeViewController::endDeleteMode()
{
    mDeleteRow = -1;
    for (QZ_SilentSperiodTableViewCell *cell : std::as_const(mCells))
        cell->setDeleteShown(false);
}

void QZ_SetSilentTimeViewController::tableViewCommitEditingStyleForRow(int row)
{
    // Removed on the phone only; the watch hears of it with the next save.
    mSilentArr_.remove(row);
    // Must be cleared before the rebuild, or the row that moves up into this index would appear
    // with its delete button open.
    mDeleteRow = -1;
    reloadRows();
}

void QZ_SetSilentTimeViewController::modifySwithAction(int row, bool on)
{
    // The click has already flipped the switch on screen while the list still has the old value;
    // the rebuild shows that value again.
    if (isDeleteMode()) {
        reloadRows(); // the switches do not react while a row stands open
        return;
    }
    mSilentArr_.setEnabled(row, on);
}

// ---- times and days ------------------------------------------------------------------------------

void QZ_SetSilentTimeViewController::setNewPeriodAction(int tag)
{
    if (isDeleteMode())
        return;
    // Set before the picker is touched, so that a change it reports goes to the field just tapped
    // and not to the one before.
    mSelectTimeTag = tag;
    // The picker starts at the tapped time itself: the tap alone leaves the period as it was.
    const bool end = tag >= kEndTagBase;
    // Taking off the matching base gives the row: tag 101 is the start of row 1, tag 201 the end
    // of row 1.
    const QVariantMap period = mSilentArr_.period(tag - (end ? kEndTagBase : kStartTagBase));
    const QTime edited = QZ_ClockText::timeFromWire(period.value(end ? QStringLiteral("muteEd") : QStringLiteral("muteBg")).toString());
    // With the panel already open, it is only moved to the new field's time; its change handler
    // stays in place and follows mSelectTimeTag.
    if (isTimePanelOpen()) {
        timePanel()->setTime(edited);
        return;
    }
    QZ_PickerPanel *panel = openTimePanel(edited, [this] { datePickerValueChanged(); });
    connect(panel, &QZ_PickerPanel::slideUpFinished, this, &QZ_SetSilentTimeViewController::datePickerValueChanged);
}

void QZ_SetSilentTimeViewController::datePickerValueChanged()
{
    if (!timePanel())
        return;
    const QString wire = QZ_ClockText::wireOf(timePanel()->time());
    // The ranges are half open, so 200 counts as an end tag and not as a start tag. A weekday tag
    // such as 301 matches neither branch, and no time is written.
    if (mSelectTimeTag >= kEndTagBase && mSelectTimeTag < kSilentRepeatTagBase)
        mSilentArr_.setTime(mSelectTimeTag - kEndTagBase, QStringLiteral("muteEd"), wire);
    else if (mSelectTimeTag >= kStartTagBase && mSelectTimeTag < kEndTagBase)
        mSilentArr_.setTime(mSelectTimeTag - kStartTagBase, QStringLiteral("muteBg"), wire);
    reloadRows();
}

void QZ_SetSilentTimeViewController::closeDatePickerAction()
{
    closeTimePanel();
}

void QZ_SetSilentTimeViewController::mouseReleaseEvent(QMouseEvent *event)
{
    QZ_SettingEditorScreen::mouseReleaseEvent(event);
    // The list container is a direct child of this screen, so its geometry and the event position
    // share the same coordinates. A release outside the list ends both the time picking and the
    // delete mode.
    if (!mSilentTableview->geometry().contains(event->position().toPoint())) {
        closeTimePanel();
        endDeleteMode();
    }
}

void QZ_SetSilentTimeViewController::selectRepeatTimeAction(int tag)
{
    if (isDeleteMode())
        return;
    mSelectTimeTag = tag;
    // The sheet opens with the days the period already has, and the mask it hands back replaces
    // them as a whole.
    const QString week = mSilentArr_.period(tag - kSilentRepeatTagBase).value(QStringLiteral("week")).toString();
    showWeekdaySheet(week, [this](const QString &mask) {
        mSilentArr_.setWeek(mSelectTimeTag - kSilentRepeatTagBase, mask);
        reloadRows();
    });
}

// ---- saving --------------------------------------------------------------------------------------

void QZ_SetSilentTimeViewController::setSilentAction()
{
    // All open editors are closed first, so the check and the request below work on a list that is
    // no longer being edited.
    hideWeekdaySheet();
    endDeleteMode();
    closeTimePanel();
    // An empty text means the list may be sent; any other text is shown to the user and nothing
    // goes out.
    const QString refusal = mSilentArr_.saveRefusal(forbidWording());
    if (!refusal.isEmpty()) {
        showAlert(refusal);
        return;
    }
    if (isWeekly())
        socketCall_saveNewSilentRange();
    else
        socketCall_setSilentTime();
}

void QZ_SetSilentTimeViewController::socketCall_getSilentTime()
{
    const QString imei = selectedImei();
    if (imei.isEmpty())
        return;
    // Without a connection, a list loaded from the cache stays open for editing; only an empty one
    // makes the screen go back, after kBackDelayMsecs.
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(false)) {
        // Nothing cached and nothing to ask: there is nothing to edit.
        if (mSilentArr_.count() == 0)
            QZ_Timing::singleShot(kBackDelayMsecs, this, [this] { naviBackBtnAction(); });
        return;
    }
    QZ_SocketPackageSender::sendRecord(
        {{QZ_SocketKeys::kId, QZ_SocketSilentTime::kQuerySilentTimeId},
         {QZ_SocketKeys::kCmd, QStringLiteral("Q_MUTE_RANGE")},
         {QZ_SocketKeys::kPara, QVariantMap{{QZ_SocketKeys::kImei, imei}}}});
    showNetHud();
}

void QZ_SetSilentTimeViewController::socketCall_setSilentTime()
{
    const QString imei = selectedImei();
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    QZ_SocketPackageSender::sendRecord(
        {{QZ_SocketKeys::kId, QZ_SocketSilentTime::kSetSilentTimeId},
         {QZ_SocketKeys::kCmd, QStringLiteral("S_MUTE_RANGE")},
         {QZ_SocketKeys::kPara, QVariantMap{{QZ_SocketKeys::kImei, imei}, {QStringLiteral("mrs"), mSilentArr_.dailyRequestPeriods()}}}});
    // Marks a save as pending, which saveAnswer requires before it reacts. The records are taken
    // in the same step as the request, so both describe the same list.
    mPendingSaveImei = imei;
    mPendingSaveRecords = mSilentArr_.confirmedCacheRecords();
    showNetHud();
}

void QZ_SetSilentTimeViewController::socketCall_getNewSilentRange()
{
    const QString imei = selectedImei();
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(false))
        return;
    if (QZ_SocketSilentTime::packageNewQuerySilentRange(imei))
        showNetHud();
}

void QZ_SetSilentTimeViewController::socketCall_saveNewSilentRange()
{
    const QString imei = selectedImei();
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(false))
        return;
    // The pending save is noted only if the request was accepted for sending; otherwise no busy
    // display appears and no reply is waited for.
    if (QZ_SocketSilentTime::packageNewSetSilentRange(
            {{QZ_SocketKeys::kImei, imei}, {QStringLiteral("mrs"), mSilentArr_.weeklyRequestPeriods()}})) {
        mPendingSaveImei = imei;
        mPendingSaveRecords = mSilentArr_.confirmedCacheRecords();
        showNetHud();
    }
}

void QZ_SetSilentTimeViewController::hearWatchReplies()
{
    const auto queryAnswer = [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        // A failed query leaves the list as it is, so the cached periods stay visible.
        if (reply.succeeded())
            loadBufferData();
    };
    // A push reloads the rows but leaves the busy display alone, because it does not answer a
    // request from this screen.
    const auto push = [this](const QZ_ReplyEvent &) { loadBufferData(); };
    const auto saveAnswer = [this](const QZ_ReplyEvent &reply) {
        // The reply names no watch: it answers this screen's pending save, when there is one.
        if (mPendingSaveImei.isEmpty())
            return;
        hideNetHud();
        // On a refusal the cache keeps its old records and the screen stays open with the edited
        // list, so the user can save again.
        if (reply.succeeded())
            storeTellAndLeave(reply.para());
        // Cleared only after storing, which still reads the imei. From then on a further save
        // reply is ignored until the next save is sent.
        mPendingSaveImei.clear();
    };
    // The daily form names its watch; the weekly form's records carry it only inside their content.
    // The daily push reaches screens as a successful query answer of its watch, so this one
    // subscription hears both.
    const QString imei = selectedImei();
    hearReply(QZ_SocketSilentTime::kQuerySilentTimeWord, queryAnswer, imei);
    hearReply(QZ_SocketSilentTime::kQueryForbidRangeWord, queryAnswer);
    hearReply(QZ_SocketSilentTime::kForbidRangePushWord, push);
    hearReply(QZ_SocketSilentTime::kSetSilentTimeWord, saveAnswer);
    hearReply(QZ_SocketSilentTime::kSetForbidRangeWord, saveAnswer);
}

void QZ_SetSilentTimeViewController::storeTellAndLeave(const QVariantMap &para)
{
    // Stores under the imei the save was sent for, not the one selected now, so the records cannot
    // end up with another watch.
    QZ_GlobalData::shareQZData()->saveOneDeviceSilentTimeWithSilentArr(mPendingSaveImei, mPendingSaveRecords);
    confirmSavedThenLeave(para, kBackDelayMsecs);
}
