#pragma once

#include "QZ_NewFnsTableViewCell.h"

// A phone-book row: the number row with a badge of where the entry comes from (0 a friend, 1 the
// app, any other value the watch) left of the clear button.
class QZ_ContactTableViewCell : public QZ_NewFnsTableViewCell {
    Q_OBJECT
public:
    static constexpr int kBadgeSide = 23;

    explicit QZ_ContactTableViewCell(const QSize &contentSize, QWidget *parent = nullptr);

    int mContactType() const { return mContactType_; }
    void setMContactType(int type);
    QLabel *mTypeImgview() const { return mTypeImgview_; }

private:
    QLabel *mTypeImgview_;
    int mContactType_ = -1;
};
