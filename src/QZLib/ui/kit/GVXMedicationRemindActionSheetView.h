#pragma once

#include "GVXCustomActionSheetView.h"

// The weekday sheet: seven rows, Sunday ("1") to Saturday ("7"), any number of them ticked. The add
// button answers with the ticked weekday values in the order they were ticked.
class GVXMedicationRemindActionSheetView : public GVXCustomActionSheetView {
    Q_OBJECT
public:
    GVXMedicationRemindActionSheetView(const QRect &frame, QWidget *parent = nullptr);

    // The ticked days; none given (or an empty list) ticks all seven.
    void setDefaultSelect(const QStringList &days);
    QStringList checkRowArray() const { return mCheckRowArray; }
    void setCheckRowArray(const QStringList &days) { mCheckRowArray = days; }

    void addButtonAction() override;

signals:
    void medicationRemindActionSheetAddButtonDelegateAction(const QStringList &checkRowArray);

protected:
    void tableViewCellForRow(GVXCustomActionSheetTableViewCell *cell, int row) const override;
    void tableViewDidSelectRow(int row) override;

private:
    QStringList mCheckRowArray;
};
