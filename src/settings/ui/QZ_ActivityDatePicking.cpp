/*
 * Runs a sliding date panel over a page and remembers the day last chosen on it.
 * selectDateAction() builds the panel on first use, renews its range and slides it up; changes of
 * the wheel flow into mPickedDate, and takePickedDate() slides the panel down and returns the day.
 * The calendar button's title changes along with the panel.
 */
#include "QZ_ActivityDatePicking.h"

#include "QZ_AppColors.h"
#include "QZ_Clock.h"
#include "QZ_Localizable.h"
#include "QZ_PickerPanel.h"

#include <QPushButton>

namespace {
}

QZ_ActivityDatePicking::QZ_ActivityDatePicking(QPushButton *calendarButton, QWidget *page)
    : QObject(page), mCalendarBtn(calendarButton), mPage(page)
{
}

bool QZ_ActivityDatePicking::isUp() const
{
    // There is no panel before the first selectDateAction(), which counts as not up.
    return mDatePanel && mDatePanel->isUp();
}

void QZ_ActivityDatePicking::buildDatePanel()
{
    // Built once per page; its value is now at first and afterwards the last choice.
    mDatePanel = new QZ_PickerPanel(QZ_PickerPanel::Form::Date, kPickerHeight, mPage->height(), mPage);
    mDatePanel->setObjectName(QStringLiteral("activityDatePanel"));
    mPickedDate = QZ_Clock::now().date();
    mDatePanel->setClosesOnBackdropTap(true);
    connect(mDatePanel, &QZ_PickerPanel::valueChanged, this, &QZ_ActivityDatePicking::datePickerValueChanged);
    connect(mDatePanel, &QZ_PickerPanel::closeRequested, this, &QZ_ActivityDatePicking::closeDatePanel);
    // The rest of the page dims once the panel is up.
    connect(mDatePanel, &QZ_PickerPanel::slideUpFinished, mDatePanel, [panel = mDatePanel] { panel->setBackdropColor(QZ_AppColors::kPanelShade); });
}

void QZ_ActivityDatePicking::selectDateAction(const QDate &spanStart)
{
    if (!mDatePanel)
        buildDatePanel();
    const QDate now = QZ_Clock::now().date();
    // The range is renewed on each opening because today moves on while the panel lives, and it is
    // set before the date so that the date is placed within the new limits.
    mDatePanel->setDateRange(spanStart, now);
    mDatePanel->setDate(std::min(mPickedDate, now));
    // The backdrop starts clear and is shaded only when slideUpFinished arrives.
    mDatePanel->setBackdropColor(Qt::transparent);
    mDatePanel->show();
    mDatePanel->raise();
    mDatePanel->slideUp();
    mCalendarBtn->setText(QZ_Localizable::text("确定"));
}

void QZ_ActivityDatePicking::datePickerValueChanged()
{
    const QDate now = QZ_Clock::now().date();
    // A day after today is set back in the panel itself, so the panel and mPickedDate agree.
    if (mDatePanel->date() > now)
        mDatePanel->setDate(now);
    mPickedDate = mDatePanel->date();
}

void QZ_ActivityDatePicking::closeDatePanel()
{
    mCalendarBtn->setText(QZ_Localizable::text("日历"));
    if (mDatePanel) {
        mDatePanel->setBackdropColor(Qt::transparent);
        mDatePanel->slideDown();
    }
}

QDate QZ_ActivityDatePicking::takePickedDate()
{
    closeDatePanel();
    // The panel is slid down but not deleted, so its date can still be read. If it was never
    // built, the result is the null date mPickedDate starts with.
    mPickedDate = mDatePanel ? mDatePanel->date() : mPickedDate;
    return mPickedDate;
}
