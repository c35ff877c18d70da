/*
 * Turns a phone number into the address of the tab's page. Loading the view takes the number from
 * the device records, each appearance loads the page for the number held at that moment, and a
 * logged-in appearance then asks the account service, whose answer may replace the number and load
 * the page a second time. In that order a page is requested at once, without waiting for the
 * account service.
 */
#include "QZ_DiscoveryViewController.h"

#include "QZLib.h"
#include "QZ_AccountOperation.h"
#include "QZ_AccountRequest.h"
#include "QZ_AnalyticsService.h"
#include "QZ_CommonMethod.h"
#include "QZ_DiscoveryPartnerTitle.h"
#include "QZ_NewsWebHost.h"
#include "QZ_Reachability.h"

#include <QRegularExpression>

namespace {
const QString kDiscoveryPageCode = QStringLiteral("F");
} // namespace

QZ_DiscoveryViewController::QZ_DiscoveryViewController(QWidget *parent) : QZ_InfoTabWebScreen(parent)
{
    setObjectName(QStringLiteral("QZ_DiscoveryViewController"));
}

QZ_DiscoveryViewController::~QZ_DiscoveryViewController()
{
    // The QPointer turns null when a finished request has been deleted, so only one that still
    // exists is abandoned.
    if (httpRequest)
        httpRequest->abandon();
}

bool QZ_DiscoveryViewController::isPagePhone(const QString &phone)
{
    // The number names a page: digits only, so it can never change the page's path.
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return QZ_CommonMethod::isValidatePhoneNum(phone) && digits.match(phone).hasMatch();
}

QString QZ_DiscoveryViewController::pageAddress(const QString &phone)
{
    return QZ_NewsWebHost::pageUrl(QStringLiteral("find-%1.html").arg(phone));
}

void QZ_DiscoveryViewController::viewDidLoad()
{
    QZ_InfoTabWebScreen::viewDidLoad();
    mPhoneStr_.clear();
    const QString fromDevices = QZLib::shareQZ()->getUserMobileFromTrackers();
    if (isPagePhone(fromDevices))
        mPhoneStr_ = fromDevices;
}

void QZ_DiscoveryViewController::viewWillAppear()
{
    QZ_InfoTabWebScreen::viewWillAppear();
    const bool loggedIn = QZLib::shareQZ()->hasLoginSuccess();
    // Logged out, the page loaded is "find-.html". viewDidLoad alone reads the device records, so
    // after a later login on the same view the number comes back only with the account answer.
    if (!loggedIn)
        mPhoneStr_.clear();
    mWebUrlStr_ = pageAddress(mPhoneStr_);
    // The load comes first: offline it shows the alert and returns false, so the member request is
    // not tried and the alert does not appear twice.
    if (loadWhenReachable(mWebUrlStr_) && loggedIn)
        callNet_GetPersonalInfomation();
    QZ_AnalyticsService::shared().beginLogPageView(kDiscoveryPageCode);
}

void QZ_DiscoveryViewController::viewDidDisappear()
{
    QZ_InfoTabWebScreen::viewDidDisappear();
    QZ_AnalyticsService::shared().endLogPageView(kDiscoveryPageCode);
}

QString QZ_DiscoveryViewController::linkTitle(const QUrl &url) const
{
    return QZ_DiscoveryPartnerTitle::titleForAddress(url.toString(QUrl::FullyEncoded));
}

void QZ_DiscoveryViewController::callNet_GetPersonalInfomation()
{
    if (!QZ_Reachability::shared()->isReachable()) {
        showNetworkAlert();
        return;
    }
    if (httpRequest)
        httpRequest->abandon();
    QZ_AccountOperation operation = QZ_AccountOperation::memberInfo();
    if (operation.url.isEmpty())
        return;
    auto *request = new QZ_AccountRequest(std::move(operation), this);
    // Silent: the page built from the number known before stays on a failure.
    request->setFeedback({});
    connect(request, &QZ_HttpJob::finished, this, [this, request] {
        // deleteLater keeps the request alive until control returns to the event loop, so the next
        // line can still read it.
        request->deleteLater();
        getPerInfo_requestFinished(*request);
    });
    httpRequest = request;
    request->start();
}

void QZ_DiscoveryViewController::getPerInfo_requestFinished(const QZ_AccountRequest &request)
{
    // A stale key was already renewed by the request itself; nothing is repeated.
    if (!request.isSuccess())
        return;
    const QVariant data = request.data();
    if (data.typeId() != QMetaType::QVariantMap)
        return;
    const QVariant phone = data.toMap().value(QStringLiteral("phone"));
    // The type test is strict: a phone that arrives as a number instead of a string is ignored,
    // and the page already loaded stays.
    if (phone.typeId() != QMetaType::QString || !isPagePhone(phone.toString()))
        return;
    mPhoneStr_ = phone.toString();
    mWebUrlStr_ = pageAddress(mPhoneStr_);
    if (mShowWebView())
        mShowWebView()->load(QUrl(mWebUrlStr_));
}
