#pragma once

#include "QZ_TapRow.h"

class QLabel;

// The place row of the home-school main page (80 points): icon, title, the place's address on
// one line under it and an arrow 15 points from the screen's right edge. Filled by its owner.
class QZ_NewHomeSchoolMainPageTableViewCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 80;

    explicit QZ_NewHomeSchoolMainPageTableViewCell(QWidget *parent = nullptr);

    QLabel *iconImageView() const { return mIcon; }
    QLabel *titleLabel() const { return mTitle; }
    QLabel *contentLabel() const { return mContent; }
    QLabel *arrowImageView() const { return mArrow; }
    QLabel *separateLineImageView() const { return mLine; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    QLabel *mIcon;
    QLabel *mTitle;
    QLabel *mContent;
    QLabel *mArrow;
    QLabel *mLine;
};
