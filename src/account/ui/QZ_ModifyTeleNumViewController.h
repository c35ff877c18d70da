#pragma once

#include "QZ_BaseEditViewController.h"

#include <QPointer>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QZ_AccountFormRequest;
class QZ_CodeButtonCountdown;
class QZ_PersonalInfoViewController;

// Changes the account's mobile number: a code for the new number ("/phone_mod_captcha", opt 7,
// then 60 s before another), the code confirmed ("/phone_modify", opt 4); the new number goes
// back to the personal-information screen that opened this one.
class QZ_ModifyTeleNumViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr int kNumberMaxLen = 20;
    static constexpr int kCodeMaxLen = 6;

    explicit QZ_ModifyTeleNumViewController(QWidget *parent = nullptr);

    QString mOldPhoneStr() const { return mOldPhoneStr_; }
    void setMOldPhoneStr(const QString &phone) { mOldPhoneStr_ = phone; }
    void setMLastVC(QZ_PersonalInfoViewController *opener) { mLastVC = opener; }

    void mAuthBtnAction();
    void mCommitBtnAction();
    bool textFieldShouldReturn(QLineEdit *field) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void initLocalizable();
    bool refuseNewNumber() const;
    void callNet_getVerifyCode();
    void callNet_modifyUserPhoneNum();

    QFrame *mSepLine1 = nullptr;
    QFrame *mSepLine2 = nullptr;
    QFrame *mBackView = nullptr;
    QLabel *mOriginalNumLb = nullptr;
    QLabel *mNewNumLb = nullptr;
    QLabel *mAuthCodeLb = nullptr;
    QLineEdit *mOriginalNumTF = nullptr;
    QLineEdit *mNewNumTF = nullptr;
    QLineEdit *mAuthCodeTF = nullptr;
    QPushButton *mAuthCodeBtn = nullptr;
    QPushButton *mCommitBtn = nullptr;
    QZ_CodeButtonCountdown *mCountdown = nullptr;
    QZ_AccountFormRequest *httpRequest = nullptr;
    QString mOldPhoneStr_;
    QPointer<QZ_PersonalInfoViewController> mLastVC;
};
