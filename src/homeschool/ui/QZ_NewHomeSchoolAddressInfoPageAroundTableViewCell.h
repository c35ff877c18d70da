/*
 * Declares a tappable row that exposes its icon, title and line for the page to fill, while their
 * placing stays private and is repeated whenever the row is resized.
 */
#pragma once

#include "QZ_TapRow.h"

class QLabel;

// A nearby place's row (40 points): the location icon and the place's name.
class QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;

    explicit QZ_NewHomeSchoolAddressInfoPageAroundTableViewCell(QWidget *parent = nullptr);

    QLabel *iconImageView() const { return mIcon; }
    QLabel *titleLabel() const { return mTitle; }
    QLabel *separateLineImageView() const { return mLine; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    QLabel *mIcon;
    QLabel *mTitle;
    QLabel *mLine;
};
