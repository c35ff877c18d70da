#pragma once

#include "QZ_InfoTabWebScreen.h"

#include <QPointer>

class QZ_AccountRequest;

// The discovery tab: the news host's "find-<phone>.html" for the guardian's phone number, loaded
// on every appearance. The number is first the device records' guardian number, read when the
// view loads (none while logged out); logged in, each appearance also asks the account service
// for the member's phone ("/member_info", silent), and a valid one reloads the page for it. Only
// an all-digit phone number ever reaches the page name. Partner links open under the partner's
// title.
class QZ_DiscoveryViewController : public QZ_InfoTabWebScreen {
    Q_OBJECT
public:
    explicit QZ_DiscoveryViewController(QWidget *parent = nullptr);
    ~QZ_DiscoveryViewController() override;

    QString mPhoneStr() const { return mPhoneStr_; }
    QString mWebUrlStr() const { return mWebUrlStr_; }

    void callNet_GetPersonalInfomation();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidDisappear() override;

    QString linkTitle(const QUrl &url) const override;
    int linkShowType() const override { return 0; }

private:
    void getPerInfo_requestFinished(const QZ_AccountRequest &request);
    static bool isPagePhone(const QString &phone);
    static QString pageAddress(const QString &phone);

    QString mPhoneStr_;
    QPointer<QZ_AccountRequest> httpRequest;
    QString mWebUrlStr_;
};
