/*
 * Edits one watch's sedentary reminder and exchanges it with the watch over the socket. Each
 * appearance sends a query, whose matching answer fills the controls and enables the save button.
 * Saving turns the controls back into a record, checks the time window and sends it, and the
 * screen closes only after a successful answer for the same watch. mQueryPending and
 * mPendingSaveImei carry the state between a request and its answer.
 */
#include "QZLL_SitAlarmViewController.h"

#include "QZ_SocketKeys.h"
#include "QZLL_SitIntervalSlider.h"
#include "QZLL_SocketSetting.h"
#include "QZ_ClockText.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PickerPanel.h"
#include "QZ_RepeatRowButton.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketEngine.h"
#include "QZ_TimeButton.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

QLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    return label;
}
} // namespace

QZLL_SitAlarmViewController::QZLL_SitAlarmViewController(QWidget *parent) : QZ_SettingEditorScreen(parent) {}

int QZLL_SitAlarmViewController::mSelectUseIndex() const
{
    // The slider is created in initViewElements(), so this may be called only after viewDidLoad().
    return mSlider->selectedIndex();
}

void QZLL_SitAlarmViewController::viewDidLoad()
{
    QZ_SettingEditorScreen::viewDidLoad();
    hearWatchReplies();
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    initViewElements();
}

void QZLL_SitAlarmViewController::initViewElements()
{
    setTitle(QZ_Localizable::text("久坐提醒"));
    createSaveButton([this] { saveAction(); });
    saveButton()->setEnabled(false); // until this watch answered

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 10, 15, 10);
    layout->setSpacing(14);
    auto *switchRow = new QHBoxLayout;
    switchRow->addWidget(rowLabel(QZ_Localizable::text("久坐提醒"), this), 1);
    mSwitch_ = new QZ_SettingSwitch(this);
    mSwitch_->setCheckable(true);
    switchRow->addWidget(mSwitch_);
    layout->addLayout(switchRow);

    auto *window = new QHBoxLayout;
    window->addWidget(rowLabel(QZ_Localizable::text("提醒时段"), this), 1);
    mStartTimeBtn_ = new QZ_TimeButton(QString(), this);
    mEndTimeBtn_ = new QZ_TimeButton(QString(), this);
    window->addWidget(mStartTimeBtn_);
    auto *arrow = new QLabel(this);
    arrow->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzset_to.png")));
    window->addWidget(arrow);
    window->addWidget(mEndTimeBtn_);
    layout->addLayout(window);
    connect(mStartTimeBtn_, &QPushButton::clicked, this, [this] { showDatePickerAction(true); });
    connect(mEndTimeBtn_, &QPushButton::clicked, this, [this] { showDatePickerAction(false); });

    layout->addWidget(rowLabel(QZ_Localizable::text("提醒间隔(分钟)"), this));
    // The slider gets the same list that loading and saving index into, so a stop's index is also
    // the index of its minutes in mUseMinArray_.
    mSlider = new QZLL_SitIntervalSlider(mUseMinArray_, this);
    layout->addWidget(mSlider, 0, Qt::AlignHCenter);

    mRepeatRowBtn = new QZ_RepeatRowButton(this);
    connect(mRepeatRowBtn, &QPushButton::clicked, this, &QZLL_SitAlarmViewController::SelectRepeat);
    layout->addWidget(mRepeatRowBtn);
    layout->addStretch();
    // Shows the default mask, all seven days, until a record brings another one.
    setWeekMask(mRepeatTimeStr_);
}

void QZLL_SitAlarmViewController::setWeekMask(const QString &mask)
{
    mRepeatTimeStr_ = mask;
    mRepeatRowBtn->showMask(mask);
}

void QZLL_SitAlarmViewController::viewWillAppear()
{
    QZ_SettingEditorScreen::viewWillAppear();
    socketCall_QuerySetting();
}

// ---- query and the watch's record ----------------------------------------------------------------

void QZLL_SitAlarmViewController::socketCall_QuerySetting()
{
    const QString imei = selectedImei();
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    // The flag and the progress display are set only when the request was accepted for sending,
    // since it is the answer that clears both.
    if (QZLL_SocketSetting::packageLLSocketQuerySetting(imei)) {
        mQueryPending = true;
        showNetHud();
    }
}

// Copies the stored record into the controls. Times, weekdays and interval keep what they show
// when their field is missing or unusable, but a missing enable field reads as false and switches
// the reminder off.
void QZLL_SitAlarmViewController::refreshViewWithNetDic()
{
    if (mSavedSetDic_.isEmpty())
        return;
    mSwitch_->setChecked(mSavedSetDic_.value(QStringLiteral("sitHourEnable")).toBool());
    const QString start = mSavedSetDic_.value(QStringLiteral("sitHourStartTime")).toString();
    // Times travel as four digits without a colon, as in "0000" and "2359"; any other length is
    // passed over.
    if (start.size() == 4)
        mStartTimeBtn_->setText(QZ_ClockText::titleFromWire(start));
    const QString end = mSavedSetDic_.value(QStringLiteral("sitHourEndTime")).toString();
    if (end.size() == 4)
        mEndTimeBtn_->setText(QZ_ClockText::titleFromWire(end));
    const QString week = mSavedSetDic_.value(QStringLiteral("sitHourWeek")).toString();
    if (!week.isEmpty())
        setWeekMask(week);
    // Going through toInt() lets the interval arrive as a number or as text: 30 becomes "30",
    // which is index 2. A value that is not among the choices gives -1 and the slider stays where
    // it is.
    const qsizetype choice = mUseMinArray_.indexOf(QString::number(mSavedSetDic_.value(QStringLiteral("sitHourInterval")).toInt()));
    if (choice >= 0)
        mSlider->setSelectedIndex(int(choice));
}

// ---- window and days -----------------------------------------------------------------------------

void QZLL_SitAlarmViewController::showDatePickerAction(bool leftButton)
{
    if (isTimePanelOpen())
        return; // the panel edits the button that opened it
    // Remembered because datePickerValueChanged() gets no argument and has to know which button to
    // write to.
    isLeftTimeBtn = leftButton;
    const QPushButton *button = leftButton ? mStartTimeBtn_ : mEndTimeBtn_;
    QTime shown = QTime::fromString(button->text(), QStringLiteral("HH:mm"));
    // A button whose title is not a time, such as the empty one it starts with, opens the panel at
    // 00:00.
    openTimePanel(shown.isValid() ? shown : QTime(0, 0), [this] { datePickerValueChanged(); });
}

void QZLL_SitAlarmViewController::datePickerValueChanged()
{
    if (timePanel())
        (isLeftTimeBtn ? mStartTimeBtn_ : mEndTimeBtn_)->setText(QZ_ClockText::titleOf(timePanel()->time()));
}

void QZLL_SitAlarmViewController::closeDatePickerAction()
{
    closeTimePanel();
}

void QZLL_SitAlarmViewController::SelectRepeat()
{
    showWeekdaySheet(mRepeatTimeStr_, [this](const QString &mask) { setWeekMask(mask); });
}

// ---- saving and replies --------------------------------------------------------------------------

void QZLL_SitAlarmViewController::saveAction()
{
    // saveAction() is public, so the button's state is checked here too; otherwise a direct call
    // could save before the watch has answered.
    if (saveButton()->isEnabled())
        SocketCall_SitAlarmClicked();
}

void QZLL_SitAlarmViewController::SocketCall_SitAlarmClicked()
{
    const QString imei = selectedImei();
    if (imei.isEmpty())
        return;
    QVariantMap record{{QZ_SocketKeys::kImei, imei}, {QStringLiteral("sitHourEnable"), mSwitch_->isChecked()}};
    const QString start = QZ_ClockText::wireFromTitle(mStartTimeBtn_->text());
    const QString end = QZ_ClockText::wireFromTitle(mEndTimeBtn_->text());
    // A time that yields no wire text falls back to the edge of the day, so two unset buttons mean
    // 0000 to 2359.
    record.insert(QStringLiteral("sitHourStartTime"), start.isEmpty() ? QStringLiteral("0000") : start);
    record.insert(QStringLiteral("sitHourEndTime"), end.isEmpty() ? QStringLiteral("2359") : end);
    // The four digits compare correctly as decimal numbers: "0830" is 830 and lies before 1700.
    // The window must lie within one day, so 2200 to 0700 is refused (2200 >= 700), and so are
    // equal times.
    if (record.value(QStringLiteral("sitHourStartTime")).toString().toInt() >= record.value(QStringLiteral("sitHourEndTime")).toString().toInt()) {
        showAlert(QZ_Localizable::text("请设置有效的时间段"));
        return;
    }
    record.insert(QStringLiteral("sitHourInterval"), mUseMinArray_.at(mSlider->selectedIndex()).toInt());
    record.insert(QStringLiteral("sitHourWeek"), mRepeatTimeStr_);
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    // The watch is noted once the request was accepted for sending, and the save handler accepts
    // only an answer that names it.
    if (QZLL_SocketSetting::packageLLSocketSaveSitAlarm(record)) {
        mPendingSaveImei = imei;
        showNetHud();
    }
}

void QZLL_SitAlarmViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_SettingEditorScreen::handleSocketDisconnect(dropped);
    // The answer can no longer be expected on this link, so a later reply must not count as the
    // answer to this query.
    mQueryPending = false;
}

void QZLL_SitAlarmViewController::hearWatchReplies()
{
    // The query's answer names its watch only inside its content.
    hearReply(QZLL_SocketSetting::kQuerySettingsWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        // The flag is read and cleared before the success check, so a failed answer ends the query
        // as well.
        const bool ownQueryAnswer = mQueryPending;
        mQueryPending = false;
        const QVariantMap para = reply.para();
        if (!reply.succeeded())
            return;
        if (para.contains(QZ_SocketKeys::kContent)) {
            const QVariant content = para.value(QZ_SocketKeys::kContent);
            // The content may be a list, of which the first entry counts, or a single map. An
            // empty list gives an empty map, which then fails the watch check below.
            const QVariantMap record = content.typeId() == QMetaType::QVariantList ? content.toList().value(0).toMap() : content.toMap();
            // A record for a watch other than the selected one must not fill the controls, or its
            // settings could be saved to the wrong watch.
            if (selectedImei().isEmpty() || record.value(QZ_SocketKeys::kImei).toString() != selectedImei())
                return;
            // Stored first, because refreshViewWithNetDic() reads the record from this member.
            mSavedSetDic_ = record;
            refreshViewWithNetDic();
            saveButton()->setEnabled(true);
            return;
        }
        const QString message = para.value(QZ_SocketKeys::kMsg).toString();
        if (!message.isEmpty())
            QZ_Notifier::instance().showToast(message);
        // The watch's answer without a record: its defaults may be saved.
        if (ownQueryAnswer)
            saveButton()->setEnabled(true);
    });
    hearReply(QZLL_SocketSetting::kSaveSitAlarmWord, [this](const QZ_ReplyEvent &reply) {
        // Only the answer that names the watch of the pending save.
        const QVariantMap para = reply.para();
        if (mPendingSaveImei.isEmpty() || para.value(QZ_SocketKeys::kImei).toString() != mPendingSaveImei)
            return;
        // Cleared at the first match, so a repeated answer is ignored and cannot schedule a second
        // step back.
        mPendingSaveImei.clear();
        hideNetHud();
        // After a failed save the screen stays open with its values, and the save button is left
        // enabled for another try.
        if (reply.succeeded())
            QZ_Timing::singleShot(kBackDelayMsecs, this, [this] { naviBackBtnAction(); });
    }, selectedImei());
}
