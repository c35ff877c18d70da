#pragma once

#include "QZ_BaseEditViewController.h"

#include <QPointer>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QZ_AccountFormRequest;
class QZ_CodeButtonCountdown;
class QZ_RegistStaticVertifyCodeAlert;

// Creates an own account. Domestic editions: the user name is an 11-digit phone number proven by
// an SMS code, which the image-code pop-up has the service send ("/phoneRegistration", opt 1).
// Oversea editions: a free user name and an e-mail address (plain "/registration"). On success
// the new name and password are saved for the login screen, automatic login stays off, and the
// screen goes back to the login screen.
class QZ_RegisterViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr int kCodeMaxLen = 6;

    explicit QZ_RegisterViewController(QWidget *parent = nullptr);
    ~QZ_RegisterViewController() override;

    void registerAction();
    void getVerifyAction();
    void viewProtocolAction();

    bool textFieldShouldReturn(QLineEdit *field) override;
    void textFieldDidEndEditing(QLineEdit *field) override;

public slots:
    // The pop-up's answer: the service accepted the image code and sent the SMS code.
    void staticVertifyCodeSuccess(QZ_RegistStaticVertifyCodeAlert *alert);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void initViewElements();
    void limitTyping(QLineEdit *field, int maxLen, bool digitsOnly);
    void httpCall_register();
    void httpCall_usernameRegister();
    void register_requestFinished(const QString &loginName, const QString &password, const QString &successText);

    QFrame *mSepLine1 = nullptr;
    QFrame *mSepLine2 = nullptr;
    QFrame *mSepLine3 = nullptr;
    QFrame *mSepLine4 = nullptr;
    QLabel *mAccountTitleLabel = nullptr;
    QLabel *mPassTitleLabel = nullptr;
    QLabel *mConfirmTitleLabel = nullptr;
    QLabel *mEmailTitleLabel = nullptr;
    QLineEdit *mUsernameField = nullptr;
    QLineEdit *mPasswordField = nullptr;
    QLineEdit *mConfirmField = nullptr;
    QLineEdit *mEmailField = nullptr;
    QPushButton *mVerifyCodeBtn = nullptr;
    QCheckBox *mCheckBtn = nullptr;
    QLabel *mReadLabel = nullptr;
    QPushButton *mViewProtocolBtn = nullptr;
    QPushButton *mRegisterBtn = nullptr;

    QZ_AccountFormRequest *httpRequest = nullptr;
    QZ_CodeButtonCountdown *mCountdown = nullptr;
};
