#include "QZ_SettingEditorScreen.h"

#include "GVXMedicationRemindActionSheetView.h"
#include "QZ_AppColors.h"
#include "QZ_CommonMethod.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PickerPanel.h"
#include "QZ_SocketKeys.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"

#include <QPushButton>

namespace {
constexpr int kSheetHeight = 344;
const QColor kPanelBeige(0xf7, 0xf1, 0xe3);
} // namespace

QZ_SettingEditorScreen::QZ_SettingEditorScreen(QWidget *parent) : QZ_BaseViewController(parent) {}

QZ_SettingEditorScreen::~QZ_SettingEditorScreen()
{
    hideNetHud();
}

QZ_PickerPanel *QZ_SettingEditorScreen::timePanel() const
{
    return mTimePanel;
}

bool QZ_SettingEditorScreen::isTimePanelOpen() const
{
    return mTimePanel && !mClosingPanel;
}

GVXMedicationRemindActionSheetView *QZ_SettingEditorScreen::mSelectRepeatView() const
{
    return mSelectRepeatView_;
}

QVariantMap QZ_SettingEditorScreen::selectedDevice() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo();
}

QString QZ_SettingEditorScreen::selectedImei() const
{
    return selectedDevice().value(QZ_SocketKeys::kImei).toString();
}

void QZ_SettingEditorScreen::showNetHud()
{
    hideNetHud();
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
}

void QZ_SettingEditorScreen::hideNetHud()
{
    if (mNetHud != 0)
        QZ_Notifier::instance().hideBusy(mNetHud);
    mNetHud = 0;
}

void QZ_SettingEditorScreen::handleSocketDisconnect(const QZ_LinkDropped &)
{
    hideNetHud();
}

void QZ_SettingEditorScreen::showAlert(const QString &message)
{
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), message, {QZ_Localizable::text("确定")}, {});
}

void QZ_SettingEditorScreen::confirmSavedThenLeave(const QVariantMap &para, qint64 delayMsecs)
{
    const QString message = para.value(QStringLiteral("successMsg")).toString();
    QZ_Notifier::instance().showToast(message.isEmpty() ? QZ_Localizable::text("设置成功") : message);
    QZ_Timing::singleShot(delayMsecs, this, [this] { naviBackBtnAction(); });
}

void QZ_SettingEditorScreen::createSaveButton(std::function<void()> action)
{
    mSaveButton = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), std::move(action));
}

QPushButton *QZ_SettingEditorScreen::createAddButton(std::function<void()> action)
{
    auto *button = new QPushButton(this);
    button->setIcon(QZ_ViewStyle::image(QStringLiteral("qzset_addbtn.png")));
    button->setIconSize(QSize(30, 30));
    button->setFixedHeight(50);
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; }"));
    connect(button, &QPushButton::clicked, this, std::move(action));
    return button;
}

QZ_PickerPanel *QZ_SettingEditorScreen::openTimePanel(const QTime &start, std::function<void()> picked, bool dimmed)
{
    if (isTimePanelOpen())
        return mTimePanel;
    // One panel at a time: the weekday sheet would stay under the picker, dimming the rows.
    hideWeekdaySheet();
    if (mTimePanel)
        mTimePanel->deleteLater(); // still sliding down
    mClosingPanel = false;
    mTimePanel = new QZ_PickerPanel(QZ_PickerPanel::Form::Time, kPickerHeight, dimmed ? qMax(height(), kPickerHeight) : kPickerHeight, this);
    mTimePanel->setTopLine(QZ_AppColors::kLine, 0.5);
    if (dimmed) {
        mTimePanel->setBackdropColor(QZ_AppColors::kTimePanelShade);
        mTimePanel->setPickerColors(Qt::white, Qt::black);
        mTimePanel->setClosesOnBackdropTap(true);
    } else {
        mTimePanel->setPickerColors(kPanelBeige, Qt::black);
        mTimePanel->setCloseButton(QStringLiteral("qzlisten_delete.png"));
    }
    mTimePanel->setTime(start);
    connect(mTimePanel, &QZ_PickerPanel::valueChanged, this, std::move(picked));
    connect(mTimePanel, &QZ_PickerPanel::closeRequested, this, &QZ_SettingEditorScreen::closeTimePanel);
    mTimePanel->show();
    mTimePanel->slideUp();
    return mTimePanel;
}

void QZ_SettingEditorScreen::closeTimePanel()
{
    if (!isTimePanelOpen())
        return;
    mClosingPanel = true;
    QZ_PickerPanel *panel = mTimePanel;
    connect(panel, &QZ_PickerPanel::slideDownFinished, panel, &QObject::deleteLater);
    panel->slideDown();
}

void QZ_SettingEditorScreen::showWeekdaySheet(const QString &mask, std::function<void(const QString &mask)> chosen)
{
    mWeekChosen = std::move(chosen);
    closeTimePanel();
    if (!mSelectRepeatView_) {
        mSelectRepeatView_ = new GVXMedicationRemindActionSheetView(QRect(0, height(), width(), kSheetHeight), this);
        connect(mSelectRepeatView_, &GVXMedicationRemindActionSheetView::medicationRemindActionSheetAddButtonDelegateAction,
                this, [this](const QStringList &days) {
                    if (mWeekChosen)
                        mWeekChosen(QZ_CommonMethod::selectedDayArrayToRepeatTimeFromDay(days, 1));
                });
    }
    mSelectRepeatView_->setDefaultSelect(QZ_CommonMethod::repeatTimeToSelectedDayArrayFromDay(mask, 1));
    mSelectRepeatView_->show();
    mSelectRepeatView_->raise();
    mSelectRepeatView_->showActionSheetView();
}

void QZ_SettingEditorScreen::hideWeekdaySheet()
{
    if (mSelectRepeatView_)
        mSelectRepeatView_->hideActionSheetView();
}
