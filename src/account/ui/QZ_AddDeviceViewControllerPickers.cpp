// The gender and birthday pickers of the watch screen.
#include "QZ_AddDeviceViewController.h"

#include "QZ_AppColors.h"
#include "QZ_Clock.h"
#include "QZ_GlobalData.h"
#include "QZ_PickerPanel.h"
#include "QZ_SocketKeys.h"
#include "QZ_ViewStyle.h"

#include <QPushButton>

namespace {
constexpr int kYearsBack = 100;
const QColor kBackdrop(0, 0, 0, 25);
const QString kBirthdayFormat = QStringLiteral("yyyyMMddHHmmss");

// Both panels look alike: a faint backdrop that closes the panel when tapped, a white picker under
// a thin grey line.
QZ_PickerPanel *makePanel(QZ_PickerPanel::Form form, const QString &objectName, QWidget *screen)
{
    auto *panel = new QZ_PickerPanel(form, QZ_AddDeviceViewController::kPickerHeight, screen->height(), screen);
    panel->setObjectName(objectName);
    panel->setBackdropColor(kBackdrop);
    panel->setPickerColors(Qt::white, QZ_AppColors::kPickerLine);
    panel->setTopLine(QZ_AppColors::kPickerLine, 1);
    panel->setClosesOnBackdropTap(true);
    QObject::connect(panel, &QZ_PickerPanel::closeRequested, panel, &QZ_PickerPanel::slideDown);
    return panel;
}

// The earliest birthday offered: midnight of the same day 100 years ago (28 February for a
// 29 February).
QDateTime earliestBirthday(const QDateTime &now)
{
    return QDateTime(now.date().addYears(-kYearsBack), QTime(0, 0));
}
} // namespace

void QZ_AddDeviceViewController::selectGenderAction()
{
    setFocus(); // editing ends
    if (!mGenderPickerview) {
        mGenderPickerview = makePanel(QZ_PickerPanel::Form::List, QStringLiteral("mGenderPickerview"), this);
        mGenderPickerview->setColumns({{getGenderTitleStr(0), getGenderTitleStr(1), getGenderTitleStr(2)}});
        connect(mGenderPickerview, &QZ_PickerPanel::valueChanged, this,
                [this] { genderChanged(mGenderPickerview->selectedRow()); });
    }
    if (mGenderType >= 0 && mGenderType <= 2)
        mGenderPickerview->selectRow(0, mGenderType);
    mGenderPickerview->raise();
    mGenderPickerview->slideUp();
}

void QZ_AddDeviceViewController::genderChanged(int gender)
{
    mGenderType = gender;
    mGenderSelectBtn->setText(getGenderTitleStr(gender));
    // A photo just taken stays: the gender only decides the default head.
    if (headImageChanged())
        return;
    QImage head;
    if (mShowType_ == Edit)
        head = QZ_GlobalData::shareQZData()->getOneDeviceHeadImg(mDeviceInfo_.value(QZ_SocketKeys::kWearID));
    if (head.isNull())
        head = QZ_ViewStyle::image(gender != 0 ? QStringLiteral("qz_defaultHead_border.png")
                                               : QStringLiteral("qz_defaultHead_girl_border.png"))
                   .toImage();
    setHeadImage(head);
    mOriginalImg = head; // a default head is never uploaded
}

void QZ_AddDeviceViewController::selectBirthdayAction()
{
    setFocus(); // editing ends
    const QDateTime now = QZ_Clock::now();
    if (!mBirthdayPickerview) {
        mBirthdayPickerview = makePanel(QZ_PickerPanel::Form::Date, QStringLiteral("mBirthdayPickerview"), this);
        mBirthdayPickerview->setDateRange(earliestBirthday(now).date(), now.date());
        connect(mBirthdayPickerview, &QZ_PickerPanel::valueChanged, this,
                [this] { birthdayChanged(mBirthdayPickerview->date()); });
    }
    // A stored birthday the picker cannot show opens it on the present moment.
    QDateTime birthday = QDateTime::fromString(mBirthdayStr, kBirthdayFormat);
    if (!birthday.isValid() || birthday > now || birthday < earliestBirthday(now))
        birthday = now;
    mBirthdayPickerview->setDate(birthday.date());
    mBirthdayStr = birthday.toString(kBirthdayFormat);
    showBirthdayTitle();
    mBirthdayPickerview->raise();
    mBirthdayPickerview->slideUp();
}

void QZ_AddDeviceViewController::birthdayChanged(const QDate &date)
{
    mBirthdayStr = date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("000000");
    showBirthdayTitle();
}
