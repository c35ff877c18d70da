#pragma once

#include "QZ_BaseEditViewController.h"
#include "QZ_RegistrationPost.h"

#include <QPointer>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Size: one screen because the own-account login and the three social logins end in the same device-server
// login and the same reply; a social login only adds its derived account and that account's registration.
// The login screen: the guardian's own account, or a WeChat, QQ or Sina Weibo account mapped to a
// derived account of ours, registered automatically when the device server does not know it.
// Every login goes over the device-server socket; a good reply dismisses the login flow.
class QZ_LoginViewController : public QZ_BaseEditViewController {
    Q_OBJECT
    Q_PROPERTY(bool mIsShowing READ mIsShowing)
public:
    static constexpr int kUserNameMaxLen = 20;
    static constexpr int kPasswordMaxLen = 16;
    static constexpr qint64 kLoginHudMsecs = 360 * 1000;

    explicit QZ_LoginViewController(QWidget *parent = nullptr);
    ~QZ_LoginViewController() override;

    bool mIsShowing() const { return mIsShowing_; }
    QString mLoginIdStr() const { return mLoginIdStr_; }
    QString mOauthValue() const { return mOauthValue_; }

    void loginAction();
    void registerAction();
    void resetPasswordAction();
    void wechatLoginAction();
    void qqLoginAction();
    void sinaLoginAction();
    // The social-login service's own screen closed: Sina Weibo user information decides.
    void didCloseUIViewController();

    // The user name is cleaned at the end of editing; the password stays as typed.
    void textFieldDidEndEditing(QLineEdit *field) override;

    // Derived account of a platform user id for a login type (2 WeChat, 3 QQ, 4 Sina Weibo).
    static QString derivedUserName(const QString &oauthValue, int loginType);
    static QString derivedPassword(const QString &oauthValue);
    static QString reversedStr(const QString &text);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    void buildViews();
    void judgeThirdLogin();
    void socketCall_login();
    void thirdLogin();
    void loginAnswered(const QZ_ReplyEvent &reply);
    void httpCall_registerForThird();
    void thirdRegister_requestFinished(const QZ_RegistrationPost &post);
    void startSocialLogin(int platform, int loginType);
    void showLoginHud(qint64 timeoutMsecs);
    void hideLoginHud();
    void filterTyping(QLineEdit *field, const QString &newText, int maxLen);
    void textFieldEditChanged(QLineEdit *field);
    void fillFieldsFromPreferences();

    QLineEdit *mUsernameField = nullptr;
    QLineEdit *mPasswordField = nullptr;
    QPushButton *mLoginBtn = nullptr;
    QPushButton *mResetPasswordBtn = nullptr;
    QPushButton *mRegisterBtn = nullptr;
    QWidget *mThirdLoginView = nullptr;
    QLabel *mOtherLoginLabel = nullptr;
    QFrame *mSepLeftLabel = nullptr;
    QFrame *mSepRightLabel = nullptr;
    QPushButton *mWechatLoginBtn = nullptr;
    QPushButton *mQQLoginBtn = nullptr;
    QPushButton *mSinaLoginBtn = nullptr;

    QString mLoginIdStr_;
    QString mPasswordStr;
    QString mOauthValue_;
    QString mUserNameShown; // the field texts before the last edit, for refusing an edit
    QString mPasswordShown;
    int mLoginHud = 0; // busy indicator id
    QPointer<QZ_RegistrationPost> httpRequest;
    bool mIsShowing_ = false;
};
