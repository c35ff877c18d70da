#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The login behaviour the data facade offers under its own names but does not own: the session
// implements it and installs itself at start-up (QZ_GlobalData::setSessionFlows). Until one is
// installed the facade's forwards do nothing and answer "no".
class QZ_SessionFlows {
public:
    virtual ~QZ_SessionFlows() = default;

    virtual void autoLogin() = 0;
    virtual void socketCall_login(const QString &trigger) = 0;
    virtual void httpCall_LoginForUUIDWithPass(const QString &loginId, const QString &password) = 0;
    virtual void loginForUid_requestFinished(const QByteArray &replyBody) = 0;
    virtual void httpCall_requestFailed() = 0;
    virtual void loginSuccessWithToken(const QString &token) = 0;
    virtual void showLoginHud() = 0;
    virtual void hideLoginHud() = 0;
    virtual bool isLoginHudShown() const = 0;
    virtual void readSavedPassword(std::function<void(const QString &password)> onRead) = 0;
    virtual void forgetSavedPassword() = 0;
    virtual void saveRegisteredAccount(const QString &loginName, const QString &password) = 0;
    virtual bool hasAutoLoginCredentials() const = 0;
    virtual void closeContLocSwh(std::function<void(int buttonIndex)> answer) = 0;
};
