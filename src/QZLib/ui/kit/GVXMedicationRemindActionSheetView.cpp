/*
 * Keeps the ticked weekdays as a list of strings, each one higher than its row, and draws the
 * ticks from that list. A tap toggles a day in the list and reloads the rows. The add button sends
 * the list out as it stands.
 */
#include "GVXMedicationRemindActionSheetView.h"

#include "GVXCustomActionSheetTableViewCell.h"
#include "QZ_ActionSheetLog.h"
#include "QZ_Localizable.h"

#include <QDebug>
#include <QLabel>

namespace {
const QStringList kAllDays{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
}

GVXMedicationRemindActionSheetView::GVXMedicationRemindActionSheetView(const QRect &frame, QWidget *parent)
    : GVXCustomActionSheetView(frame, parent), mCheckRowArray(kAllDays)
{
    setObjectName(QStringLiteral("GVXMedicationRemindActionSheetView"));
    // The titles are set here, where mCheckRowArray is built and virtual calls reach this class's
    // overrides; neither holds inside the base constructor.
    setDataArray({QZ_Localizable::text("周日"), QZ_Localizable::text("周一"), QZ_Localizable::text("周二"),
                  QZ_Localizable::text("周三"), QZ_Localizable::text("周四"), QZ_Localizable::text("周五"),
                  QZ_Localizable::text("周六")});
}

void GVXMedicationRemindActionSheetView::setDefaultSelect(const QStringList &days)
{
    // Unlike setCheckRowArray, which only stores the list, this also redraws the ticks.
    mCheckRowArray = days.isEmpty() ? kAllDays : days;
    reloadData();
}

void GVXMedicationRemindActionSheetView::tableViewCellForRow(GVXCustomActionSheetTableViewCell *cell, int row) const
{
    cell->titleLabel()->setText(dataArray().value(row));
    cell->setChecked(mCheckRowArray.contains(QString::number(row + 1)));
}

void GVXMedicationRemindActionSheetView::tableViewDidSelectRow(int row)
{
    GVXCustomActionSheetView::tableViewDidSelectRow(row);
    const QString day = QString::number(row + 1);
    // A day ticked again moves to the end: from "1" to "7", two taps on row 0 leave "2" to "7",
    // then "1".
    if (mCheckRowArray.contains(day))
        mCheckRowArray.removeAll(day);
    else
        mCheckRowArray.append(day);
    qCDebug(lcActionSheet) << mCheckRowArray;
    reloadData();
}

void GVXMedicationRemindActionSheetView::addButtonAction()
{
    GVXCustomActionSheetView::addButtonAction();
    emit medicationRemindActionSheetAddButtonDelegateAction(mCheckRowArray);
}
