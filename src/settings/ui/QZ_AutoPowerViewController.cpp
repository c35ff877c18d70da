/*
 * Edits one watch's automatic power-on and power-off times, weekdays and switch. The values come
 * from a record handed over before loading, or from a query sent when that record is not this
 * watch's. While editing, the widgets and the weekday mask hold the state; the stored record is
 * only read to fill them, and a save builds a new record from them. Replies and pushes pass
 * through one method that picks this watch's record, refills the widgets and enables saving.
 */
#include "QZ_AutoPowerViewController.h"

#include "QZ_ClockText.h"
#include "QZ_Localizable.h"
#include "QZ_PickerPanel.h"
#include "QZ_RepeatRowButton.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketSetTracker.h"
#include "QZ_TimeButton.h"
#include "QZ_ViewStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The label takes all spare width, which pushes the trailing widget to the right edge. The
// returned layout has no parent, so the caller must add it to another layout.
QHBoxLayout *labelledRow(QWidget *owner, const QString &text, QWidget *trailing)
{
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(text, owner);
    label->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    row->addWidget(label, 1);
    row->addWidget(trailing);
    return row;
}
} // namespace

QZ_AutoPowerViewController::QZ_AutoPowerViewController(QWidget *parent) : QZ_SettingEditorScreen(parent) {}

QLabel *QZ_AutoPowerViewController::mRepeatTimeLabel() const
{
    // Valid only after viewDidLoad, which creates the row button.
    return mRepeatRowBtn->repeatLabel();
}

bool QZ_AutoPowerViewController::hasWatchRecord() const
{
    // The empty check matters: with no watch selected and no record, both sides would be empty
    // strings and compare as equal.
    return !selectedImei().isEmpty() && mSettingInfo_.value(QZ_SocketKeys::kImei).toString() == selectedImei();
}

void QZ_AutoPowerViewController::viewDidLoad()
{
    QZ_SettingEditorScreen::viewDidLoad();
    hearWatchReplies();
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    // The order is fixed: initViewData writes into the widgets made here, and setWatchAnswered
    // uses the save button made here without a null check.
    initViewElements();
    initViewData();
    setWatchAnswered(hasWatchRecord());
    // A record of another watch counts as none, so this watch is asked for its own.
    if (!hasWatchRecord())
        socketCall_queryAutoPower();
}

void QZ_AutoPowerViewController::initViewElements()
{
    setTitle(QZ_Localizable::text("自动开关机"));
    createSaveButton([this] { saveAction(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 10, 15, 10);
    layout->setSpacing(12);
    auto *switchRow = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzset_icon_cont.png")));
    switchRow->addWidget(icon);
    mAutoSwitch_ = new QZ_SettingSwitch(this);
    mAutoSwitch_->setCheckable(true);
    switchRow->addLayout(labelledRow(this, QZ_Localizable::text("自动开关机"), mAutoSwitch_), 1);
    layout->addLayout(switchRow);

    // Both times start at 00:00 and stay there until a record or the picker changes them.
    mPowerTimeBtn_ = new QZ_TimeButton(QStringLiteral("00:00"), this);
    mShutdownTimeBtn_ = new QZ_TimeButton(QStringLiteral("00:00"), this);
    layout->addLayout(labelledRow(this, QZ_Localizable::text("自动开机时间"), mPowerTimeBtn_));
    layout->addLayout(labelledRow(this, QZ_Localizable::text("自动关机时间"), mShutdownTimeBtn_));
    connect(mPowerTimeBtn_, &QPushButton::clicked, this, &QZ_AutoPowerViewController::powerTimeAction);
    connect(mShutdownTimeBtn_, &QPushButton::clicked, this, &QZ_AutoPowerViewController::shutdownTimeAction);

    mRepeatRowBtn = new QZ_RepeatRowButton(this);
    connect(mRepeatRowBtn, &QPushButton::clicked, this, &QZ_AutoPowerViewController::selectRepeatWeek);
    layout->addWidget(mRepeatRowBtn);
    layout->addStretch();
}

void QZ_AutoPowerViewController::initViewData()
{
    const QString boot = mSettingInfo_.value(QStringLiteral("bootTime")).toString();
    // Wire times have four characters. A missing time or one of another length leaves the button's
    // text as it was.
    if (boot.size() == 4)
        mPowerTimeBtn_->setText(QZ_ClockText::titleFromWire(boot));
    const QString shutdown = mSettingInfo_.value(QStringLiteral("shutdownTime")).toString();
    if (shutdown.size() == 4)
        mShutdownTimeBtn_->setText(QZ_ClockText::titleFromWire(shutdown));
    const QString week = mSettingInfo_.value(QStringLiteral("week")).toString();
    // A record without days means every day. The mask is kept as text because leading zeros count:
    // "0000011" as a number would lose five days.
    mRepeatWeekStr_ = week.isEmpty() ? QStringLiteral("1111111") : week;
    mRepeatRowBtn->showMask(mRepeatWeekStr_);
    // A missing enable value reads as 0, so the switch is off.
    mAutoSwitch_->setChecked(mSettingInfo_.value(QStringLiteral("enable")).toInt() != 0);
}

void QZ_AutoPowerViewController::setWatchAnswered(bool answered)
{
    saveButton()->setEnabled(answered);
}

// ---- times and days ------------------------------------------------------------------------------

void QZ_AutoPowerViewController::powerTimeAction()
{
    // The flag picks the button twice: for the time the picker starts at, and for where the picked
    // time is written.
    mIsEndTime = false;
    showTimeSelect();
}

void QZ_AutoPowerViewController::shutdownTimeAction()
{
    mIsEndTime = true;
    showTimeSelect();
}

void QZ_AutoPowerViewController::showTimeSelect()
{
    const QPushButton *button = mIsEndTime ? mShutdownTimeBtn_ : mPowerTimeBtn_;
    // The button's text is the only store of the edited time, so its format must stay HH:mm for
    // this parse to work: "07:30" gives half past seven.
    const QTime shown = QTime::fromString(button->text(), QStringLiteral("HH:mm"));
    // One panel serves both times. If it is already open, it only moves to the time of the button
    // just tapped.
    if (isTimePanelOpen()) {
        timePanel()->setTime(shown);
        return;
    }
    openTimePanel(shown, [this] { datePickerValueChanged(); }, true);
}

void QZ_AutoPowerViewController::hideTimeSelect()
{
    closeTimePanel();
}

void QZ_AutoPowerViewController::datePickerValueChanged()
{
    // Only the button's text changes here; the watch learns of it when the record is saved.
    if (timePanel())
        (mIsEndTime ? mShutdownTimeBtn_ : mPowerTimeBtn_)->setText(QZ_ClockText::titleOf(timePanel()->time()));
}

void QZ_AutoPowerViewController::mouseReleaseEvent(QMouseEvent *event)
{
    QZ_SettingEditorScreen::mouseReleaseEvent(event);
    hideTimeSelect(); // a touch never sends anything
}

void QZ_AutoPowerViewController::selectRepeatWeek()
{
    showWeekdaySheet(mRepeatWeekStr_, [this](const QString &mask) {
        // The mask is stored for the save and for the next opening of the sheet, and shown in the
        // row at once.
        mRepeatWeekStr_ = mask;
        mRepeatRowBtn->showMask(mask);
    });
}

// ---- saving and replies --------------------------------------------------------------------------

void QZ_AutoPowerViewController::saveAction()
{
    hideWeekdaySheet();
    if (!saveButton()->isEnabled())
        return; // this watch's record is not in yet
    // Days and times are checked only when the switch is on, so turning the function off can be
    // saved with no days or equal times.
    if (mAutoSwitch_->isChecked()) {
        // Read as a number, a mask without days is 0: "0000000" is refused, while "0000001" gives
        // 1 and passes.
        if (mRepeatWeekStr_.toInt() <= 0) {
            showAlert(QZ_Localizable::text("请选择重复周期"));
            return;
        }
        // Both texts have the same format, so comparing them compares the times. The untouched
        // 00:00 pair is refused here as well.
        if (mPowerTimeBtn_->text() == mShutdownTimeBtn_->text()) {
            showAlert(QZ_Localizable::text("时间无效,请重新设置"));
            return;
        }
    }
    socketCall_saveAutoPower();
}

void QZ_AutoPowerViewController::socketCall_queryAutoPower()
{
    const QString imei = selectedImei();
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(false))
        return;
    // Marked as pending only if the request was taken; the mark later tells this screen's answer
    // from other query replies.
    if (QZ_SocketSetTracker::queryAutoPowerSetting(imei)) {
        mQueryPending = true;
        showNetHud();
    }
}

void QZ_AutoPowerViewController::socketCall_saveAutoPower()
{
    const QString imei = selectedImei();
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    // Built afresh from the widgets, so fields of the received record that this screen does not
    // edit are not sent along.
    QVariantMap record{{QZ_SocketKeys::kImei, imei}, {QStringLiteral("enable"), mAutoSwitch_->isChecked() ? 1 : 0}};
    const QString boot = QZ_ClockText::wireFromTitle(mPowerTimeBtn_->text());
    // A title that gives no wire time leaves its key out rather than sending an empty value.
    if (!boot.isEmpty())
        record.insert(QStringLiteral("bootTime"), boot);
    const QString shutdown = QZ_ClockText::wireFromTitle(mShutdownTimeBtn_->text());
    if (!shutdown.isEmpty())
        record.insert(QStringLiteral("shutdownTime"), shutdown);
    record.insert(QStringLiteral("week"), mRepeatWeekStr_);
    if (QZ_SocketSetTracker::saveAutoPowerSetting(record)) {
        // Kept for the reply: the selection is not asked again when the echoed imei is compared.
        mPendingSaveImei = imei;
        showNetHud();
    }
}

QVariantMap QZ_AutoPowerViewController::firstRecordOfWatch(const QVariant &content) const
{
    // The first match wins. Content that is not a list gives an empty loop, and with no watch
    // selected nothing matches; both return an empty map, which callers read as no record.
    for (const QVariant &element : content.toList()) {
        const QVariantMap record = element.toMap();
        if (!selectedImei().isEmpty() && record.value(QZ_SocketKeys::kImei).toString() == selectedImei())
            return record;
    }
    return {};
}

void QZ_AutoPowerViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_SettingEditorScreen::handleSocketDisconnect(dropped);
    // Replies arriving after the link dropped must not count as answers to requests sent before
    // it.
    mQueryPending = false;
    mPendingSaveImei.clear();
}

void QZ_AutoPowerViewController::hearWatchReplies()
{
    // The records name their watches inside the content, not in para: the handlers pick this one's.
    hearReply(QZ_SocketSetTracker::kSaveAutoPowerWord, [this](const QZ_ReplyEvent &reply) {
        const QVariantMap para = reply.para();
        // The reply echoes the record it saved: another watch's is no answer to this screen.
        const QString echoed = para.value(QZ_SocketKeys::kContent).toMap().value(QZ_SocketKeys::kImei).toString();
        // With a save pending for watch A, an echo of A or no echo at all is taken, and an echo of
        // B is ignored, leaving the save pending. Without a pending save every reply is ignored.
        if (mPendingSaveImei.isEmpty() || (!echoed.isEmpty() && echoed != mPendingSaveImei))
            return;
        // Cleared also on failure, so the user can save again; the edited values stay on the
        // screen.
        mPendingSaveImei.clear();
        hideNetHud();
        if (reply.succeeded())
            confirmSavedThenLeave(para, kBackDelayMsecs);
    });
    hearReply(QZ_SocketSetTracker::kQueryAutoPowerWord, [this](const QZ_ReplyEvent &reply) {
        const bool ownQueryAnswer = mQueryPending;
        // The progress display is hidden only for the own query, so an answer to someone else's
        // request does not end a wait that is still going on.
        if (ownQueryAnswer) {
            mQueryPending = false;
            hideNetHud();
        }
        takeRecord(reply, ownQueryAnswer);
    });
    hearReply(QZ_SocketSetTracker::kAutoPowerPushWord, [this](const QZ_ReplyEvent &reply) { takeRecord(reply, false); });
}

void QZ_AutoPowerViewController::takeRecord(const QZ_ReplyEvent &reply, bool ownQueryAnswer)
{
    // A failed reply changes neither the shown values nor the save button.
    if (!reply.succeeded())
        return;
    const QVariantMap record = firstRecordOfWatch(reply.para().value(QZ_SocketKeys::kContent));
    if (!record.isEmpty()) {
        // Stored first because initViewData reads the stored record. The refill replaces edits
        // that were not saved yet.
        setMSettingInfo(record);
        initViewData();
    }
    // The watch's own answer counts also when it holds no record: the defaults may be saved.
    if (!record.isEmpty() || ownQueryAnswer)
        setWatchAnswered(true);
}
