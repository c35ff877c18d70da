#pragma once

#include "QZ_BaseEditViewController.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Changes the logged-in guardian's password over the device server (U_PASSWORD, request 8003).
// The old password is checked on the phone against the current login's. A changed password is
// forgotten with automatic login and the guardian is logged out at once, so the next login uses
// the new one. Function 27 of the router, in a presented flow.
class QZ_ModifyPasswordViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr int kPasswordMinLen = 6;
    static constexpr int kPasswordMaxLen = 16;
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;

    explicit QZ_ModifyPasswordViewController(QWidget *parent = nullptr);
    ~QZ_ModifyPasswordViewController() override;

    void modifyAction();
    bool textFieldShouldReturn(QLineEdit *field) override;
    void textFieldDidEndEditing(QLineEdit *field) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void initViewElements();
    QString firstProblem() const;
    void socketCall_modifyPassword();
    void passwordAnswered(const QZ_ReplyEvent &reply);
    void hideNetHud();

    QFrame *mSepLine1 = nullptr;
    QFrame *mSepLine2 = nullptr;
    QFrame *mSepLine3 = nullptr;
    QFrame *mSepLine4 = nullptr;
    QLabel *mOldPassLabel = nullptr;
    QLabel *mNewPassLabel = nullptr;
    QLabel *mConfirmPassLabel = nullptr;
    QLineEdit *mOldPassField = nullptr;
    QLineEdit *mNewPassField = nullptr;
    QLineEdit *mConfirmPassField = nullptr;
    QPushButton *mModifyBtn = nullptr;
    int mNetHud = 0;
};
