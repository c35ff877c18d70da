/*
 * Shows and saves the continuous-location settings of the selected watch. The controls are filled
 * from the work-mode record, which the opener hands over or, on a weekly watch without a range, a
 * query brings. Saving is a chain: the switch command goes out first, its reply starts the
 * work-mode request, and that reply confirms the save. mWaiting names the reply the chain expects,
 * so each step sets it on sending and the reply handler clears it before going on. A failed reply
 * or a dropped connection ends the chain without a confirmation.
 */
#include "QZ_ContLocViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_CommonMethod.h"
#include "QZ_ContLocInterval.h"
#include "QZ_ContLocIntervalSlider.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_LocalizedForms.h"
#include "QZ_Notifier.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketCommandSupport.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SocketWatchTC.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"
#include "QZ_WatchCapabilities.h"
#include "QZ_WearerKey.h"
#include "QZ_WorkModeRecord.h"

#include <QLabel>
#include <QPushButton>
#include <QTime>

namespace {
const QString kInterval = QStringLiteral("interval");
const QString kIntervalRange = QStringLiteral("intervalRange");
constexpr int kSide = 15;
constexpr int kPickerHeight = 216;
constexpr int kWeekSheetHeight = 344;
// Passed to every conversion between the week string, its text and the sheet's days. All of them
// need the same value, or the label and the saved string would name different days.
constexpr int kWeekdayOffset = 1;
const QString kDefaultBegin = QStringLiteral("07:00");
const QString kDefaultEnd = QStringLiteral("19:00");

void greyLine(QWidget *parent, int y, int width)
{
    QZ_CommonViewMethod::drawHorizontalSepLineInBackViewWithLineColor(QRectF(0, y, width, 1), parent, QZ_AppColors::kLine);
}

QLabel *textLabel(const QString &text, qreal points, const QString &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(QZ_ViewStyle::systemFont(points));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    return label;
}

QVariantMap firstRange(const QVariantMap &record)
{
    // value(0) of an empty list is an invalid variant, so a missing key, an empty list and an
    // empty record all give an empty map.
    return record.value(kIntervalRange).toList().value(0).toMap();
}

// "HHmm" of an "HH:mm" button title.
QString digitsOf(const QString &title)
{
    return QString(title).remove(QLatin1Char(':'));
}
} // namespace

QZ_ContLocViewController::QZ_ContLocViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

QVariantMap QZ_ContLocViewController::device() const
{
    // Read anew on each call, so the result follows the selected watch and is not fixed when the
    // screen opens.
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo();
}

QString QZ_ContLocViewController::imei() const
{
    return QZ_WearerKey::keyOf(device().value(QZ_SocketKeys::kImei));
}

bool QZ_ContLocViewController::isWeekly() const
{
    return QZ_SystemConfig::shareSystemConfig()->watchUseNewWorkModeForLocWeekly(device());
}

bool QZ_ContLocViewController::cachedSwitchOn() const
{
    // The same key that the switch reply writes once the watch has accepted a change.
    const QVariantMap cached = QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(imei(), QStringLiteral("locSwh"));
    return QZ_SocketCommandSupport::boolValue(cached.value(QStringLiteral("value")));
}

void QZ_ContLocViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    // Comes before the views are built, because initViewElements() may already send the weekly
    // query whose reply these handlers take.
    hearWatchReplies();
    setStyleSheet(QStringLiteral("QZ_ContLocViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    setTitle(QZ_Localizable::text("连续定位"));
    mSaveButton = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveAction(); });
    initViewElements();
    // Needs the button made above. On a weekly watch opened without a record it stays disabled
    // until a query reply brings one.
    updateSaveButton();
}

void QZ_ContLocViewController::viewWillAppear()
{
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("LI"));
}

void QZ_ContLocViewController::viewWillDisappear()
{
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("LI"));
    if (mWeekSheet)
        mWeekSheet->hideActionSheetView();
}

void QZ_ContLocViewController::initViewElements()
{
    const int width = QZ_KeyWindow::screenSize().width();
    auto *icon = new QLabel(this);
    icon->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzset_icon_cont.png")));
    icon->setScaledContents(true);
    icon->setGeometry(kSide, 15, 20, 20);
    textLabel(QZ_Localizable::text("连续定位"), 14, QZ_AppColors::kBodyText.name(), this)->setGeometry(kSide + 28, 10, 150, 30);
    mSwitch = new QZ_SettingSwitch(this);
    mSwitch->setObjectName(QStringLiteral("mContLocSwitch"));
    mSwitch->setOnTintColor(QZ_AppColors::kActionBlue);
    mSwitch->move(width - kSide - mSwitch->width(), 10);
    mSwitch->setChecked(cachedSwitchOn());
    greyLine(this, 50, width);

    QLabel *hint = textLabel(QZ_Localizable::text("定位时间间隔越短,电池消耗越快"), 12, QZ_AppColors::kPromptText.name(), this);
    hint->setWordWrap(true);
    // The hint wraps, so its height is measured for the width it really gets, and the slider is
    // placed below the result. The label is at least 18 high.
    const int hintHeight = int(getStringDrawHeightWithFontWithShowWidth(hint->text(), hint->font(), width - 2 * kSide)) + 4;
    hint->setGeometry(kSide, 58, width - 2 * kSide, std::max(18, hintHeight));

    mSlider = new QZ_ContLocIntervalSlider(width, this);
    mSlider->move(0, hint->geometry().bottom() + 16);
    connect(mSlider, &QZ_ContLocIntervalSlider::stopChosen, this, &QZ_ContLocViewController::chooseStop);

    mDescription = new QLabel(this);
    mDescription->setObjectName(QStringLiteral("mDescripeLabe"));
    mDescription->setFont(QZ_ViewStyle::boldSystemFont(12));
    mDescription->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kEmphasisOrange.name()));
    mDescription->setAlignment(Qt::AlignCenter);
    mDescription->setGeometry(0, mSlider->geometry().bottom() + 6, width, 20);
    // chooseStop() writes to both the slider and the description, so it can run only after both
    // exist.
    chooseStop(QZ_ContLocInterval::stopForInterval(mWorkmodeDic_.value(kInterval)));

    if (isWeekly()) {
        initWeeklySection(mDescription->geometry().bottom() + 16);
        // A record that already holds a range is shown as it is, without asking the watch's
        // settings again.
        if (firstRange(mWorkmodeDic_).isEmpty())
            socketCall_NewQueryWorkMode();
    }
}

void QZ_ContLocViewController::initWeeklySection(int top)
{
    const int width = QZ_KeyWindow::screenSize().width();
    greyLine(this, top, width);
    textLabel(QZ_Localizable::text("连续定位时段"), 14, QZ_AppColors::kBodyText.name(), this)->setGeometry(kSide, top + 10, 200, 24);

    const QString buttonStyle = QStringLiteral("QPushButton { background: white; border: 1px solid %1;"
                                               " border-radius: 4px; color: %2; }")
        .arg(QZ_AppColors::kLine.name(), QZ_AppColors::kTimeText.name());
    // Two equal buttons share what the margins and the 40 wide arrow leave: at a width of 375 that
    // is (375 - 30 - 40) / 2, so 152 each.
    const int buttonWidth = (width - 2 * kSide - 40) / 2;
    // The default times stand until a record with a complete range replaces them, and they are
    // saved if none does.
    mBeginButton = new QPushButton(kDefaultBegin, this);
    mBeginButton->setObjectName(QStringLiteral("mBeginTimeBtn"));
    mEndButton = new QPushButton(kDefaultEnd, this);
    mEndButton->setObjectName(QStringLiteral("mEndTimeBtn"));
    for (QPushButton *button : {mBeginButton, mEndButton}) {
        button->setStyleSheet(buttonStyle);
        button->setFont(QZ_ViewStyle::systemFont(12));
    }
    mBeginButton->setGeometry(kSide, top + 42, buttonWidth, 32);
    mEndButton->setGeometry(width - kSide - buttonWidth, top + 42, buttonWidth, 32);
    auto *arrow = new QLabel(this);
    arrow->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzset_to.png")));
    arrow->setAlignment(Qt::AlignCenter);
    arrow->setGeometry(kSide + buttonWidth, top + 42, 40, 32);
    connect(mBeginButton, &QPushButton::clicked, this, [this] { selectBeginTime(); });
    connect(mEndButton, &QPushButton::clicked, this, [this] { selectEndTime(); });

    const int rowTop = top + 86;
    greyLine(this, rowTop, width);
    textLabel(QZ_Localizable::text("重复时间") + QLatin1Char(':'), 12, QZ_AppColors::kBodyText.name(), this)
        ->setGeometry(kSide, rowTop + 1, 80, 44);
    mRepeatLabel = textLabel(QString(), 12, QZ_AppColors::kTimeText.name(), this);
    mRepeatLabel->setObjectName(QStringLiteral("mRepeatTimeLabel"));
    mRepeatLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mRepeatLabel->setGeometry(kSide + 80, rowTop + 1, width - 2 * kSide - 80 - 20, 44);
    // A transparent button over the whole row, created after the labels so that it lies above them
    // and takes a tap anywhere in the row.
    auto *repeatButton = new QPushButton(this);
    repeatButton->setObjectName(QStringLiteral("repeatWeekButton"));
    repeatButton->setFlat(true);
    repeatButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    repeatButton->setGeometry(0, rowTop + 1, width, 44);
    auto *arrowRight = new QLabel(repeatButton);
    const QPixmap rightArrow = QZ_ViewStyle::image(QStringLiteral("qz_arrow_right.png"));
    arrowRight->setPixmap(rightArrow.scaledToHeight(14, Qt::SmoothTransformation));
    arrowRight->setGeometry(width - kSide - 10, 15, 10, 14);
    connect(repeatButton, &QPushButton::clicked, this, [this] { selectRepeatWeek(); });
    greyLine(this, rowTop + 45, width);

    const QSize screen = QZ_KeyWindow::screenSize();
    mTimePanel = new QZ_PickerPanel(QZ_PickerPanel::Form::Time, kPickerHeight, screen.height() - 64, this);
    mTimePanel->setObjectName(QStringLiteral("mDatePickerBackview"));
    mTimePanel->setBackdropColor(QZ_AppColors::kTimePanelShade);
    mTimePanel->setPickerColors(Qt::white, QZ_AppColors::kActionBlue);
    mTimePanel->setTopLine(QZ_AppColors::kLine, 0.5);
    mTimePanel->setClosesOnBackdropTap(true);
    connect(mTimePanel, &QZ_PickerPanel::valueChanged, this, &QZ_ContLocViewController::datePickerValueChanged);
    connect(mTimePanel, &QZ_PickerPanel::closeRequested, this, &QZ_ContLocViewController::hideTimeSelect);

    // Fills the new controls from a record handed over at opening; until here they show only the
    // defaults.
    refreshViewElements();
}

// Brings the controls in line with the record, at opening and after every query reply. The
// interval is set from the record each time, while a missing range or week leaves the times and
// weekdays as they are.
void QZ_ContLocViewController::refreshViewElements()
{
    chooseStop(QZ_ContLocInterval::stopForInterval(mWorkmodeDic_.value(kInterval)));
    // Without the weekly section there are no time buttons and no repeat label to fill.
    if (!mBeginButton)
        return;
    const QVariantMap range = firstRange(mWorkmodeDic_);
    const QString digits = range.value(QStringLiteral("range")).toString();
    // Both times are packed into eight digits: "07001900" becomes "07:00" and "19:00". Text of
    // another length is not split.
    if (digits.size() == 8) {
        mBeginButton->setText(digits.mid(0, 2) + QLatin1Char(':') + digits.mid(2, 2));
        mEndButton->setText(digits.mid(4, 2) + QLatin1Char(':') + digits.mid(6, 2));
    }
    const QString week = range.value(QStringLiteral("week")).toString();
    // An empty week keeps the current string, which is every day ("1111111") at first.
    if (!week.isEmpty())
        mRepeatWeek = week;
    mRepeatLabel->setText(QZ_CommonMethod::repeatTimeToRepeatTextFromDay(mRepeatWeek, kWeekdayOffset));
}

void QZ_ContLocViewController::updateSaveButton()
{
    // The weekly form sends the whole record: without the watch's own, the packer's defaults would
    // overwrite its other work-mode settings.
    if (mSaveButton)
        mSaveButton->setEnabled(!isWeekly() || !mWorkmodeDic_.isEmpty());
}

void QZ_ContLocViewController::chooseStop(int stop)
{
    // The screen keeps its own stop number, which is what saving reads. setStop() does not emit
    // stopChosen, so this slot is not called again by its own change.
    mStop = std::clamp(stop, 0, QZ_ContLocInterval::kStopCount - 1);
    mSlider->setStop(mStop);
    mDescription->setText(QZ_LocalizedForms::counted("设置手表每%n分钟上传一次位置数据", QZ_ContLocInterval::minutes(mStop)));
}

// ---- times and weekdays ------------------------------------------------------------------------

void QZ_ContLocViewController::selectBeginTime()
{
    // Set before the panel opens: both buttons share one panel, and this flag decides which of
    // them a picked time goes to.
    mIsEndTime = false;
    showTimeSelect(mBeginButton);
}

void QZ_ContLocViewController::selectEndTime()
{
    mIsEndTime = true;
    showTimeSelect(mEndButton);
}

void QZ_ContLocViewController::showTimeSelect(QPushButton *button)
{
    if (!mTimePanel || !button)
        return;
    // The button's title is the stored time. If it does not parse, the picker keeps the time it
    // has.
    const QTime shown = QTime::fromString(button->text(), QStringLiteral("HH:mm"));
    QPointer<QZ_PickerPanel> panel = mTimePanel;
    // Context of a connection meant for one opening. Deleting it removes the connection, so a
    // later slide-up does not set this time again. The deletion is deferred because the lambda is
    // still running on this object's connection.
    auto *once = new QObject(mTimePanel);
    connect(mTimePanel, &QZ_PickerPanel::slideUpFinished, once, [panel, shown, once] {
        if (panel && shown.isValid())
            panel->setTime(shown);
        once->deleteLater();
    });
    // The panel shares its parent with the other controls and has to lie above them, including a
    // weekday sheet created later.
    mTimePanel->raise();
    mTimePanel->slideUp();
}

void QZ_ContLocViewController::hideTimeSelect()
{
    if (mTimePanel)
        mTimePanel->slideDown();
}

void QZ_ContLocViewController::datePickerValueChanged()
{
    const QTime time = mTimePanel->time();
    // Every change goes straight into the title, with no separate confirmation. The format has to
    // stay "HH:mm", as opening the picker parses it and saving only strips the colon.
    const QString title = time.toString(QStringLiteral("HH:mm"));
    (mIsEndTime ? mEndButton : mBeginButton)->setText(title);
}

void QZ_ContLocViewController::selectRepeatWeek()
{
    // Created at the first use and kept for later openings.
    if (!mWeekSheet) {
        const QSize screen = QZ_KeyWindow::screenSize();
        mWeekSheet = new GVXMedicationRemindActionSheetView(QRect(0, screen.height(), screen.width(), kWeekSheetHeight), this);
        connect(mWeekSheet, &GVXMedicationRemindActionSheetView::medicationRemindActionSheetAddButtonDelegateAction, this,
                &QZ_ContLocViewController::medicationRemindActionSheetAddButtonDelegateAction);
        mWeekSheet->show(); // below the screen until it slides up
    }
    // Set at each opening, so the sheet starts from the week string the screen holds now.
    mWeekSheet->setDefaultSelect(QZ_CommonMethod::repeatTimeToSelectedDayArrayFromDay(mRepeatWeek, kWeekdayOffset));
    mWeekSheet->raise();
    mWeekSheet->showActionSheetView();
}

void QZ_ContLocViewController::medicationRemindActionSheetAddButtonDelegateAction(const QStringList &days)
{
    // The string is what gets saved and the label only shows it, so both change together. Nothing
    // is sent before the save.
    mRepeatWeek = QZ_CommonMethod::selectedDayArrayToRepeatTimeFromDay(days, kWeekdayOffset);
    if (mRepeatLabel)
        mRepeatLabel->setText(QZ_CommonMethod::repeatTimeToRepeatTextFromDay(mRepeatWeek, kWeekdayOffset));
}

// ---- saving ------------------------------------------------------------------------------------

void QZ_ContLocViewController::saveAction()
{
    if (mWeekSheet)
        mWeekSheet->hideActionSheetView();
    const bool on = mSwitch->isChecked();
    // The week string is read as a number: "0000000" gives 0 and is refused, while a single chosen
    // day gives at least 1. With the switch off, no weekday is needed.
    if (on && isWeekly() && QZ_SocketCommandSupport::integerValue(mRepeatWeek) < 1) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请选择重复周期"));
        return;
    }
    mStop = std::clamp(mStop, 0, QZ_ContLocInterval::kStopCount - 1);
    // Asked only when the guardian turns a running continuous location off: a watch already off
    // is saved as it stands.
    const bool p3708 = QZ_WatchCapabilities::watchIsProductIdAndLargerThanVerNumWithWatchInfo(QStringLiteral("p3708"), 0, device());
    // A p3708 watch is saved without the question.
    if (!on && cachedSwitchOn() && !p3708) {
        QPointer<QZ_ContLocViewController> guarded = this;
        // The answer comes through a callback, possibly after the screen is gone, hence the guard.
        // The save goes on from answerSwitchOffQuestion(), so this method must return here.
        QZ_GlobalData::shareQZData()->closeContLocSwh([guarded](int buttonIndex) {
            if (guarded)
                guarded->answerSwitchOffQuestion(buttonIndex);
        });
        return;
    }
    socketCall_setWatchParam();
}

void QZ_ContLocViewController::answerSwitchOffQuestion(int buttonIndex)
{
    // "取消" keeps continuous location on, and that is what is saved with the other settings.
    if (buttonIndex == 0)
        mSwitch->setChecked(true);
    // Either answer goes on to save; any button but the first leaves the switch off.
    socketCall_setWatchParam();
}

// First step of the chain. Without a watch or a connection nothing is sent and the screen stays as
// it is.
void QZ_ContLocViewController::socketCall_setWatchParam()
{
    const QString watch = imei();
    if (watch.isEmpty() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    // The wait and the busy display begin only when the command was packed, as otherwise no reply
    // would come to end them.
    if (QZ_SocketWatchDo::packageWatchDo_SetContineLocSwithWithImeiNeedAlert(mSwitch->isChecked(), watch, true)) {
        mWaiting = Waiting::Switch;
        mNetHud.show();
    }
}

// Second step, run from the switch reply. True means that a request is under way and its reply
// will finish the save; false means that the chain has nothing to wait for.
bool QZ_ContLocViewController::socketCall_setInterval()
{
    if (isWeekly())
        return socketCall_NewSetWorkMode();
    // The record counts in seconds, the slider in minutes: 30 minutes are compared and sent as
    // 1800.
    const qint64 seconds = QZ_ContLocInterval::minutes(mStop) * 60;
    // An unchanged interval needs no request, so the accepted switch alone completes the save.
    if (seconds == QZ_SocketCommandSupport::integerValue(mWorkmodeDic_.value(kInterval)))
        return false;
    // The whole record is sent with only the interval replaced. It is a copy, so the screen's own
    // record stays unchanged.
    QVariantMap record = mWorkmodeDic_;
    record.insert(kInterval, seconds);
    if (!QZ_SocketWatchTC::packageSetWorkmodeData(record))
        return false;
    mWaiting = Waiting::WorkMode;
    mNetHud.show();
    return true;
}

bool QZ_ContLocViewController::socketCall_NewSetWorkMode()
{
    // Fields that the form does not show are taken from the record, so an empty one cannot be
    // sent.
    if (mWorkmodeDic_.isEmpty())
        return false;
    QVariantMap record = QZ_WorkModeRecord::weeklyCopy(mWorkmodeDic_);
    record.insert(kInterval, QZ_ContLocInterval::minutes(mStop) * 60);
    // "07:00" and "19:00" become "0700" and "1900", joined below to "07001900", the form that
    // refreshViewElements() takes apart.
    const QString begin = mBeginButton ? digitsOf(mBeginButton->text()) : digitsOf(kDefaultBegin);
    const QString end = mEndButton ? digitsOf(mEndButton->text()) : digitsOf(kDefaultEnd);
    // The form edits one range, and the list sent holds just that one.
    record.insert(kIntervalRange, QVariantList{QVariantMap{{QStringLiteral("week"), mRepeatWeek},
                                                           {QStringLiteral("range"), begin + end},
                                                           {QStringLiteral("enable"), true},
                                                           {QStringLiteral("no"), 1}}});
    // In the weekly form the record carries the switch as well, besides the command sent before
    // it.
    record.insert(QStringLiteral("intervalEnabled"), mSwitch->isChecked());
    if (!QZ_SocketWatchTC::packageNewSetQueryWorkMode(record))
        return false;
    mWaiting = Waiting::WorkMode;
    mNetHud.show();
    return true;
}

void QZ_ContLocViewController::socketCall_NewQueryWorkMode()
{
    const QString watch = imei();
    // The checks run in order, so without a watch neither the connection is checked nor a query
    // packed. mWaiting stays untouched, since the query is not part of the save chain.
    if (!watch.isEmpty() && QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true)
        && QZ_SocketWatchTC::packageNewQueryWorkMode(watch))
        mNetHud.show();
}

void QZ_ContLocViewController::cacheSetting(const QString &key, const QString &value)
{
    // Cached settings are stored per watch, so without an imei there is no place to keep them.
    if (!imei().isEmpty())
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(imei(), {QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}}});
}

void QZ_ContLocViewController::savedWith(const QString &successMsg)
{
    QZ_WorkModeRecord::confirmSaved(this, successMsg);
}

// ---- replies -----------------------------------------------------------------------------------

void QZ_ContLocViewController::hearWatchReplies()
{
    // Taken once at loading: the switch reply is heard for the watch that was selected then.
    const QString watch = imei();
    hearReply(QZ_SocketWatchDo::kWatchCommandWord, [this](const QZ_ReplyEvent &reply) {
        // The command word serves other watch commands too, so the id must match, and the screen
        // must be waiting for its own switch command.
        if (reply.id().toInt() != QZ_SocketWatchDo::kContinuousLocId || mWaiting != Waiting::Switch)
            return;
        // Cleared before the next step, because socketCall_setInterval() sets mWaiting and shows
        // the busy display again for its own request. Clearing afterwards would make the work-mode
        // reply go unheard.
        mWaiting = Waiting::Nothing;
        mNetHud.hide();
        if (!reply.succeeded())
            return;
        // Cached only after the watch accepted it, so a refused command leaves the last known
        // state for cachedSwitchOn().
        cacheSetting(QStringLiteral("locSwh"), mSwitch->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        // With a second request under way, the confirmation is left to its reply.
        if (!socketCall_setInterval())
            savedWith(QString());
    }, watch);
    // The work-mode replies name no watch.
    const auto workModeSaved = [this](const QZ_ReplyEvent &reply) {
        if (mWaiting != Waiting::WorkMode)
            return;
        mWaiting = Waiting::Nothing;
        mNetHud.hide();
        if (!reply.succeeded())
            return;
        // The cache takes the stop's text in minutes, unlike the record, which holds seconds.
        cacheSetting(QStringLiteral("locInterval"), QZ_ContLocInterval::stops().at(mStop));
        savedWith(reply.para().value(QStringLiteral("successMsg")).toString());
    };
    hearReply(QZ_SocketWatchTC::kSetWorkModeWord, workModeSaved);
    hearReply(QZ_SocketWatchTC::kSetWeeklyWord, workModeSaved);
    // A push may carry several watches' reports: the switch is read from the watch's cache.
    hearReply(QZ_SocketTLD::kLatestDataPushWord, [this](const QZ_ReplyEvent &) {
        // A push can only turn the switch on; a cached off leaves it as it stands.
        if (cachedSwitchOn())
            mSwitch->setChecked(true);
    });
    const auto workModeArrived = [this](const QZ_ReplyEvent &reply) {
        // Not tied to mWaiting: any reply to a work-mode query is taken, and setFor() sorts out
        // records of other watches.
        mNetHud.hide();
        const QVariantMap record = reply.succeeded() ? QZ_WorkModeRecord::setFor(reply.para(), imei()) : QVariantMap();
        // A failed reply or one without a record for this watch keeps the record held so far, and
        // the controls are refreshed from that.
        if (!record.isEmpty())
            mWorkmodeDic_ = record;
        refreshViewElements();
        // The first record to arrive enables saving on a weekly watch.
        updateSaveButton();
    };
    hearReply(QZ_SocketWatchTC::kQueryWeeklyWord, workModeArrived);
    hearReply(QZ_SocketWatchTC::kQueryWorkModeWord, workModeArrived);
}

void QZ_ContLocViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    // The reply will not come over the dropped connection. Resetting ends the chain, so a later
    // reply is not taken for the lost request and the user can save again.
    mWaiting = Waiting::Nothing;
    mNetHud.hide();
}
