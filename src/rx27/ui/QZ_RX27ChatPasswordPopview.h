#pragma once

#include "QZ_CustomBasePopView.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The monitor password pop-up of a second-family device. In set mode (the administrator) it asks
// for the password twice; in entry mode (another guardian) once, with the hint to ask the
// administrator. Passwords are 6 to 16 characters, typed into secure fields. "确定" answers
// (true, password) once the checks pass; "取消" answers (false, empty). A tap beside the fields
// only ends editing.
class QZ_RX27ChatPasswordPopview : public QZ_CustomBasePopView {
    Q_OBJECT
public:
    static constexpr int kMinLength = 6;
    static constexpr int kMaxLength = 16;
    static constexpr int kSetCardHeight = 192;
    static constexpr int kEntryCardHeight = 147;
    static constexpr int kEditingTop = 64;

    explicit QZ_RX27ChatPasswordPopview(QWidget *parent = nullptr);

    // Set mode (true) or entry mode, then pops the card in on the key window.
    void popShow(bool isAdmin);

    bool mIsAdmin() const { return mIsAdmin_; }
    QLabel *mTitleLabel() const { return mTitleLabel_; }
    QLineEdit *mInputFiled() const { return mInputFiled_; }
    QLineEdit *mConfirmField() const { return mConfirmField_; }
    QWidget *mBottomView() const { return mBottomView_; }
    QPushButton *cancelButton() const { return mCancelBtn; }
    QPushButton *sureButton() const { return mSureBtn; }

    void sureAction();
    void cancelAction();
    void closeSelf();

signals:
    void QZ_RX27ChatPasswordPopview_Close(bool confirmed, const QString &text);

protected:
    void createSubView() override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int cardHeight() const { return mIsAdmin_ ? kSetCardHeight : kEntryCardHeight; }
    void placeCard(bool editing);
    QLineEdit *makeField(int y, const QString &placeholder, const char *name);

    QLabel *mTitleLabel_ = nullptr;
    QLineEdit *mInputFiled_ = nullptr;
    QLineEdit *mConfirmField_ = nullptr;
    QWidget *mBottomView_ = nullptr;
    QPushButton *mCancelBtn = nullptr;
    QPushButton *mSureBtn = nullptr;
    bool mIsAdmin_ = true;
    bool mAnswered = false;
};
