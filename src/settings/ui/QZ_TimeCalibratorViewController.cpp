/*
 * Sets the watch's clock and, on watches that have the function, its 12 or 24-hour display. The
 * picker and the phone-time button both end in showChosenTime, which keeps the choice in
 * mSelectTimeStr_ until the save button sends it. The hour mode is sent as soon as its switch is
 * clicked. Both requests share one busy indicator, which their replies take down. The switch
 * returns to the cached setting when a change is not sent or fails, and follows pushes that name
 * the selected watch.
 */
#include "QZ_TimeCalibratorViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_Clock.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PickerPanel.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketSetTracker.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"
#include "QZ_WearerKey.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kButtonFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// mSelectTimeStr_ is written and parsed with this one format, so the two uses must stay alike. 5
// March 2024, 14:07:09 becomes 20240305140709.
const QString kSentFormat = QStringLiteral("yyyyMMddHHmmss");
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

QStringList twoDigits(int count)
{
    QStringList values;
    // Pads to two digits, so 7 becomes 07. Counting from 0 makes a row's index equal its hour or
    // minute, which the picker code relies on.
    for (int i = 0; i < count; ++i)
        values << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return values;
}
} // namespace

QZ_TimeCalibratorViewController::QZ_TimeCalibratorViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

QZ_TimeCalibratorViewController::~QZ_TimeCalibratorViewController()
{
    // The indicator is held by the shared notifier, not by this screen, so it has to be taken down
    // here.
    hideNetHud();
}

QZ_PickerPanel *QZ_TimeCalibratorViewController::mSelectDatePicker() const
{
    return mSelectDatePicker_;
}

QString QZ_TimeCalibratorViewController::selectedImei() const
{
    // Read anew at each call, so it follows a change of selection. With no watch selected it is
    // empty, and the senders then send nothing.
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
}

void QZ_TimeCalibratorViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    // The handlers are registered before the widgets exist, and some watches get no mode switch at
    // all, so they test mTimeModeSwitch_ before using it.
    hearWatchReplies();
    // A QWidget subclass paints a style sheet background only with this attribute. The class
    // selector below keeps the white from spreading to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_TimeCalibratorViewController { background: white; }"));
    setTitle(QZ_Localizable::text("手表时间校准"));
    createNaviBackBtn();
    createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { commitBtnAction(); });
    initViewElment();
}

void QZ_TimeCalibratorViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("WT"));
}

void QZ_TimeCalibratorViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("WT"));
}

void QZ_TimeCalibratorViewController::initViewElment()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);
    // This is only the button's text; mSelectTimeStr_ stays empty until a time is chosen.
    mSetTimeBtn_ = new QPushButton(QZ_Clock::now().toString(kButtonFormat), this);
    mSetTimeBtn_->setObjectName(QStringLiteral("setTimeButton"));
    mSetTimeBtn_->setFixedSize(200, 35);
    mSetTimeBtn_->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %2; border-radius: 4px; color: %1; font-size: 14px; background: white; }")
        .arg(QZ_AppColors::kCaptionText.name(), QZ_AppColors::kButtonBorder.name()));
    connect(mSetTimeBtn_, &QPushButton::clicked, this, &QZ_TimeCalibratorViewController::setTimeAction);
    column->addWidget(mSetTimeBtn_, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    mGetPhoneTimeBtn_ = new QPushButton(QZ_Localizable::text("获取手机系统时间"), this);
    mGetPhoneTimeBtn_->setObjectName(QStringLiteral("phoneTimeButton"));
    mGetPhoneTimeBtn_->setFixedSize(280, 35);
    mGetPhoneTimeBtn_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; font-size: 16px; }"
                                                    " QPushButton:pressed { color: #c8c8c8; }")
                                         .arg(QZ_ViewStyle::accentColor().name()));
    connect(mGetPhoneTimeBtn_, &QPushButton::clicked, this, &QZ_TimeCalibratorViewController::getPhoneTimeAction);
    column->addWidget(mGetPhoneTimeBtn_, 0, Qt::AlignHCenter);

    if (QZ_SystemConfig::shareSystemConfig()->watchHas12HourTimeFunction(QZ_GlobalData::shareQZData()->mCurDeviceInfo())) {
        column->addSpacing(20);
        auto *line = new QWidget(this);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLightLine.name()));
        column->addWidget(line);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(16, 10, 16, 10);
        auto *label = new QLabel(QZ_Localizable::text("24小时制"), this);
        label->setFont(QZ_ViewStyle::systemFont(14));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kCaptionText.name()));
        mTimeModeSwitch_ = new QZ_SettingSwitch(this);
        mTimeModeSwitch_->setChecked(cachedTwentyFourHours());
        // clicked, unlike toggled, stays silent when code calls setChecked. Putting the switch
        // back or following a push therefore sends nothing to the watch.
        connect(mTimeModeSwitch_, &QZ_SettingSwitch::clicked, this, &QZ_TimeCalibratorViewController::setTimeModeAction);
        row->addWidget(label, 1);
        row->addWidget(mTimeModeSwitch_);
        column->addLayout(row);
    }
    column->addStretch(1);
}

bool QZ_TimeCalibratorViewController::cachedTwentyFourHours() const
{
    const QString imei = selectedImei();
    const QVariant value = imei.isEmpty() ? QVariant()
                                          : QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(imei, QStringLiteral("hourTime24")).value(QStringLiteral("value"));
    // A missing value, or no selected watch, counts as the 24-hour display.
    return QZ_WearerKey::isNull(value) ? true : value.toBool();
}

void QZ_TimeCalibratorViewController::showChosenTime(const QDateTime &time)
{
    mSelectTimeStr_ = time.toString(kSentFormat);
    mSetTimeBtn_->setText(time.toString(kButtonFormat));
}

// ---- the picker ------------------------------------------------------------------------------

void QZ_TimeCalibratorViewController::setTimeAction()
{
    if (!mSelectDatePicker_) {
        // Days a year either way, hours and minutes: the kit's list form as a date-and-time picker.
        mSelectDatePicker_ = new QZ_PickerPanel(QZ_PickerPanel::Form::List, kPickerHeight, height(), this);
        // The panel is built once and reused, and its day rows count from this date. Taking a new
        // date at a later opening would shift the rows against the days listed, for instance after
        // midnight.
        mPickerBaseDay = QZ_Clock::now().date();
        QStringList days;
        // Lists 2 * kPickerDaysEachWay + 1 days, with the base day at row kPickerDaysEachWay.
        for (int i = -kPickerDaysEachWay; i <= kPickerDaysEachWay; ++i)
            days << mPickerBaseDay.addDays(i).toString(kDayFormat);
        mSelectDatePicker_->setColumns({days, twoDigits(24), twoDigits(60)});
        mSelectDatePicker_->setBackdropColor(QZ_AppColors::kPickerShade);
        mSelectDatePicker_->setClosesOnBackdropTap(true);
        connect(mSelectDatePicker_, &QZ_PickerPanel::valueChanged, this, &QZ_TimeCalibratorViewController::datePickerValueChanged);
        connect(mSelectDatePicker_, &QZ_PickerPanel::closeRequested, this, &QZ_TimeCalibratorViewController::hideDatePicker);
    }
    // Opens at the time chosen before, if there is one, otherwise at the present.
    const QDateTime shown = mSelectTimeStr_.isEmpty() ? QZ_Clock::now() : QDateTime::fromString(mSelectTimeStr_, kSentFormat);
    // With a base day of 10 May, 12 May is two rows below the middle: 2 + kPickerDaysEachWay. A
    // date outside the list is held to its first or last row by the clamp.
    const qint64 dayRow = mPickerBaseDay.daysTo(shown.date()) + kPickerDaysEachWay;
    mSelectDatePicker_->selectRow(0, int(std::clamp<qint64>(dayRow, 0, 2 * kPickerDaysEachWay)));
    mSelectDatePicker_->selectRow(1, shown.time().hour());
    mSelectDatePicker_->selectRow(2, shown.time().minute());
    mSelectDatePicker_->show();
    mSelectDatePicker_->raise();
    mSelectDatePicker_->slideUp();
}

QDateTime QZ_TimeCalibratorViewController::pickedDateTime() const
{
    // Reverses the row sum in setTimeAction: row kPickerDaysEachWay + 2 is the base day plus two.
    const QDate day = mPickerBaseDay.addDays(mSelectDatePicker_->selectedRow(0) - kPickerDaysEachWay);
    // The picker has no seconds, so rows 14 and 7 give 14:07:00.
    return QDateTime(day, QTime(mSelectDatePicker_->selectedRow(1), mSelectDatePicker_->selectedRow(2)));
}

void QZ_TimeCalibratorViewController::datePickerValueChanged()
{
    // Every change in the picker is stored at once; closing the panel neither confirms nor undoes
    // it.
    showChosenTime(pickedDateTime());
}

void QZ_TimeCalibratorViewController::hideDatePicker()
{
    // The panel does not exist until the first opening, and saving calls this either way.
    if (mSelectDatePicker_ && mSelectDatePicker_->isUp())
        mSelectDatePicker_->slideDown();
}

void QZ_TimeCalibratorViewController::getPhoneTimeAction()
{
    showChosenTime(QZ_Clock::now());
}

// ---- requests and replies --------------------------------------------------------------------

void QZ_TimeCalibratorViewController::showNetHud()
{
    // A handle of 0 means no indicator is up. A second call keeps the one shown, since overwriting
    // its handle would leave nothing to take it down with.
    if (mNetHud == 0)
        mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
}

void QZ_TimeCalibratorViewController::hideNetHud()
{
    if (mNetHud != 0)
        QZ_Notifier::instance().hideBusy(mNetHud);
    // Clearing the handle lets the next showNetHud raise an indicator again, and makes a repeated
    // hide do nothing.
    mNetHud = 0;
}

void QZ_TimeCalibratorViewController::commitBtnAction()
{
    // The picked time is already in mSelectTimeStr_, so closing the panel first loses nothing.
    hideDatePicker();
    socket_SetWatchWithDateTime();
}

void QZ_TimeCalibratorViewController::socket_SetWatchWithDateTime()
{
    // Clears the indicator of an earlier request; with its handle still held, showNetHud below
    // would not raise a new one.
    hideNetHud();
    const QString imei = selectedImei();
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    // Without a picked time the watch gets the time of the save, not the time the screen was built.
    const QString time = mSelectTimeStr_.isEmpty() ? QZ_Clock::now().toString(kSentFormat) : mSelectTimeStr_;
    const QVariantMap para{{QZ_SocketKeys::kImei, imei}, {QStringLiteral("time"), time}};
    QZ_SocketPackageSender::sendRecord(
        {{QZ_SocketKeys::kId, QZ_SocketSetTracker::kSetDateTimeId}, {QZ_SocketKeys::kCmd, QStringLiteral("S_DATETIME")}, {QZ_SocketKeys::kPara, para}});
    showNetHud();
}

void QZ_TimeCalibratorViewController::setTimeModeAction()
{
    const QString imei = selectedImei();
    // The order matters: the last call is the one that sends, and it is reached only with a watch
    // selected and the connection available.
    if (imei.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true)
        || !QZ_SocketSetTracker::packageSetDateTimeModeWith24TimeMode(imei, mTimeModeSwitch_->isChecked())) {
        // Nothing was sent: the switch shows what the watch holds.
        mTimeModeSwitch_->setChecked(cachedTwentyFourHours());
        return;
    }
    showNetHud();
}

void QZ_TimeCalibratorViewController::hearWatchReplies()
{
    // None of these replies names a watch in its para.
    hearReply(QZ_SocketSetTracker::kSetDateTimeWord, [this](const QZ_ReplyEvent &reply) {
        // Comes before the result is looked at, so a failed reply takes the indicator down too.
        // After a failure the screen stays open and the chosen time is kept for another save.
        hideNetHud();
        if (reply.succeeded()) {
            QZ_Notifier::instance().showToast(QZ_Localizable::text("设置成功"));
            // The wait leaves the toast on screen for a moment before the screen closes.
            QZ_Timing::singleShot(kLeaveDelayMsecs, this, [this] { naviBackBtnAction(); });
        }
    });
    hearReply(QZ_SocketSetTracker::kTimeModeWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        // The click had already moved the switch, so success needs no change to it, while failure
        // puts it back.
        if (reply.succeeded())
            QZ_Notifier::instance().showToast(QZ_Localizable::text("设置成功"));
        else if (mTimeModeSwitch_)
            mTimeModeSwitch_->setChecked(cachedTwentyFourHours());
    });
    hearReply(QZ_SocketSetTracker::kTimeModePushWord, [this](const QZ_ReplyEvent &reply) {
        if (!mTimeModeSwitch_)
            return;
        const QString imei = selectedImei();
        // One push can list several watches; only entries for the selected one move the switch.
        for (const QVariant &element : reply.para().value(QZ_SocketKeys::kContent).toList()) {
            const QVariantMap watch = element.toMap();
            const QVariant mode = watch.value(QStringLiteral("hourTime24"));
            // The type test matters when no watch is selected: an entry without the key also reads
            // as an empty string and would match the empty imei. An entry with no mode is passed
            // over rather than read as 12-hour.
            if (watch.value(QZ_SocketKeys::kImei).typeId() == QMetaType::QString && watch.value(QZ_SocketKeys::kImei).toString() == imei
                && !QZ_WearerKey::isNull(mode))
                mTimeModeSwitch_->setChecked(mode.toBool());
        }
    });
}
