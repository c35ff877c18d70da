// The activity page's date panel: a day of the loaded span, picked on the kit's sliding picker.
#include "QZ_ActivityViewController.h"
#include "QZ_Clock.h"
#include "QZ_Localizable.h"
#include "QZ_PickerPanel.h"

#include <QPushButton>

namespace {
const QColor kDim(0, 0, 0, 51);
}

void QZ_ActivityViewController::calendarButtonTapped()
{
    if (mDatePanel && mDatePanel->isUp())
        showOneDateAction();
    else
        selectDateAction();
}

void QZ_ActivityViewController::buildDatePanel()
{
    // Built once per screen; its value is now at first and afterwards the last choice.
    mDatePanel = new QZ_PickerPanel(QZ_PickerPanel::Form::Date, kPickerHeight, height(), this);
    mDatePanel->setObjectName(QStringLiteral("activityDatePanel"));
    mPickedDate = QZ_Clock::now().date();
    mDatePanel->setClosesOnBackdropTap(true);
    connect(mDatePanel, &QZ_PickerPanel::valueChanged, this, &QZ_ActivityViewController::datePickerValueChanged);
    connect(mDatePanel, &QZ_PickerPanel::closeRequested, this, &QZ_ActivityViewController::closeDatePanel);
    // The rest of the screen dims once the panel is up.
    connect(mDatePanel, &QZ_PickerPanel::slideUpFinished, mDatePanel, [panel = mDatePanel] { panel->setBackdropColor(kDim); });
}

void QZ_ActivityViewController::selectDateAction()
{
    cancelSetTargetAction();
    if (!mDatePanel)
        buildDatePanel();
    const QDate now = QZ_Clock::now().date();
    mDatePanel->setDateRange(QZ_ActivityDays::dateOfDayText(mLastRequestTime_), now);
    mDatePanel->setDate(std::min(mPickedDate, now));
    mDatePanel->setBackdropColor(Qt::transparent);
    mDatePanel->show();
    mDatePanel->raise();
    mDatePanel->slideUp();
    mCalendarBtn->setText(QZ_Localizable::text("确定"));
}

void QZ_ActivityViewController::datePickerValueChanged()
{
    const QDate now = QZ_Clock::now().date();
    if (mDatePanel->date() > now)
        mDatePanel->setDate(now);
    mPickedDate = mDatePanel->date();
}

void QZ_ActivityViewController::closeDatePanel()
{
    mCalendarBtn->setText(QZ_Localizable::text("日历"));
    if (mDatePanel) {
        mDatePanel->setBackdropColor(Qt::transparent);
        mDatePanel->slideDown();
    }
}

void QZ_ActivityViewController::showOneDateAction()
{
    closeDatePanel();
    const QDate picked = mDatePanel ? mDatePanel->date() : mPickedDate;
    mPickedDate = picked;
    const QDate now = QZ_Clock::now().date();
    if (!picked.isValid() || picked > now) {
        mShowTimeStr_ = QZ_ActivityDays::dayText(now);
        showActivity();
        return;
    }
    mShowTimeStr_ = QZ_ActivityDays::dayText(picked);
    const QDate lastStored = QZ_ActivityDays::dateOfDayText(mActivityArr_.lastDay());
    // Asked again, the reply replaces these days and shows the page.
    if (lastStored.isValid() && lastStored > picked
        && socketCall_getOneMonthActivity(picked.toString(QStringLiteral("yyyyMMdd")), mActivityArr_.lastDay()))
        return;
    showActivity();
}
