#pragma once

#include "QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell.h"

// The address row (90 points): the icon, the title and under it the address on up to two lines.
class QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell : public QZ_NewHomeSchoolAddressInfoPageDetailTableViewCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 90;

    explicit QZ_NewHomeSchoolAddressInfoPageDetailAddressTableViewCell(QWidget *parent = nullptr);

    QLabel *contentLabel() const { return mContent; }

protected:
    void layoutSubviews() override;

private:
    QLabel *mContent;
};
