/*
 * Works through a push payload in two independent parts: the alert text is shown first, then key1
 * chooses an action and key2 gives its target. The action go_url hands a web address to the URL
 * opener, while go_custom goes by the target's prefix to a page inside the application, a
 * second-family change or a video call. The token functions run apart from this, keeping a text
 * form in the session data and passing the raw bytes to two services. No state is held here.
 */
#include "QZ_RemoteNotifications.h"

#include "QZ_BaseViewController.h"
#include "QZ_CustomerServiceChat.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_PushService.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamily.h"
#include "QZ_UrlOpener.h"
#include "QZ_AppEvent.h"
#include "QZ_WearerKey.h"

#include <QDebug>
#include <QUrl>

namespace {
// The second family's push targets, "<word>:<imei>", as the service writes them.
const QLatin1String kSecondFamilyAuth("RX27Auth");
const QLatin1String kSecondFamilyApproval("RX27Approval");
const QLatin1String kSecondFamilyDelete("RX27Delete");

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}
} // namespace

void QZ_RemoteNotifications::handlePayload(const QVariantMap &payload, QWidget *presentOver)
{
    // A payload without aps or alert simply gives an empty value here. Showing an alert does not
    // end the work; the action below is still carried out.
    const QVariant alert = payload.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert"));
    if (QZ_WearerKey::isNonEmptyText(alert))
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), alert.toString(),
                                          {QZ_Localizable::text("确定")});

    const QVariant key1 = payload.value(QStringLiteral("key1"));
    const QVariant key2 = payload.value(QStringLiteral("key2"));
    // An action without a target, or a target without an action, leads to nothing further.
    if (!QZ_WearerKey::isNonEmptyText(key1) || !QZ_WearerKey::isNonEmptyText(key2))
        return;
    const QString action = key1.toString();
    const QString target = key2.toString();

    if (action == QLatin1String("go_url")) {
        // Only web addresses leave the application; any other scheme in a payload is ignored.
        const QUrl url(target, QUrl::StrictMode);
        // Strict parsing leaves a malformed target invalid instead of repairing it, so it ends in
        // the warning.
        if (isWebAddress(url))
            QZ_UrlOpener::openURL(url);
        else
            qWarning().noquote() << "push payload: not a web address, not opened:" << target;
        return;
    }
    if (action != QLatin1String("go_custom"))
        return;

    if (target.startsWith(QLatin1String("http"))) {
        const QUrl url(target, QUrl::StrictMode);
        if (!isWebAddress(url)) {
            qWarning().noquote() << "push payload: not a web address, not opened:" << target;
            return;
        }
        QZ_BaseViewController *page =
            QZ_ScreenFactoryTable::shared().createWebPage(url.toString(), QZ_Localizable::text("露维塔"));
        if (!page) {
            qWarning().noquote() << "push payload: no web page screen registered for" << target;
            return;
        }
        // The page becomes the root of a navigation controller of its own, which is presented over
        // the given widget instead of being pushed onto an existing stack.
        auto *navigation = new QZ_NavigationController(page);
        navigation->presentIn(presentOver);
    } else if (target.startsWith(kSecondFamilyAuth) || target.startsWith(kSecondFamilyDelete)
               || target.startsWith(kSecondFamilyApproval)) {
        // The text after the first colon is the IMEI: "RX27Delete:12" gives "12". A bare word, or
        // one with nothing after the colon, is dropped before any event goes out.
        const QStringList parts = target.split(QLatin1Char(':'));
        if (parts.size() < 2 || parts.at(1).isEmpty())
            return;
        // An approval keeps its own kind: the screens of an approved device stay open.
        const QZ_SecondFamilyPush::Kind kind = target.startsWith(kSecondFamilyAuth) ? QZ_SecondFamilyPush::Kind::Auth
                                               : target.startsWith(kSecondFamilyApproval)
                                                   ? QZ_SecondFamilyPush::Kind::Approval
                                                   : QZ_SecondFamilyPush::Kind::Delete;
        // The event is published whether or not a second family is installed; only the reload of
        // its list needs one.
        QZ_AppEvent<QZ_SecondFamilyPush>::publish({kind, parts.at(1)});
        if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
            family->loadRX27Array();
    } else if (target.startsWith(QLatin1String("RX27Video"))) {
        if (QZ_SecondFamily *family = QZ_SecondFamily::installed())
            family->reLoginEmob();
    }
}

// Each byte gives two digits and keeps its leading zero: the bytes 0A FF become "0aff".
QString QZ_RemoteNotifications::deviceTokenText(const QByteArray &token)
{
    return QString::fromLatin1(token.toHex());
}

// The session keeps the text form, while both services are given the bytes as received, not the
// hex text.
void QZ_RemoteNotifications::onDeviceTokenReceived(const QByteArray &token)
{
    transDeviceToken(deviceTokenText(token));
    QZ_PushService::shared()->registerDeviceToken(token);
    QZ_CustomerServiceChat::shared()->registerDeviceToken(token);
}

void QZ_RemoteNotifications::transDeviceToken(const QString &token)
{
    QZ_GlobalData::shareQZData()->setMDeviceTokenStr(token);
}
