#pragma once

#include <QWebEnginePage>

class QZ_WebViewDelegate;

// A page held to the application's rules: only http(s) navigations, each shown to the delegate
// first; script alerts handed to the delegate without blocking; confirm and prompt answer cancel.
// What a page writes to its console is the page's own business (a page may well lack a function
// the application calls in every page): it goes to the category "qz.web.console", off by default.
class QZ_WebEnginePage : public QWebEnginePage {
    Q_OBJECT
public:
    QZ_WebEnginePage(QWebEngineProfile *profile, QObject *parent);

    void setDelegate(QZ_WebViewDelegate *delegate) { mDelegate = delegate; }
    static bool isWebScheme(const QUrl &url);
    // The next main-frame document given as text (a data address) is the owner's own and loads.
    void allowNextHtml() { mHtmlAllowed = true; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    void refuseFeature(const QUrl &origin, Feature feature);

    QZ_WebViewDelegate *mDelegate = nullptr;
    bool mHtmlAllowed = false;
};
