#pragma once

#include "QZ_TapRow.h"

class QLabel;
class QPushButton;

// One row of a numbers list: the row number on its coloured badge, the head picture in its frame,
// the name, the number and the clear button. The owner of the list fills it and connects the
// button; a tap on the row outside the button reports tapped(). The phone book's contact row
// derives from it.
class QZ_NewFnsTableViewCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 63;

    explicit QZ_NewFnsTableViewCell(const QSize &contentSize, QWidget *parent = nullptr);

    QLabel *mIndexLabel() const { return mIndexLabel_; }
    void setMIndexLabel(QLabel *label) { mIndexLabel_ = label; }
    QLabel *mHeadImgview() const { return mHeadImgview_; }
    void setMHeadImgview(QLabel *view) { mHeadImgview_ = view; }
    QLabel *mNameLabel() const { return mNameLabel_; }
    void setMNameLabel(QLabel *label) { mNameLabel_ = label; }
    QLabel *mPhoneLabel() const { return mPhoneLabel_; }
    void setMPhoneLabel(QLabel *label) { mPhoneLabel_ = label; }
    QPushButton *mClearBtn() const { return mClearBtn_; }
    void setMClearBtn(QPushButton *button) { mClearBtn_ = button; }

    // The badge's colour behind the row number.
    void setIndexColor(const QColor &color);

private:
    QLabel *mIndexLabel_;
    QLabel *mHeadImgview_;
    QLabel *mNameLabel_;
    QLabel *mPhoneLabel_;
    QPushButton *mClearBtn_;
};
