/*
 * Edits the school day's times, weekdays and noon reminder in a local buffer and sends them to the
 * server on request. Appearing fills the buffer and the switch from the selected watch's config;
 * the time picker and the weekday sheet then write to the buffer, and the table is redrawn from
 * it. Saving validates the buffer, turns it into periods for the manager and shows a busy
 * indicator until the answer or a dropped link. Only a successful answer closes the page. The
 * picker is made on demand and discarded on closing, while the sheet is made once and slides in
 * and out.
 */
#include "QZ_NewHomeSchoolTimeSetPageViewController.h"

#include "GVXMedicationRemindActionSheetView.h"
#include "QZ_AppColors.h"
#include "QZ_Clock.h"
#include "QZ_CommonMethod.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeSchoolCellParts.h"
#include "QZ_HomeSchoolNotices.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NewHomeSchoolConfigModel.h"
#include "QZ_NewHomeSchoolManager.h"
#include "QZ_NewHomeSchoolTimeSetPageTableViewCell.h"
#include "QZ_Notifier.h"
#include "QZ_PickerPanel.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_WearerKey.h"
#include "RVZPromptView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTime>

namespace Parts = QZ_HomeSchoolCellParts;

namespace {
// The weekday row follows the last time row, so it is a valid index into mCells and kTitles but
// not a row of the buffer's times.
constexpr int kRepeatRow = QZ_HomeSchoolTimeBuffer::RowCount;
constexpr int kPickerHeight = 200;
constexpr int kSheetHeight = 344;
constexpr int kHeaderHeight = 10;
// Indexed by row, so the order must match the rows of QZ_HomeSchoolTimeBuffer, with the weekday
// caption last.
const char *const kTitles[] = {"上午到校", "午休时间", "下午到校", "放学时间", "到家时间", "重复"};

bool isLastOfSection(int row)
{
    return row == QZ_HomeSchoolTimeBuffer::Siesta || row == QZ_HomeSchoolTimeBuffer::ArriveHome || row == kRepeatRow;
}
} // namespace

QZ_NewHomeSchoolTimeSetPageViewController::QZ_NewHomeSchoolTimeSetPageViewController(QWidget *parent)
    : QZ_BaseViewController(parent)
{
}

void QZ_NewHomeSchoolTimeSetPageViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setStyleSheet(QStringLiteral("QZ_NewHomeSchoolTimeSetPageViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    setTitle(QZ_Localizable::text("时间设置"));
    mSaveButton = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveButtonAction(); });
    initView();
    // Saving only sends the request; its outcome comes back through this event, which also carries
    // answers to other requests.
    QZ_AppEvent<QZ_HomeSchoolAnswer>::subscribe(this, [this](const QZ_HomeSchoolAnswer &answer) {
        homeSchoolResponse(answer);
    });
}

void QZ_NewHomeSchoolTimeSetPageViewController::initView()
{
    const QSize screen = QZ_KeyWindow::screenSize();
    const int width = screen.width();
    int y = 0;
    // Draws a beige gap with a line on its lowest point and moves the shared y past it: at y 0 and
    // height 10 the line lies at 9 and the next row starts at 10.
    const auto band = [&](int height) {
        Parts::line(this, QZ_AppColors::kPageBeige)->setGeometry(0, y, width, height);
        Parts::line(this)->setGeometry(0, y + height - 1, width, 1);
        y += height;
    };
    for (int row = 0; row <= kRepeatRow; ++row) {
        if (row == QZ_HomeSchoolTimeBuffer::NoonArrive || row == kRepeatRow)
            band(kHeaderHeight);
        auto *cell = new QZ_NewHomeSchoolTimeSetPageTableViewCell(this);
        cell->setObjectName(QStringLiteral("HomeSchoolTimeSetPageTableView"));
        cell->move(0, y);
        cell->titleLabel()->setText(QZ_Localizable::text(kTitles[row]));
        cell->separateLineImageView()->setVisible(!isLastOfSection(row));
        // The row is captured by value, so each cell reports its own index and not the loop's last
        // one.
        connect(cell, &QZ_NewHomeSchoolTimeSetPageTableViewCell::tapped, this, [this, row] { rowTapped(row); });
        mCells << cell;
        y += QZ_NewHomeSchoolTimeSetPageTableViewCell::kRowHeight;
        if (isLastOfSection(row)) {
            Parts::line(this)->setGeometry(0, y, width, 1);
            y += 1;
        }
    }

    // The noon reminder's bar.
    band(kHeaderHeight);
    QLabel *title = Parts::label(this, 14);
    title->setObjectName(QStringLiteral("bottomTitleLabel"));
    title->setText(QZ_Localizable::text("午休是否提醒"));
    title->setGeometry(18, y, 200, 50);
    mEachEnabledSwitch = new QZ_SettingSwitch(this);
    mEachEnabledSwitch->setObjectName(QStringLiteral("eachEnabledSwitch"));
    mEachEnabledSwitch->resize(mEachEnabledSwitch->sizeHint());
    mEachEnabledSwitch->move(width - 15 - mEachEnabledSwitch->width(), y + (50 - mEachEnabledSwitch->height()) / 2);
    Parts::line(this)->setGeometry(0, y + 50, width, 1);

    mSheet = new GVXMedicationRemindActionSheetView(QRect(0, screen.height(), width, kSheetHeight), this);
    mSheet->setObjectName(QStringLiteral("customActionSheetView"));
    connect(mSheet, &GVXMedicationRemindActionSheetView::medicationRemindActionSheetAddButtonDelegateAction, this,
            &QZ_NewHomeSchoolTimeSetPageViewController::medicationRemindActionSheetAddButtonDelegateAction);
    mSheet->show(); // waits below the screen
}

// Looks the config up afresh at each call, so it follows the watch selected at that moment. It
// returns a reference to the manager's config and not a copy.
static QZ_NewHomeSchoolConfigModel &currentConfig()
{
    const QVariantMap device = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    return QZ_NewHomeSchoolManager::shareManager()->getConfigDicByWearId(QZ_WearerKey::keyOf(device.value(QZ_SocketKeys::kWearID)));
}

void QZ_NewHomeSchoolTimeSetPageViewController::viewWillAppear()
{
    loadBuffer();
}

// Replaces the whole buffer, so edits not yet saved are lost whenever the page appears again. The
// switch follows the morning arrival's flag, and any value but "1" shows as off.
void QZ_NewHomeSchoolTimeSetPageViewController::loadBuffer()
{
    const QZ_NewHomeSchoolConfigModel &config = currentConfig();
    mBuffer = QZ_HomeSchoolTimeBuffer::fromConfig(config);
    mEachEnabledSwitch->setChecked(config.homeSchoolTimeInfo.morningInSchoolTime.eachEnabled == QLatin1String("1"));
    reloadTable();
}

void QZ_NewHomeSchoolTimeSetPageViewController::reloadTable()
{
    for (int row = 0; row < QZ_HomeSchoolTimeBuffer::RowCount; ++row)
        mCells.at(row)->contentLabel()->setText(mBuffer.time(row));
    mCells.at(kRepeatRow)->contentLabel()->setText(QZ_CommonMethod::repeatTimeToRepeatTextFromDay(mBuffer.mask(), 0));
}

void QZ_NewHomeSchoolTimeSetPageViewController::rowTapped(int row)
{
    // Set before anything opens, because showDatePicker and mDateChanged use it to find the time
    // they read and write.
    mSelectedRow = row;
    if (row == kRepeatRow)
        showWeekdaySheet();
    else
        showDatePicker();
}

// ---- the picker ----

void QZ_NewHomeSchoolTimeSetPageViewController::showDatePicker()
{
    // A picker that is already open is reused: a tap on another time row only points it at that
    // row and loads that row's time.
    if (!mPicker) {
        mPicker = new QZ_PickerPanel(QZ_PickerPanel::Form::Time, kPickerHeight, height(), this);
        mPicker->setObjectName(QStringLiteral("mDatePickerView"));
        mPicker->setBackdropColor(QZ_AppColors::kPickerShade);
        mPicker->setPickerColors(Qt::white, Qt::black);
        mPicker->setClosesOnBackdropTap(true);
        connect(mPicker, &QZ_PickerPanel::valueChanged, this, &QZ_NewHomeSchoolTimeSetPageViewController::mDateChanged);
        connect(mPicker, &QZ_PickerPanel::closeRequested, this, &QZ_NewHomeSchoolTimeSetPageViewController::cancelDatePicker);
        mPicker->show();
    }
    mSheet->hideActionSheetView();
    mPicker->setSlideMsecs(300);
    mPicker->slideUp();
    const QTime shown = QTime::fromString(mBuffer.time(mSelectedRow), QStringLiteral("HH:mm"));
    // An empty row takes the time of day the picker opens on.
    mPicker->setTime(shown.isValid() ? shown : QZ_Clock::now().time());
    // Writes the shown time to the buffer at once, without waiting for a turn of the wheel. An
    // empty row opened at 07:45 therefore holds "07:45" even if the picker is closed untouched.
    mDateChanged();
}

void QZ_NewHomeSchoolTimeSetPageViewController::mDateChanged()
{
    // Without an open picker there is no time to read, and the range check keeps the weekday row
    // from being written as a time.
    if (!mPicker || mSelectedRow < 0 || mSelectedRow >= QZ_HomeSchoolTimeBuffer::RowCount)
        return;
    mBuffer.setTime(mSelectedRow, mPicker->time().toString(QStringLiteral("HH:mm")));
    reloadTable();
}

// Closes the picker but undoes nothing: the times it has written stay in the buffer. Calling it
// with no picker open does nothing, so other actions can call it freely.
void QZ_NewHomeSchoolTimeSetPageViewController::cancelDatePicker()
{
    if (!mPicker)
        return;
    QZ_PickerPanel *closing = mPicker;
    // Cleared before the slide starts, so a second call returns early and a tap on a time row
    // during the slide builds a new panel instead of reusing the one about to be deleted.
    mPicker = nullptr;
    closing->setSlideMsecs(600);
    // Connected before the slide begins so that its end is not missed. The panel is deleted
    // through the event loop, since it is still emitting its own signal at that point.
    connect(closing, &QZ_PickerPanel::slideDownFinished, closing, &QObject::deleteLater);
    closing->slideDown();
}

void QZ_NewHomeSchoolTimeSetPageViewController::mousePressEvent(QMouseEvent *event)
{
    // A touch on the page's background closes the picker.
    cancelDatePicker();
    QZ_BaseViewController::mousePressEvent(event);
}

// ---- the weekdays ----

void QZ_NewHomeSchoolTimeSetPageViewController::showWeekdaySheet()
{
    cancelDatePicker();
    // The same second argument, 0, goes to all three conversions of the mask, here, in the row's
    // text and on the way back, so that they agree on the days.
    mSheet->setDefaultSelect(QZ_CommonMethod::repeatTimeToSelectedDayArrayFromDay(mBuffer.mask(), 0));
    // The picker is created after the sheet and so stacks above it; raising the sheet keeps it in
    // front of a picker that is still sliding away.
    mSheet->raise();
    mSheet->showActionSheetView();
}

// The chosen days replace the whole mask, locally; nothing is sent until the page is saved.
void QZ_NewHomeSchoolTimeSetPageViewController::medicationRemindActionSheetAddButtonDelegateAction(const QStringList &days)
{
    mBuffer.setMask(QZ_CommonMethod::selectedDayArrayToRepeatTimeFromDay(days, 0));
    reloadTable();
}

// ---- saving ----

bool QZ_NewHomeSchoolTimeSetPageViewController::checkDataValidation() const
{
    if (mBuffer.isValid())
        return true;
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("请设置合理时间。"),
                                      {QZ_Localizable::text("确定")});
    return false;
}

void QZ_NewHomeSchoolTimeSetPageViewController::saveButtonAction()
{
    cancelDatePicker();
    mSheet->hideActionSheetView();
    // The times are checked first, so bad times raise their alert without the network being asked.
    if (!checkDataValidation() || !QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    const QVariantMap device = QZ_GlobalData::shareQZData()->mCurDeviceInfo();
    const QZ_NewHomeSchoolConfigModel &config = currentConfig();
    // The switch is read only now, because its state is not kept in the buffer as the times and
    // weekdays are. The current config goes in along with the edits.
    QZ_NewHomeSchoolManager::shareManager()->savePeriodToServer(
        mBuffer.toPeriods(config, QZ_WearerKey::keyOf(device.value(QZ_SocketKeys::kWearID)),
                          device.value(QZ_SocketKeys::kImei).toString(), mEachEnabledSwitch->isChecked()));
    mNetHud.show();
}

void QZ_NewHomeSchoolTimeSetPageViewController::homeSchoolResponse(const QZ_HomeSchoolAnswer &answer)
{
    // Answers to other requests must not hide the indicator or close the page.
    if (answer.request != QZ_HomeSchoolAnswer::Request::SavePeriods)
        return;
    mNetHud.hide();
    // After a failure the page stays open with the buffer untouched, so the user can save again.
    if (!answer.succeeded)
        return;
    // Shown on the key window and not on this page, because the page is left right afterwards.
    RVZPromptView::showInfo(QZ_Localizable::text("保存成功"), Qt::black, QZ_KeyWindow::window(), true, 1.0);
    QZ_NewHomeSchoolManager::shareManager()->resetHomeShoolManagerOf(currentConfig());
    naviBackBtnAction();
}

void QZ_NewHomeSchoolTimeSetPageViewController::naviBackBtnAction()
{
    cancelDatePicker();
    QZ_BaseViewController::naviBackBtnAction();
}

// After a dropped link the save's answer may not come, so the indicator is hidden here too;
// otherwise it could stay up.
void QZ_NewHomeSchoolTimeSetPageViewController::handleSocketDisconnect(const QZ_LinkDropped &dropped)
{
    QZ_BaseViewController::handleSocketDisconnect(dropped);
    mNetHud.hide();
}
