#pragma once

#include "QZ_RegistrationPost.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QZ_FunctionRouter;
class QWidget;
struct QZ_ReplyEvent;

// The login a host application offers its users: the host's login name becomes an account of
// this service ("nimbrose_<name>", its digest the password), registered over HTTP the first time
// the device server does not know it and then logged in again. The host hears the outcome through
// its result delegate; a good login, and its first bound watch, open the map in the host's screen.
class QZ_HostLogin : public QObject {
    Q_OBJECT
public:
    // The host application's result delegate; empty when the host takes no reports.
    using SdkResultDelegate = std::function<void(int code, const QString &message)>;

    // The router opens the map; `logout` ends another account's session first.
    QZ_HostLogin(QZ_FunctionRouter &router, std::function<void()> logout);
    ~QZ_HostLogin() override;

    void qzlibSdkLoginWithPasswordWithEmailWithParentVCWithResultDelegate(const QString &loginName,
                                                                         const QString &password,
                                                                         const QString &email, QWidget *parentVC,
                                                                         SdkResultDelegate delegate);
    void httpCall_registerForSDK();
    void afterAddDevice();
    void postNotificationAfterScancode();
    QString mSdkLoginId() const { return mSdkLoginId_; }
    QString mSdkPassword() const { return mSdkPassword_; }

private:
    void handleLoginReply(const QZ_ReplyEvent &reply);
    void handleWatchBound(bool bound);
    void thirdRegister_requestFinished(const QZ_RegistrationPost &post);
    void reportSdkResult(int code, const QString &message);

    QZ_FunctionRouter &mRouter;
    std::function<void()> mLogout;
    QPointer<QWidget> mSdkLoginParentVC;
    SdkResultDelegate mSdkOutDelegate;
    QString mSdkLoginemail;
    QString mSdkLoginId_;
    QString mSdkPassword_;
    int mSdkBusy = 0;
    QPointer<QZ_RegistrationPost> mSdkRegistration;
};
