#pragma once

#include "QZ_BaseEditViewController.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QZ_AccountFormRequest;

// Second step of a password reset: the new password twice and the code the service sent set the
// new password (opt 5 "/password_resetEx"). On success the saved password is forgotten and the
// flow goes back to the login screen.
class QZ_ResetPasswordViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr int kPasswordMinLen = 6;
    static constexpr int kPasswordMaxLen = 16;
    static constexpr int kCodeMaxLen = 6;

    explicit QZ_ResetPasswordViewController(QWidget *parent = nullptr);

    QString mLoginId() const { return mLoginId_; }
    void setMLoginId(const QString &loginId) { mLoginId_ = loginId; }

    void modifyAction();
    bool textFieldShouldReturn(QLineEdit *field) override;
    void textFieldDidEndEditing(QLineEdit *field) override;

protected:
    void viewDidLoad() override;

private:
    void initViewElements();
    QString firstProblem() const;
    void httpCall_Resetpassword();

    QFrame *mSepLine1 = nullptr;
    QFrame *mSepLine2 = nullptr;
    QFrame *mSepLine3 = nullptr;
    QFrame *mSepLine4 = nullptr;
    QLabel *mNewTitleLabel = nullptr;
    QLabel *mConfirmTitleLabel = nullptr;
    QLabel *mVerifyTitleLabel = nullptr;
    QLineEdit *mNewPassField = nullptr;
    QLineEdit *mConfirmPassField = nullptr;
    QLineEdit *mVerifyCodeField = nullptr;
    QPushButton *mModifyBtn = nullptr;
    QZ_AccountFormRequest *httpRequest = nullptr;
    QString mLoginId_;
};
