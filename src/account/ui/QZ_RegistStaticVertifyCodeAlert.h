#pragma once

#include "QZ_CustomBasePopView.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QZ_AccountRequest;
class QZ_BusyIndicatorView;
class QZ_CaptchaImagePost;

// The image code that stands before a registration's SMS code: the pop-up shows the picture the
// account service draws for the phone number ("/registration_img"), with a spinner while it loads
// and a refresh button, and sends the four typed characters ("/img_code"). Once the service
// accepts them it has sent the SMS code: the delegate hears staticVertifyCodeSuccess and the
// pop-up closes.
class QZ_RegistStaticVertifyCodeAlert : public QZ_CustomBasePopView {
    Q_OBJECT
public:
    static constexpr int kCodeLength = 4;

    // Shown at once on the key window. A delegate with a staticVertifyCodeSuccess slot taking the
    // pop-up is told of the accepted code.
    static QZ_RegistStaticVertifyCodeAlert *customPopViewWithDelegateWithImeiWithMoblie(QObject *delegate,
                                                                                     const QString &imei,
                                                                                     const QString &mobile);
    ~QZ_RegistStaticVertifyCodeAlert() override;

    void commitBtnAction();
    void refreshAction();

signals:
    void staticVertifyCodeSuccess(QZ_RegistStaticVertifyCodeAlert *alert);

protected:
    void createSubView() override;

private:
    explicit QZ_RegistStaticVertifyCodeAlert(const QString &mobile);
    void getNewVertifyCodeImg();
    void vertifyCodeRequest();
    void imageRequestFinished(QZ_CaptchaImagePost *request);
    void codeRequestFinished(QZ_AccountRequest *request);

    QString mMoble;
    QLineEdit *mVertifyCodeTF = nullptr;
    QLabel *mVertifyCodeImg = nullptr;
    QZ_BusyIndicatorView *refreshIndicatorView = nullptr;
    QPushButton *refreshBtn = nullptr;
    QPointer<QZ_CaptchaImagePost> mVertifyCodeImghttpRequest;
    QPointer<QZ_AccountRequest> mVertifyCodehttpRequest;
};
