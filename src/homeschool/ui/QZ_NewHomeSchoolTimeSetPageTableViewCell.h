#pragma once

#include "QZ_TapRow.h"

class QLabel;

// A row of the time-set page (50 points): the caption, the value right-aligned before the arrow
// and the bottom line, which the page hides on a group's last row.
class QZ_NewHomeSchoolTimeSetPageTableViewCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;

    explicit QZ_NewHomeSchoolTimeSetPageTableViewCell(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return mTitle; }
    QLabel *contentLabel() const { return mContent; }
    QLabel *arrowImageView() const { return mArrow; }
    QLabel *separateLineImageView() const { return mLine; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void layoutSubviews();

    QLabel *mTitle;
    QLabel *mContent;
    QLabel *mArrow;
    QLabel *mLine;
};
