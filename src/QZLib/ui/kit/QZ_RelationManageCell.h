#pragma once

#include "QZ_TapRow.h"

class QLabel;
class QPushButton;

// One member row of a watch's member list: the transfer column left of the row (shown while
// editing), the member panel (number badge, relation picture, name, phone) and the unbind column.
// The second device family's member row derives from it and reaches its parts by the getters.
class QZ_RelationManageCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    static constexpr int kColumnWidth = 60;

    explicit QZ_RelationManageCell(int contentWidth, QWidget *parent = nullptr);

    QWidget *mLeftView() const { return mLeftView_; }
    QLabel *mLeftTitleLabel() const { return mLeftTitleLabel_; }
    QPushButton *mTransferBtn() const { return mTransferBtn_; }
    QWidget *mMiddelView() const { return mMiddelView_; }
    QLabel *mIndexLabel() const { return mIndexLabel_; }
    QLabel *mPicImgview() const { return mPicImgview_; }
    QLabel *mNameLabel() const { return mNameLabel_; }
    QLabel *mPhoneLabel() const { return mPhoneLabel_; }
    QWidget *mRightView() const { return mRightView_; }
    QPushButton *mUnbindBtn() const { return mUnbindBtn_; }
    QLabel *rightTitleLabel() const { return mRightTitleLabel_; }

    // Sets a column's caption in the largest type in which each of its words fits the column.
    static void setCaption(QLabel *caption, const QString &text);

    bool isEditing() const { return mIsEditing; }
    // Editing shows the transfer and unbind columns and moves the member panel right.
    virtual void setIsEditing(bool editing);
    // The selected look: beige panel, orange transfer column, white caption, pressed arrow.
    void setSelectedLook(bool selected);
    void setIndexColor(const QColor &color);

protected:
    // A tap counts on the member panel.
    bool isTapArea(const QPoint &point) const override;

private:
    QWidget *mLeftView_;
    QLabel *mLeftTitleLabel_;
    QPushButton *mTransferBtn_;
    QWidget *mMiddelView_;
    QLabel *mIndexLabel_;
    QLabel *mPicImgview_;
    QLabel *mNameLabel_;
    QLabel *mPhoneLabel_;
    QWidget *mRightView_;
    QPushButton *mUnbindBtn_;
    QLabel *mRightTitleLabel_ = nullptr;
    bool mIsEditing = false;
};
