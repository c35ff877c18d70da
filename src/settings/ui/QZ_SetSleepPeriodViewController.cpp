#include "QZ_SetSleepPeriodViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_ClockText.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_PickerPanel.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketWatchTC.h"
#include "QZ_SystemConfig.h"
#include "QZ_TimeButton.h"
#include "QZ_ViewStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
const QString kSleepEnabled = QStringLiteral("sleepEnabled");
const QString kSleepStart = QStringLiteral("sleepStartTime");
const QString kSleepEnd = QStringLiteral("sleepEndTime");

// The minute of the day a title names, midnight counting as 24:00.
int minuteOfTitle(const QString &title)
{
    const int hour = title.left(2).toInt();
    return (hour == 0 ? 24 : hour) * 60 + title.mid(3, 2).toInt();
}

QVariant imeiOfEcho(const QVariant &set)
{
    const QVariantMap record = set.typeId() == QMetaType::QVariantList ? set.toList().value(0).toMap() : set.toMap();
    return record.value(QZ_SocketKeys::kImei);
}
} // namespace

QZ_SetSleepPeriodViewController::QZ_SetSleepPeriodViewController(QWidget *parent) : QZ_SettingEditorScreen(parent) {}

bool QZ_SetSleepPeriodViewController::isWeekly() const
{
    return QZ_SystemConfig::shareSystemConfig()->watchHasForbidRangeWeeklyFunction(selectedDevice());
}

bool QZ_SetSleepPeriodViewController::hasWatchRecord() const
{
    return !mWorkmodeDic_.isEmpty() && mWorkmodeDic_.value(QZ_SocketKeys::kImei).toString() == selectedImei();
}

void QZ_SetSleepPeriodViewController::viewDidLoad()
{
    QZ_SettingEditorScreen::viewDidLoad();
    hearWatchReplies();
    initViewElement();
    if (!hasWatchRecord())
        socketCall_queryWorkMode();
}

void QZ_SetSleepPeriodViewController::initViewElement()
{
    setTitle(QZ_Localizable::text("睡眠时段"));
    createSaveButton([this] { saveAction(); });
    saveButton()->setEnabled(hasWatchRecord());
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 10, 15, 10);
    auto *switchRow = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzset_icon_sleep.png")));
    switchRow->addWidget(icon);
    auto *label = new QLabel(QZ_Localizable::text("睡眠时段设定"), this);
    label->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    switchRow->addWidget(label, 1);
    mSleepPeriodSwitch_ = new QZ_SettingSwitch(this);
    mSleepPeriodSwitch_->setCheckable(true);
    switchRow->addWidget(mSleepPeriodSwitch_);
    layout->addLayout(switchRow);

    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kLightLine.name()));
    layout->addWidget(separator);
    auto *hint = new QLabel(QZ_Localizable::text("开启后手表会在此时段内休眠"), this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #a0a0a0; font-size: 14pt;"));
    layout->addWidget(hint);

    auto *times = new QHBoxLayout;
    mStartTimeBtn_ = new QZ_TimeButton(QStringLiteral("00:00"), this);
    mEndTimeBtn_ = new QZ_TimeButton(QStringLiteral("00:00"), this);
    auto *arrow = new QLabel(this);
    arrow->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzset_to.png")));
    times->addStretch();
    times->addWidget(mStartTimeBtn_);
    times->addWidget(arrow);
    times->addWidget(mEndTimeBtn_);
    times->addStretch();
    layout->addLayout(times);
    layout->addStretch();
    connect(mStartTimeBtn_, &QPushButton::clicked, this, [this] { openDateAction(true); });
    connect(mEndTimeBtn_, &QPushButton::clicked, this, [this] { openDateAction(false); });
    showRecord();
}

void QZ_SetSleepPeriodViewController::showRecord()
{
    mSleepPeriodSwitch_->setChecked(!selectedImei().isEmpty() && mWorkmodeDic_.value(kSleepEnabled).toBool());
    const QString start = mWorkmodeDic_.value(kSleepStart).toString();
    const QString end = mWorkmodeDic_.value(kSleepEnd).toString();
    if (start.size() >= 4 && end.size() >= 4) {
        mStartTimeBtn_->setText(QZ_ClockText::titleFromWire(start));
        mEndTimeBtn_->setText(QZ_ClockText::titleFromWire(end));
    }
}

void QZ_SetSleepPeriodViewController::viewWillAppear()
{
    QZ_SettingEditorScreen::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("ST"));
}

void QZ_SetSleepPeriodViewController::viewWillDisappear()
{
    QZ_SettingEditorScreen::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("ST"));
}

// ---- picking -------------------------------------------------------------------------------------

void QZ_SetSleepPeriodViewController::openDateAction(bool startButton)
{
    mStartFlag = startButton;
    // The picker starts at the button's own time: the tap alone leaves the period as it was.
    const QTime edited = QTime::fromString((startButton ? mStartTimeBtn_ : mEndTimeBtn_)->text(), QStringLiteral("HH:mm"));
    if (isTimePanelOpen()) {
        timePanel()->setTime(edited);
        return;
    }
    QZ_PickerPanel *panel = openTimePanel(edited, [this] { datePickerValueChanged(); });
    connect(panel, &QZ_PickerPanel::slideUpFinished, this, &QZ_SetSleepPeriodViewController::datePickerValueChanged);
}

void QZ_SetSleepPeriodViewController::datePickerValueChanged()
{
    if (timePanel())
        (mStartFlag ? mStartTimeBtn_ : mEndTimeBtn_)->setText(QZ_ClockText::titleOf(timePanel()->time()));
}

void QZ_SetSleepPeriodViewController::mouseReleaseEvent(QMouseEvent *event)
{
    QZ_SettingEditorScreen::mouseReleaseEvent(event);
    if (event->position().x() > 0 && event->position().y() > 0)
        closeTimePanel();
}

// ---- saving --------------------------------------------------------------------------------------

void QZ_SetSleepPeriodViewController::saveAction()
{
    if (!hasWatchRecord())
        return; // the work-mode record is still being asked for
    const QString start = mStartTimeBtn_->text();
    const QString end = mEndTimeBtn_->text();
    if (start.size() < 5 || end.size() < 5) {
        showAlert(QZ_Localizable::text("时间无效,请重新设置"));
        return;
    }
    if (start == end || minuteOfTitle(start) == minuteOfTitle(end)) {
        showAlert(QZ_Localizable::text("起始结束时间不能相同"));
        return;
    }
    if (isWeekly())
        socketCall_NewSetWorkMode();
    else
        socketCall_setWatchParam();
}

QVariantMap QZ_SetSleepPeriodViewController::recordToSend() const
{
    QVariantMap record = mWorkmodeDic_;
    record.insert(kSleepEnabled, mSleepPeriodSwitch_->isChecked());
    if (mStartTimeBtn_->text().size() >= 5)
        record.insert(kSleepStart, QString(mStartTimeBtn_->text()).remove(2, 1));
    if (mEndTimeBtn_->text().size() >= 5)
        record.insert(kSleepEnd, QString(mEndTimeBtn_->text()).remove(2, 1));
    return record;
}

void QZ_SetSleepPeriodViewController::socketCall_setWatchParam()
{
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    if (QZ_SocketWatchTC::packageSetWorkmodeData(recordToSend())) {
        mPendingSaveImei = selectedImei();
        showNetHud();
    }
}

void QZ_SetSleepPeriodViewController::socketCall_NewSetWorkMode()
{
    QVariantMap record = recordToSend();
    for (const char *key : {"id", "lastUpdatedBy", "lut"})
        record.remove(QString::fromLatin1(key));
    if (QZ_SocketWatchTC::packageNewSetQueryWorkMode(record)) {
        mPendingSaveImei = selectedImei();
        showNetHud();
    }
}

void QZ_SetSleepPeriodViewController::socketCall_queryWorkMode()
{
    const QString imei = selectedImei();
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(false))
        return;
    const bool sent = isWeekly() ? QZ_SocketWatchTC::packageNewQueryWorkMode(imei) : QZ_SocketWatchTC::packageQueryWorkmodeData(imei);
    if (sent)
        showNetHud();
}

// ---- replies -------------------------------------------------------------------------------------

void QZ_SetSleepPeriodViewController::hearWatchReplies()
{
    // The work-mode records name their watches inside para's lists, not in para itself.
    const auto queryAnswer = [this](const QZ_ReplyEvent &reply) {
        if (hasWatchRecord())
            return; // the record handed over stays as it is
        hideNetHud();
        const QVariantMap para = reply.para();
        for (const QVariant &element : para.value(QStringLiteral("sets")).toList()) {
            const QVariantMap record = element.toMap();
            if (reply.succeeded() && !selectedImei().isEmpty() && record.value(QZ_SocketKeys::kImei).toString() == selectedImei()) {
                mWorkmodeDic_ = record;
                showRecord();
                saveButton()->setEnabled(true);
                break;
            }
        }
    };
    const auto saveAnswer = [this](const QZ_ReplyEvent &reply) {
        // Matched to the watch the save was sent for: by the echoed record's imei when it has one.
        if (mPendingSaveImei.isEmpty())
            return;
        const QVariantMap para = reply.para();
        const QVariant echoed = imeiOfEcho(para.value(QStringLiteral("set")));
        if (echoed.isValid() && echoed.toString() != mPendingSaveImei)
            return;
        const QString imei = mPendingSaveImei;
        mPendingSaveImei.clear();
        hideNetHud();
        if (!reply.succeeded())
            return;
        const QString value = QString(mStartTimeBtn_->text()).remove(QLatin1Char(':')) + QString(mEndTimeBtn_->text()).remove(QLatin1Char(':'));
        if (!imei.isEmpty())
            QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(
                imei, {QVariantMap{{QStringLiteral("key"), QStringLiteral("sleepPeriod")},
                                   {QStringLiteral("value"), value},
                                   {QStringLiteral("enabled"), mSleepPeriodSwitch_->isChecked() ? 1 : 0}}});
        confirmSavedThenLeave(para, kBackDelayMsecs);
    };
    hearReply(QZ_SocketWatchTC::kQueryWorkModeWord, queryAnswer);
    hearReply(QZ_SocketWatchTC::kQueryWeeklyWord, queryAnswer);
    hearReply(QZ_SocketWatchTC::kSetWorkModeWord, saveAnswer);
    hearReply(QZ_SocketWatchTC::kSetWeeklyWord, saveAnswer);
}
