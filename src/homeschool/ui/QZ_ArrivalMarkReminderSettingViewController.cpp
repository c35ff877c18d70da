/*
 * Edits one reminder configuration in mConfigDic, checks it and sends it to the server. Row taps
 * open a place screen, a time picker or the weekday sheet, and their results are written back into
 * mConfigDic, or into mSelectedDayArray for the days, and shown in the row. Saving runs the rules'
 * check, then perhaps a question about continuous location, then sends either an update or a
 * creation. The reply ends in updated() or created(), which tell the delegate and lead back to the
 * screen before. Rows must be built before anything is shown in them.
 */
#include "QZ_ArrivalMarkReminderSettingViewController.h"

#include "GVXMedicationRemindActionSheetView.h"
#include "HomeSchoolReminderManager.h"
#include "QZ_AppColors.h"
#include "QZ_ArrivalMarkReminderRules.h"
#include "QZ_ContinuousLocationGate.h"
#include "QZ_Geocoder.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolDates.h"
#include "QZ_HomeSchoolNotices.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PickerPanel.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketLocMark.h"
#include "QZ_Timing.h"
#include "RVZPromptView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {
using Rules = QZ_ArrivalMarkReminderRules;

const QColor kPlaceholderGrey(180, 180, 180);
constexpr int kRowHeight = 50;
constexpr int kConfirmIndex = 1;
constexpr int kGeocodeRadiusMetres = 1000;
constexpr qint64 kSettingBusyMsecs = 60 * 1000;
constexpr int kLeaveAfterCreateMsecs = 300;
constexpr int kPlacePickerState = 1001;
const QString kLat = QStringLiteral("lat");
const QString kLon = QStringLiteral("lon");
const QString kOnOff = QStringLiteral("onoff");

HomeSchoolReminderManager *engine()
{
    return HomeSchoolReminderManager::shareManager();
}

QVariantMap device()
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo();
}

// Every tag but the home row maps to the school key, so callers pass only the two place tags.
QString placeKeyOf(int tag)
{
    return tag == Rules::kHomeRow ? QZ_SocketKeys::kHomePostion : QZ_SocketKeys::kSchoolPosition;
}

// The leaving time is the default case, so any other tag would also land on it. Callers pass only
// the three time tags.
QString timeKeyOf(int tag)
{
    switch (tag) {
    case Rules::kReachHomeRow: return QStringLiteral("reachHomeTime");
    case Rules::kReachSchoolRow: return QStringLiteral("reachSchoolTime");
    default: return QStringLiteral("leaveSchoolTime");
    }
}

bool hasPlaceId(const QVariantMap &config, const QString &key)
{
    return config.value(key).toMap().contains(QZ_SocketKeys::kId);
}

QLabel *label(const QString &text, const QColor &colour, QWidget *parent)
{
    auto *made = new QLabel(text, parent);
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, colour);
    made->setPalette(palette);
    // The labels lie on top of the row's button. Without this they could take the press themselves
    // and a tap on the text would not reach the button.
    made->setAttribute(Qt::WA_TransparentForMouseEvents);
    return made;
}

// A time of day from the picker, on today's date.
QDateTime pickedToday(const QTime &time)
{
    return QDateTime(QZ_HomeSchoolDates::now().date(), time);
}

// A limit that fell on another day closes that end of today's picker at its edge.
QTime timeOfLimit(const QDateTime &limit, bool earliest)
{
    // Turns a limit with a date into one the picker can use for today. An earliest limit of 00:00
    // tomorrow, from a neighbour at 23:59, becomes 23:59, and a latest limit of 23:59 yesterday,
    // from a neighbour at 00:00, becomes 00:00. An earliest limit before today or a latest one
    // after it does not restrict today, so it gives an invalid time, as an open limit does.
    if (!limit.isValid())
        return {};
    const QDate today = QZ_HomeSchoolDates::now().date();
    if (limit.date() > today)
        return earliest ? QTime(23, 59) : QTime();
    if (limit.date() < today)
        return earliest ? QTime() : QTime(0, 0);
    return limit.time();
}
} // namespace

QZ_ArrivalMarkReminderSettingViewController::QZ_ArrivalMarkReminderSettingViewController(QWidget *parent)
    : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_ArrivalMarkReminderSettingViewController"));
}

void QZ_ArrivalMarkReminderSettingViewController::setReminderSettingDelegate(HomeSchoolReminderSettingDelegate *delegate)
{
    // Two pointers to one object: the plain one is used for the call, the QPointer tells whether
    // the object still lives. A delegate that is not a QObject leaves the QPointer null, and
    // tellSaved then skips it.
    mReminderSettingDelegate = delegate;
    mDelegateObject = dynamic_cast<QObject *>(delegate);
}

void QZ_ArrivalMarkReminderSettingViewController::setOldConfigDic(const QVariantMap &config)
{
    // May be called before the view is loaded. The map is then only kept, and viewDidLoad fills
    // the rows from it once they exist.
    mConfigDic = config;
    if (isViewLoaded())
        fillView();
}

QZ_PickerPanel *QZ_ArrivalMarkReminderSettingViewController::shownTimePicker() const
{
    // Entries may be null, because a QPointer clears itself when its picker is deleted. The result
    // is null when no picker is up.
    for (const QPointer<QZ_PickerPanel> &picker : mTimePickers)
        if (picker && picker->isUp())
            return picker;
    return nullptr;
}

QPushButton *QZ_ArrivalMarkReminderSettingViewController::rowButton(int tag) const
{
    // Looks the row up without adding one, so an unknown tag gives a null button.
    return mRows.value(tag).button;
}

QZ_ArrivalMarkReminderSettingViewController::Row &QZ_ArrivalMarkReminderSettingViewController::rowOf(int tag)
{
    // Unlike rowButton, this adds an empty row with null labels for an unknown tag. Use it only
    // after buildRows and with one of the tags inserted there.
    return mRows[tag];
}

// ---- building ------------------------------------------------------------------------------

void QZ_ArrivalMarkReminderSettingViewController::viewDidLoad()
{
    // The order matters: buildRows and the week sheet come before fillView, which writes into
    // both.
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("家校提醒"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_ArrivalMarkReminderSettingViewController { background: white; }"));
    createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveBtnAction(); });
    buildRows();
    const QSize screen = QZ_KeyWindow::screenSize();
    mCustomActionSheetView = new GVXMedicationRemindActionSheetView(QRect(0, screen.height(), screen.width(), kWeekSheetHeight), this);
    mCustomActionSheetView->setObjectName(QStringLiteral("customActionSheetView"));
    connect(mCustomActionSheetView, &GVXMedicationRemindActionSheetView::medicationRemindActionSheetAddButtonDelegateAction, this,
            &QZ_ArrivalMarkReminderSettingViewController::medicationRemindActionSheetAddButtonDelegateAction);
    mCustomActionSheetView->show(); // below the screen until it slides up
    fillView();
    // An accepted update comes back to this subscription, because updated() publishes the event
    // itself, and the screen leaves here. A creation publishes nothing and leaves by the timer in
    // created().
    QZ_AppEvent<QZ_ArrivalMarkUpdated>::subscribe(this, [this](const QZ_ArrivalMarkUpdated &update) {
        if (update.accepted)
            naviBackBtnAction();
    });
    // Replies are matched by command word and then by request id, so another request that uses the
    // same word does not count as this screen's save. The update reply below is filtered the same
    // way.
    hearReply(QZ_SocketLocMark::kCreateWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.id().toInt() == QZ_SocketLocMark::kCreatePlaceId)
            created(reply.succeeded());
    });
    hearReply(QZ_SocketLocMark::kUpdateWord, [this](const QZ_ReplyEvent &reply) {
        if (reply.id().toInt() == QZ_SocketLocMark::kUpdateSchoolId)
            updated(reply.succeeded());
    });
}

void QZ_ArrivalMarkReminderSettingViewController::buildRows()
{
    struct RowText {
        int tag;
        const char *name;
        const char *title;
        const char *placeholder;
    };
    // The order of this table is the order on the screen. The tag ties a row to its handling in
    // allButtonAction and to its key in the configuration.
    static const RowText rows[] = {
        {Rules::kHomeRow, "homeView", "家", "请选择家的位置"},
        {Rules::kReachHomeRow, "arriveHomeView", "到家时间", "请选择到家时间"},
        {Rules::kSchoolRow, "schoolView", "学校", "请选择学校的位置"},
        {Rules::kReachSchoolRow, "arriveSchoolView", "到校时间", "请选择到校时间"},
        {Rules::kLeaveSchoolRow, "leaveSchoolView", "离校时间", "请选择离校时间"},
        {Rules::kDaysRow, "repeatView", "重复", "请选择重复周期"},
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const RowText &text : rows) {
        Row row;
        row.button = new QPushButton(this);
        row.button->setObjectName(QString::fromLatin1(text.name));
        row.button->setProperty("tag", text.tag);
        row.button->setFixedHeight(kRowHeight);
        row.button->setFlat(true);
        row.button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-bottom: 1px solid %1; background: white; }")
            .arg(QZ_AppColors::kLine.name()));
        auto *inside = new QHBoxLayout(row.button);
        inside->setContentsMargins(15, 0, 15, 0);
        inside->addWidget(label(QZ_Localizable::text(text.title), QZ_AppColors::kBodyText, row.button));
        inside->addStretch(1);
        row.content = label(QString(), QZ_AppColors::kBodyText, row.button);
        row.content->setObjectName(QStringLiteral("content"));
        row.content->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.placeholder = label(QZ_Localizable::text(text.placeholder), kPlaceholderGrey, row.button);
        row.placeholder->setObjectName(QStringLiteral("placeholder"));
        inside->addWidget(row.content, 3);
        inside->addWidget(row.placeholder);
        const int tag = text.tag;
        connect(row.button, &QPushButton::clicked, this, [this, tag] { allButtonAction(tag); });
        layout->addWidget(row.button);
        mRows.insert(tag, row);
    }
    // The stretch takes the spare height, which keeps the fixed-height rows together at the top.
    layout->addStretch(1);
}

void QZ_ArrivalMarkReminderSettingViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    for (Row &row : mRows)
        row.placeholder->setVisible(row.content->text().isEmpty());
}

// Rebuilds what the rows show from mConfigDic and derives mSelectedDayArray from the "frequency"
// mask, so a day choice not yet saved is replaced when a new configuration arrives.
void QZ_ArrivalMarkReminderSettingViewController::fillView()
{
    for (int tag : {Rules::kHomeRow, Rules::kSchoolRow}) {
        const QString address = mConfigDic.value(placeKeyOf(tag)).toMap().value(QZ_SocketKeys::kAddress).toString();
        showInRow(tag, address);
        // The contains check tells a place stored without an address, which is worth looking up,
        // from a place not set at all, whose row just keeps its placeholder.
        if (address.isEmpty() && mConfigDic.contains(placeKeyOf(tag)))
            reverseGeocode(tag);
    }
    for (int tag : {Rules::kReachHomeRow, Rules::kReachSchoolRow, Rules::kLeaveSchoolRow})
        showInRow(tag, QZ_HomeSchoolDates::dateToStr(mConfigDic.value(timeKeyOf(tag)).toDateTime(), "HH:mm"));
    const QString frequency = mConfigDic.value(QStringLiteral("frequency")).toString();
    mSelectedDayArray = Rules::daysOfFrequency(frequency);
    // The sheet is preset only from a full mask of seven characters. With any other text the day
    // list is empty and the sheet's own selection is left alone.
    if (frequency.size() == 7)
        mCustomActionSheetView->setDefaultSelect(mSelectedDayArray);
    appendFrequencyText();
}

void QZ_ArrivalMarkReminderSettingViewController::showInRow(int tag, const QString &text)
{
    Row &row = rowOf(tag);
    row.content->setText(text);
    row.placeholder->setVisible(text.isEmpty());
}

// The address of a place stored without one, shown in its row only.
void QZ_ArrivalMarkReminderSettingViewController::reverseGeocode(int tag)
{
    // Without an installed geocoder or a valid coordinate there is nothing to ask, and the row
    // goes on showing its placeholder.
    QZ_Geocoder *geocoder = QZ_Geocoder::installed();
    const QVariantMap place = mConfigDic.value(placeKeyOf(tag)).toMap();
    const QGeoCoordinate point(place.value(kLat).toDouble(), place.value(kLon).toDouble());
    if (!geocoder || !point.isValid())
        return;
    geocoder->reverseGeocode(point, kGeocodeRadiusMetres, this,
                             [this, tag, point](bool ok, const std::optional<QZ_PlaceDetails> &found, const QString &) {
                                 // The answer arrives later, so the place is read again here
                                 // instead of using the copy from the time of the request.
                                 const QVariantMap now = mConfigDic.value(placeKeyOf(tag)).toMap();
                                 // A place picked meanwhile keeps its own address.
                                 if (!ok || !found || !now.value(QZ_SocketKeys::kAddress).toString().isEmpty()
                                     || QGeoCoordinate(now.value(kLat).toDouble(), now.value(kLon).toDouble()) != point)
                                     return;
                                 // Kept apart from mConfigDic, so the stored place still counts as
                                 // one without an address. marksToSend adds the found text when
                                 // the save goes out.
                                 mFoundAddresses.insert(tag, found->formattedAddress);
                                 showInRow(tag, found->formattedAddress);
                             });
}

void QZ_ArrivalMarkReminderSettingViewController::appendFrequencyText()
{
    showInRow(Rules::kDaysRow, Rules::repeatText(mSelectedDayArray));
}

// ---- rows ----------------------------------------------------------------------------------

void QZ_ArrivalMarkReminderSettingViewController::allButtonAction(int tag)
{
    switch (tag) {
    case Rules::kHomeRow:
    case Rules::kSchoolRow: openPlacePicker(tag); break;
    case Rules::kReachHomeRow:
    case Rules::kReachSchoolRow:
    case Rules::kLeaveSchoolRow: openTimePicker(tag); break;
    case Rules::kDaysRow:
        cancelAllDatePickers();
        // A time picker is created after the sheet and so stacks above it, even while it is still
        // sliding away. Raising the sheet puts it back in front.
        mCustomActionSheetView->raise();
        mCustomActionSheetView->showActionSheetView();
        break;
    default: break;
    }
}

void QZ_ArrivalMarkReminderSettingViewController::openPlacePicker(int tag)
{
    cancelAllDatePickers();
    QVariantMap args{{QStringLiteral("state"), kPlacePickerState},
                     {QStringLiteral("tag"), tag},
                     {QString::fromLatin1(QZ_ArrivalMarkLocationDelegate::kArgument), QZ_ArrivalMarkLocationDelegate::argument(this)}};
    // Without a stored coordinate the picker starts at the watch's last position.
    const QVariantMap place = mConfigDic.value(placeKeyOf(tag)).toMap();
    // Both coordinates must be there, since one alone gives no point to start from.
    if (place.contains(kLat) && place.contains(kLon))
        args.insert(QStringLiteral("locationCoordinate"), QVariantMap{{kLat, place.value(kLat)}, {kLon, place.value(kLon)}});
    if (QZ_BaseViewController *picker = QZ_ScreenFactoryTable::shared().createNamedScreen(
            QStringLiteral("QZ_ArrivalMarkLocationViewController"), args))
        pushScreen(picker);
}

void QZ_ArrivalMarkReminderSettingViewController::arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(
    const QString &address, double latitude, double longitude, QWidget *view)
{
    // A null view gives tag 0, which matches no row, so the answer is dropped.
    const int tag = view ? view->property("tag").toInt() : 0;
    if (tag != Rules::kHomeRow && tag != Rules::kSchoolRow)
        return;
    const QString key = placeKeyOf(tag);
    QVariantMap place{{QZ_SocketKeys::kAddress, address}, {kLat, latitude}, {kLon, longitude}};
    // The server knows the place by its id: a replaced place keeps it.
    const QVariantMap replaced = mConfigDic.value(key).toMap();
    // Losing the id here would make socketCallUpdateJXTX take the place for a new one and create
    // both marks again instead of updating them.
    if (replaced.contains(QZ_SocketKeys::kId))
        place.insert(QZ_SocketKeys::kId, replaced.value(QZ_SocketKeys::kId));
    mConfigDic.insert(key, place);
    // The looked-up address belongs to the old coordinates. If it stayed, marksToSend would send
    // it with the new place whenever the picked address is empty.
    mFoundAddresses.remove(tag);
    showInRow(tag, address);
}

// ---- time pickers --------------------------------------------------------------------------

void QZ_ArrivalMarkReminderSettingViewController::openTimePicker(int tag)
{
    // A second tap on a row whose picker is open changes nothing. For another row the open picker
    // is closed first, so one at most is registered at a time.
    if (mTimePickers.value(tag))
        return;
    cancelAllDatePickers();
    auto *picker = new QZ_PickerPanel(QZ_PickerPanel::Form::Time, kPickerHeight, kPickerHeight, this);
    picker->setObjectName(QStringLiteral("timePicker%1").arg(tag));
    picker->setProperty("tag", tag);
    picker->setSlideMsecs(kSlideMsecs);
    picker->setPickerColors(Qt::white, Qt::black);
    // The limits are worked out once, on opening. They hold while the picker is up, because the
    // other times change only through their own pickers, which cannot be open with this one. With
    // arrival at school at 08:00 and home at 17:00, the leaving time may run from 08:01 to 16:59.
    const Rules::Limits limits = Rules::limitsOf(tag, mConfigDic);
    picker->setTimeRange(timeOfLimit(limits.earliest, true), timeOfLimit(limits.latest, false));
    const QDateTime stored = Rules::today(mConfigDic.value(timeKeyOf(tag)));
    picker->setTime(stored.isValid() ? stored.time() : QZ_HomeSchoolDates::now().time());
    // Connected only after the range and the start time are set, so that preparing the picker does
    // not count as a choice by the user.
    connect(picker, &QZ_PickerPanel::valueChanged, this, [this, tag] { allTimePickerChanged(tag); });
    mTimePickers.insert(tag, picker);
    picker->slideUp();
    // Stores the time the picker starts at, so opening a row and closing it again is enough to set
    // that time. Without this call an untouched picker would leave the row empty.
    allTimePickerChanged(tag);
}

void QZ_ArrivalMarkReminderSettingViewController::allTimePickerChanged(int tag)
{
    // A picker already taken out by cancelDatePicker may still send changes while it slides down.
    // With no entry under its tag they end here.
    QZ_PickerPanel *picker = mTimePickers.value(tag);
    if (!picker)
        return;
    const QDateTime picked = pickedToday(picker->time());
    mConfigDic.insert(timeKeyOf(tag), picked);
    showInRow(tag, QZ_HomeSchoolDates::dateToStr(picked, "HH:mm"));
}

void QZ_ArrivalMarkReminderSettingViewController::cancelDatePicker(int tag)
{
    // The entry goes at once and the widget later. A tap during the slide can therefore open a new
    // picker for the same row, because openTimePicker finds none registered.
    QPointer<QZ_PickerPanel> picker = mTimePickers.take(tag);
    if (!picker)
        return;
    // The panel must outlive its slide, so it is deleted when the slide reports its end. The
    // connection is made before slideDown so that the signal cannot be missed.
    connect(picker, &QZ_PickerPanel::slideDownFinished, picker, &QObject::deleteLater);
    picker->slideDown();
}

void QZ_ArrivalMarkReminderSettingViewController::cancelAllDatePickers()
{
    for (int tag : {Rules::kReachHomeRow, Rules::kReachSchoolRow, Rules::kLeaveSchoolRow})
        cancelDatePicker(tag);
}

// A press on the free area of the screen closes an open time picker. Presses on the row buttons
// are taken by the buttons, which is why the place and day rows close the pickers themselves.
void QZ_ArrivalMarkReminderSettingViewController::mousePressEvent(QMouseEvent *event)
{
    cancelAllDatePickers();
    QZ_BaseViewController::mousePressEvent(event);
}

void QZ_ArrivalMarkReminderSettingViewController::medicationRemindActionSheetAddButtonDelegateAction(const QStringList &days)
{
    // The days stay outside mConfigDic until saving, when saveBtnAction turns them into the
    // "frequency" mask.
    mSelectedDayArray = days;
    appendFrequencyText();
}

// ---- saving --------------------------------------------------------------------------------

void QZ_ArrivalMarkReminderSettingViewController::saveBtnAction()
{
    cancelAllDatePickers();
    mCustomActionSheetView->hideActionSheetView();
    // The mask and the watch's identifier are added only after the check has passed. A refused
    // save therefore leaves mConfigDic as the rows filled it, and the user can go on editing.
    const QString problem = Rules::firstProblem(mConfigDic, mSelectedDayArray);
    if (!problem.isNull()) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), problem, {QZ_Localizable::text("确定")});
        return;
    }
    mConfigDic.insert(QStringLiteral("frequency"), Rules::frequencyOfDays(mSelectedDayArray));
    mConfigDic.insert(QZ_SocketKeys::kImei, device().value(QZ_SocketKeys::kImei).toString());
    socketCallUpdateJXTXAskLocSwh();
}

// The question about continuous location is put only when neither place has an id yet and the
// watch does not have it on. Otherwise the save goes straight on with the flag set. The flag
// itself matters only for a creation, since marksToSend leaves "onoff" untouched for an update.
void QZ_ArrivalMarkReminderSettingViewController::socketCallUpdateJXTXAskLocSwh()
{
    const QVariantMap watch = device();
    if (hasPlaceId(mConfigDic, QZ_SocketKeys::kHomePostion) || hasPlaceId(mConfigDic, QZ_SocketKeys::kSchoolPosition)
        || QZ_ContinuousLocationGate::hasContinuousLocation(watch)) {
        mAskLocSwh = true;
        socketCallUpdateJXTX();
        return;
    }
    // The answer may come after the screen has gone. The guarded pointer makes the callback do
    // nothing then, and the identifier is captured so that the setting goes to the watch the
    // question was about.
    QPointer<QZ_ArrivalMarkReminderSettingViewController> screen(this);
    const QString imei = watch.value(QZ_SocketKeys::kImei).toString();
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("家校提醒开启同时需要您开启手表连续定位,确定开启吗?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [screen, imei](int index) {
                                          if (!screen)
                                              return;
                                          // Declining does not stop the save: the marks are still
                                          // created, but with "onoff" false, and continuous
                                          // location is not turned on.
                                          screen->mAskLocSwh = index == kConfirmIndex;
                                          if (screen->mAskLocSwh)
                                              QZ_ContinuousLocationGate::turnOn(imei);
                                          screen->socketCallUpdateJXTX();
                                      });
}

// Home first, then school. A place stored without an address goes out with the one its row found.
QVariantList QZ_ArrivalMarkReminderSettingViewController::marksToSend(bool update) const
{
    // Works on a copy, so the ids removed and addresses added for sending do not get into the
    // configuration that tellSaved hands on.
    QVariantMap config = mConfigDic;
    for (int tag : {Rules::kHomeRow, Rules::kSchoolRow}) {
        QVariantMap place = config.value(placeKeyOf(tag)).toMap();
        if (place.value(QZ_SocketKeys::kAddress).toString().isEmpty() && mFoundAddresses.contains(tag))
            place.insert(QZ_SocketKeys::kAddress, mFoundAddresses.value(tag));
        // A creation carries no ids, even if one place has one. With an id for home but none for
        // school, both go out as new marks.
        if (!update)
            place.remove(QZ_SocketKeys::kId);
        config.insert(placeKeyOf(tag), place);
    }
    if (!update)
        config.insert(kOnOff, mAskLocSwh);
    return HomeSchoolReminderManager::serverMarks(config);
}

void QZ_ArrivalMarkReminderSettingViewController::socketCallUpdateJXTX()
{
    // Both places known to the server: an update; otherwise both are created anew.
    const bool update = hasPlaceId(mConfigDic, QZ_SocketKeys::kHomePostion) && hasPlaceId(mConfigDic, QZ_SocketKeys::kSchoolPosition);
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    const QVariantList marks = marksToSend(update);
    const bool sent = update ? QZ_SocketLocMark::packageUpdateLocMarkHsUpdateState(marks, 2)
                             : QZ_SocketLocMark::packageCreateLocMark(marks);
    // The busy sign appears only once the request is out, because a request that was not sent gets
    // no reply to take it down.
    if (!sent)
        return;
    // An earlier sign is removed first, since mBusyId can remember only one and the older could no
    // longer be hidden by its id.
    hideBusy();
    mBusyId = QZ_Notifier::instance().showBusy(QString(), kSettingBusyMsecs);
}

void QZ_ArrivalMarkReminderSettingViewController::hideBusy()
{
    // The id is set to 0 as it is handed over, so calling this again without a new sign does
    // nothing. Replies and a lost connection can both end up here.
    if (mBusyId != 0)
        QZ_Notifier::instance().hideBusy(std::exchange(mBusyId, 0));
}

void QZ_ArrivalMarkReminderSettingViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    // With the link gone the awaited reply may not come, so the busy sign is not left to run out
    // its 60 seconds.
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    hideBusy();
}

void QZ_ArrivalMarkReminderSettingViewController::tellSaved()
{
    // The QPointer is the real test: once the delegate is destroyed it is null, while the plain
    // pointer would still hold the old address.
    if (mDelegateObject && mReminderSettingDelegate)
        mReminderSettingDelegate->homeSchoolReminderSettingFinished(mConfigDic);
    // Uses the identifier written at saving, so the log reset is that of the watch the
    // configuration was saved for, even if another has been selected since.
    engine()->resetHomeSchoolReminderlog(mConfigDic.value(QZ_SocketKeys::kImei).toString());
}

void QZ_ArrivalMarkReminderSettingViewController::created(bool accepted)
{
    hideBusy();
    // A refused creation leaves the screen open with everything entered, so the user can save
    // again.
    if (!accepted)
        return;
    RVZPromptView::showInfo(QZ_Localizable::text("保存成功"), Qt::black, QZ_KeyWindow::window(), true, 0);
    tellSaved();
    const QVariantMap watch = device();
    // The server gave the marks their ids: read them back so that the next save updates them.
    engine()->socketCallQueryHSMinder(watch.value(QZ_SocketKeys::kWearID));
    engine()->socketCallLoc(watch);
    // The short delay of 300 ms comes before the screen leaves; the replies to the two requests
    // above are not waited for.
    QZ_Timing::singleShot(kLeaveAfterCreateMsecs, this, [this] { naviBackBtnAction(); });
}

void QZ_ArrivalMarkReminderSettingViewController::updated(bool accepted)
{
    hideBusy();
    if (accepted) {
        // The delegate must hear of the new configuration before the event below goes out, because
        // listeners refresh from stored data and would otherwise still find the old one.
        tellSaved();
        engine()->socketCallLoc(device());
    }
    // Published for a refusal too, so other listeners can react, while this screen's own
    // subscription leaves only when accepted. It comes last because that subscription navigates
    // back.
    QZ_AppEvent<QZ_ArrivalMarkUpdated>::publish({QZ_ArrivalMarkUpdated::Request::Settings, accepted});
}
