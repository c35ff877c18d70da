/*
 * Decides what a page may do: the constructor wires the engine's signals for permissions, file
 * access, new windows and bad certificates to immediate answers, while navigations, script dialogs
 * and console lines arrive through virtual overrides. Both paths consult one delegate pointer,
 * which may be null, so each use tests it first.
 */
#include "QZ_WebEnginePage.h"

#include "QZ_WebView.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QSslCertificate>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineNewWindowRequest>

namespace {
// The warning threshold leaves debug output off until a logging rule enables it.
Q_LOGGING_CATEGORY(lcPageConsole, "qz.web.console", QtWarningMsg)
} // namespace

QZ_WebEnginePage::QZ_WebEnginePage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
{
    connect(this, &QWebEnginePage::featurePermissionRequested, this, &QZ_WebEnginePage::refuseFeature);
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    // A link meant for another window opens in this one.
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &request) { load(request.requestedUrl()); });
    // The delegate judges the chain as DER bytes, one entry per certificate; with no delegate the
    // answer is a rejection.
    connect(this, &QWebEnginePage::certificateError, this, [this](QWebEngineCertificateError error) {
        QList<QByteArray> chain;
        for (const QSslCertificate &certificate : error.certificateChain())
            chain.append(certificate.toDer());
        const bool trusted = mDelegate && mDelegate->webViewShouldAcceptCertificate(chain, error.url().host());
        if (trusted) {
            error.acceptCertificate();
        } else {
            qWarning() << "web page refused, untrusted certificate for" << error.url().host();
            error.rejectCertificate();
        }
    });
}

bool QZ_WebEnginePage::isWebScheme(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

void QZ_WebEnginePage::refuseFeature(const QUrl &origin, Feature feature)
{
    setFeaturePermission(origin, feature, PermissionDeniedByUser);
}

// Scheme comes first, then frame: mailto: is refused unasked, https in an inner frame loads
// unasked, and https in the main frame is the delegate's choice, or loads if there is none.
bool QZ_WebEnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isWebScheme(url)) {
        // The first blank document of an inner frame is the engine's own; a page sent to a blank
        // one, or to any other scheme, stays where it is.
        if (!isMainFrame && url == QUrl(QStringLiteral("about:blank")))
            return true;
        // setHtml() arrives here as a data address. Clearing the flag spends the permission, so a
        // second one needs allowNextHtml() again; inner frames neither pass nor spend it.
        if (isMainFrame && mHtmlAllowed && url.scheme() == QLatin1String("data")) {
            mHtmlAllowed = false;
            return true;
        }
        qWarning() << "web page navigation refused:" << url.scheme();
        return false;
    }
    if (!isMainFrame || !mDelegate)
        return true;
    return mDelegate->webViewShouldStartLoad(url, type == NavigationTypeLinkClicked);
}

void QZ_WebEnginePage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    if (mDelegate)
        mDelegate->webViewRunJavaScriptAlert(securityOrigin.host(), msg);
}

bool QZ_WebEnginePage::javaScriptConfirm(const QUrl &, const QString &)
{
    return false;
}

// Returning false gives the script null, so the result pointer stays unwritten.
bool QZ_WebEnginePage::javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *)
{
    return false;
}

void QZ_WebEnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                                int lineNumber, const QString &sourceID)
{
    qCDebug(lcPageConsole).noquote() << level << QStringLiteral("%1:%2").arg(sourceID).arg(lineNumber) << message;
}
