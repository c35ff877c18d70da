#pragma once

#include "QZ_BaseEditViewController.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QZ_AccountFormRequest;

// First step of a password reset, without a login: the login id goes to the account service,
// which sends a reset code (opt 9 "/password_reset_requestEx"). A reply with data 1 leads to the
// second step; any other success closes this screen with the service's message.
class QZ_ResetPassFirstViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr int kAccountMaxLen = 20;
    static constexpr int kPromptPixels = 14;
    static constexpr int kPromptMinPixels = 9;

    explicit QZ_ResetPassFirstViewController(QWidget *parent = nullptr);

    void nextAction();
    bool textFieldShouldReturn(QLineEdit *field) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initViewElements();
    void httpCall_ResetPassVerify(const QString &loginId);

    QFrame *mSepLine1 = nullptr;
    QFrame *mSepLine2 = nullptr;
    QLabel *mPromptLabel = nullptr;
    QLabel *mTitleLabel = nullptr;
    QLineEdit *mAccountField = nullptr;
    QPushButton *mNextBtn = nullptr;
    QZ_AccountFormRequest *httpRequest = nullptr;
    QString mLoginIdStr;
};
