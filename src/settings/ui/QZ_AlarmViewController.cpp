/*
 * Edits the alarm list of the selected watch and sends it back whole. The list is asked for on
 * each appearance, and a reply or push rebuilds it and the rows drawn from it. Taps on a row
 * change the list in memory, and nothing goes to the watch until the save button is used. Saving
 * stays disabled until the watch has answered. Pending marks for the query and the save tell this
 * screen's own replies from others, and a dropped link clears both.
 */
#include "QZ_AlarmViewController.h"

#include "QZ_AlarmTableViewCell.h"
#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_ClockText.h"
#include "QZ_CommonMethod.h"
#include "QZ_Localizable.h"
#include "QZ_PickerPanel.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketSilentTime.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A tag is a base plus the row: row 3 has time tag 103 and repeat tag 203. The handlers subtract
// the base to get the row back.
constexpr int kTimeTagBase = 100;
constexpr int kAlarmRepeatTagBase = 200;
} // namespace

QZ_AlarmViewController::QZ_AlarmViewController(QWidget *parent) : QZ_SettingEditorScreen(parent) {}

void QZ_AlarmViewController::viewDidLoad()
{
    QZ_SettingEditorScreen::viewDidLoad();
    // The handlers are registered before any query is sent. initViewElement must come before
    // reloadRows, which uses the table, its layout and the add button.
    hearWatchReplies();
    initViewElement();
    reloadRows();
}

void QZ_AlarmViewController::initViewElement()
{
    setTitle(QZ_Localizable::text("闹钟"));
    createSaveButton([this] { setAlarmAction(); });
    // Called after createSaveButton so that there is a button to disable.
    setWatchAnswered(false);
    setAutoFillBackground(true);
    setPalette(QPalette(QZ_AppColors::kPageGrey));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mAlarmTableView = new QWidget(this);
    mRowsLayout = new QVBoxLayout(mAlarmTableView);
    mRowsLayout->setContentsMargins(0, 0, 0, 0);
    mRowsLayout->setSpacing(0);
    layout->addWidget(mAlarmTableView);
    mAddBtn_ = createAddButton([this] { addAlarmAction(); });
    layout->addWidget(mAddBtn_);
    layout->addStretch();
}

void QZ_AlarmViewController::viewWillAppear()
{
    QZ_SettingEditorScreen::viewWillAppear();
    hideWeekdaySheet();
    socketCall_getWatchAlarm();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("AL"));
}

void QZ_AlarmViewController::viewWillDisappear()
{
    QZ_SettingEditorScreen::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("AL"));
}

void QZ_AlarmViewController::setWatchAnswered(bool answered)
{
    mWatchAnswered = answered;
    // The flag is stored even while there is no button yet.
    if (saveButton())
        saveButton()->setEnabled(answered);
}

// ---- the list ------------------------------------------------------------------------------------

void QZ_AlarmViewController::reloadRows()
{
    // A row may be redrawn from its own switch's or button's signal: the old rows go later.
    for (QWidget *cell : std::as_const(mCells)) {
        // Hidden at once because deleteLater keeps the cell alive until control is back in the
        // event loop, and it would otherwise show beside its replacement.
        cell->hide();
        cell->deleteLater();
    }
    mCells.clear();
    for (int row = 0; row < mSetArr_.count(); ++row) {
        const QVariantMap alarm = mSetArr_.alarm(row);
        auto *cell = new QZ_AlarmTableViewCell(mAlarmTableView);
        cell->setTimes(alarm.value(QStringLiteral("time")).toString());
        cell->mEnableSwitch()->setChecked(alarm.value(QStringLiteral("enabled")).toBool());
        // Tags and the captured row are positions in the list. They hold only until the list
        // changes its order or length, so such a change must be followed by reloadRows.
        cell->mEnableSwitch()->setProperty("tag", row);
        cell->mAlarmTimeBtn()->setProperty("tag", kTimeTagBase + row);
        cell->mRepeatTimeBtn()->setProperty("tag", kAlarmRepeatTagBase + row);
        cell->setRepeatText(QZ_CommonMethod::repeatTimeToRepeatTextFromDay(alarm.value(QStringLiteral("week")).toString(), 1));
        connect(cell->mAlarmTimeBtn(), &QPushButton::clicked, this, [this, row] { setNewAlarmAction(kTimeTagBase + row); });
        connect(cell->mRepeatTimeBtn(), &QPushButton::clicked, this, [this, row] { selectRepeatTimeAction(kAlarmRepeatTagBase + row); });
        // The clicked signal comes from the user's tap and not from setChecked, so filling a row
        // from the list does not write back to it.
        connect(cell->mEnableSwitch(), &QAbstractButton::clicked, this, [this, row](bool on) { modifySwithAction(row, on); });
        mRowsLayout->addWidget(cell);
        mCells << cell;
    }
    // The table is exactly as high as its rows: three alarms give 3 * 80 = 240 pixels. The add
    // button shows only while the list is empty.
    mAlarmTableView->setFixedHeight(mSetArr_.count() * kRowHeight);
    mAddBtn_->setVisible(mSetArr_.count() == 0);
}

void QZ_AlarmViewController::addAlarmAction()
{
    mSetArr_.addDefault();
    reloadRows();
}

void QZ_AlarmViewController::modifySwithAction(int row, bool on)
{
    // No redraw is needed: the tapped switch already shows its new state.
    mSetArr_.setEnabled(row, on);
}

// ---- time and days -------------------------------------------------------------------------------

void QZ_AlarmViewController::setNewAlarmAction(int tag)
{
    // The picker's callback carries no row, so it finds the alarm through this tag: 102 means row
    // 2. A tag below 100 falls back to row 0.
    mSelectTimeTag = tag;
    // The picker starts at the alarm's own time: the tap alone leaves the alarm as it was.
    const int row = tag < kTimeTagBase ? 0 : tag - kTimeTagBase;
    const QTime edited = QZ_ClockText::timeFromWire(mSetArr_.alarm(row).value(QStringLiteral("time")).toString());
    // An open panel is moved to the newly tapped alarm's time instead of opening a second one.
    if (isTimePanelOpen()) {
        timePanel()->setTime(edited);
        return;
    }
    QZ_PickerPanel *panel = openTimePanel(edited, [this] { datePickerValueChanged(); });
    connect(panel, &QZ_PickerPanel::slideUpFinished, this, &QZ_AlarmViewController::datePickerValueChanged);
}

void QZ_AlarmViewController::datePickerValueChanged()
{
    if (!timePanel())
        return;
    const int row = mSelectTimeTag < kTimeTagBase ? 0 : mSelectTimeTag - kTimeTagBase;
    // The list keeps times in wire form, so the picked time is converted before it is stored, and
    // the rows are then redrawn from the list.
    mSetArr_.setTime(row, QZ_ClockText::wireOf(timePanel()->time()));
    reloadRows();
}

void QZ_AlarmViewController::closeDatePickerAction()
{
    closeTimePanel();
}

void QZ_AlarmViewController::mouseReleaseEvent(QMouseEvent *event)
{
    QZ_SettingEditorScreen::mouseReleaseEvent(event);
    // The table's geometry and the event position are both in this screen's coordinates. A release
    // over the rows leaves the picker open, one elsewhere closes it.
    if (!mAlarmTableView->geometry().contains(event->position().toPoint()))
        closeTimePanel();
}

void QZ_AlarmViewController::selectRepeatTimeAction(int tag)
{
    mSelectTimeTag = tag;
    // The sheet starts with the alarm's present days. Tag 201 gives row 1, and the chosen mask is
    // written to that row.
    const QString week = mSetArr_.alarm(tag - kAlarmRepeatTagBase).value(QStringLiteral("week")).toString();
    showWeekdaySheet(week, [this](const QString &mask) {
        mSetArr_.setWeek(mSelectTimeTag - kAlarmRepeatTagBase, mask);
        reloadRows();
    });
}

// ---- requests and replies ------------------------------------------------------------------------

void QZ_AlarmViewController::setAlarmAction()
{
    hideWeekdaySheet();
    closeTimePanel();
    // This method is public and can be called without the button, so the answer is checked here
    // too. An empty list is not sent.
    if (mSetArr_.count() > 0 && mWatchAnswered)
        socketCall_saveWatchAlarm();
}

void QZ_AlarmViewController::socketCall_getWatchAlarm()
{
    const QString imei = selectedImei();
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(false))
        return;
    // The pending mark is set only when the request was taken, so a refused one leaves no reply to
    // wait for and no progress display.
    if (QZ_SocketSilentTime::packageQueryWatchAlarm(imei)) {
        mQueryPending = true;
        showNetHud();
    }
}

void QZ_AlarmViewController::socketCall_saveWatchAlarm()
{
    const QString imei = selectedImei();
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(false))
        return;
    // The whole list goes out, not only the changed alarm. The stored imei marks the save as
    // pending until its reply or a disconnect.
    if (QZ_SocketSilentTime::packageSetWatchAlarmWithImei(mSetArr_.alarms(), imei)) {
        mPendingSaveImei = imei;
        showNetHud();
    }
}

void QZ_AlarmViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_SettingEditorScreen::handleSocketDisconnect(dropped);
    // With the link gone, a later reply must not be taken for the answer to an old query or save.
    mQueryPending = false;
    mPendingSaveImei.clear();
}

void QZ_AlarmViewController::rebuildFrom(const QVariantMap &para, bool ownQueryAnswer)
{
    const QVariant content = para.value(QZ_SocketKeys::kContent);
    // Another watch's alarms are that watch's news: they leave this watch's list and its edits
    // alone (the alarms live on the watches; the phone keeps none).
    if (!ownQueryAnswer && !QZ_AlarmList::namesWatch(content, selectedImei()))
        return;
    // Three cases: content naming this watch fills the list; an own query's answer without its
    // alarms still enables saving; other content has already returned above.
    const bool named = mSetArr_.rebuildFromContent(content, selectedImei());
    // An answer to this screen's own query speaks for the watch also when it lists none of its
    // alarms; a list of other watches only does not, and the default alarm it leaves is not saved.
    setWatchAnswered(named || ownQueryAnswer);
    reloadRows();
}

void QZ_AlarmViewController::hearWatchReplies()
{
    // Read once when the screen loads; the query and push handlers stay bound to this watch.
    const QString imei = selectedImei();
    hearReply(QZ_SocketSilentTime::kQueryAlarmWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        // The mark is copied and cleared first, so it counts for one reply only. A failed reply
        // uses it up but leaves the list and the save button as they were.
        const bool ownQueryAnswer = mQueryPending;
        mQueryPending = false;
        if (reply.succeeded())
            rebuildFrom(reply.para(), ownQueryAnswer);
    }, imei);
    hearReply(QZ_SocketSilentTime::kAlarmPushWord, [this](const QZ_ReplyEvent &reply) { rebuildFrom(reply.para(), false); }, imei);
    hearReply(QZ_SocketSilentTime::kSetAlarmWord, [this](const QZ_ReplyEvent &reply) {
        // The reply names no watch: it answers this screen's pending save, when there is one.
        if (mPendingSaveImei.isEmpty())
            return;
        // Cleared before the result is looked at, so a second reply finds nothing pending. After a
        // failure the screen keeps the edited list for another try.
        mPendingSaveImei.clear();
        hideNetHud();
        if (reply.succeeded())
            confirmSavedThenLeave({}, kBackDelayMsecs);
    });
}
