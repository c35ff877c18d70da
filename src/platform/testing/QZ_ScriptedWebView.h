#pragma once

#include "QZ_WebView.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

// A web view whose pages are played by the test: loads and history are recorded, and each load
// starts at once and ends when the test finishes or fails it. Scripts only know "document.title",
// answered on the main loop with the title the test gave the page.
class QZ_ScriptedWebView : public QZ_WebView {
public:
    QZ_ScriptedWebView();
    ~QZ_ScriptedWebView() override;

    QWidget *widget() override { return mWidget; }
    void setDelegate(QZ_WebViewDelegate *delegate) override { mDelegate = delegate; }
    void load(const QUrl &url) override;
    void loadHtml(const QString &html, const QUrl &baseUrl) override;
    void reload() override;
    void stop() override { ++mStops; }
    bool canGoBack() const override { return mIndex > 0; }
    void goBack() override;
    bool canGoForward() const override { return mIndex + 1 < mHistory.size(); }
    void goForward() override;
    QUrl url() const override { return mIndex < 0 ? QUrl() : mHistory.at(mIndex); }
    QString title() const override { return mTitles.value(url()); }
    void setPageLanguage(const QString &language) override { mPageLanguage = language; }
    void evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> result) override;
    void setBridgeReceiver(QZ_WebBridgeReceiver *receiver) override;
    void callPageHandler(const QString &name, const QVariant &data) override { mPageCalls.append({name, data}); }

    // The page plays: a link the user taps (asked of the delegate first), the end of the load in
    // progress, a script alert.
    bool tapLink(const QUrl &url);
    void finishLoad(const QString &pageTitle = {});
    void failLoad(const QString &error = QStringLiteral("failed"), int code = QZ_WebLoadError::Unknown);
    void runAlert(const QString &message);
    // The page calls a native handler over the bridge; false when no receiver hears it.
    bool callNative(const QString &name, const QVariant &data, QZ_WebBridgeReceiver::Response response = {});
    // The page, at its top, pulled down by the user this many points.
    void pullDown(qreal points);

    QList<QUrl> loads() const { return mLoads; }
    QStringList htmlLoads() const { return mHtml; }
    QStringList scripts() const { return mScripts; }
    int stops() const { return mStops; }
    QString pageLanguage() const { return mPageLanguage; }
    bool bridgeOffered() const { return mBridgeOffered; }
    bool bridgeHeard() const { return mReceiver; }
    // The page handlers called, in order.
    QList<QPair<QString, QVariant>> pageCalls() const { return mPageCalls; }

    // The views the installed maker has made, newest last (gone ones drop out).
    static void installAsMaker();
    static QZ_ScriptedWebView *last();
    // The made view behind a view the factory handed out (it holds one in a bound of its own).
    static QZ_ScriptedWebView *behind(QZ_WebView *view);

private:
    void start(const QUrl &url);

    QPointer<QWidget> mWidget;
    QZ_WebViewDelegate *mDelegate = nullptr;
    QList<QUrl> mHistory;
    qsizetype mIndex = -1;
    QHash<QUrl, QString> mTitles;
    QList<QUrl> mLoads;
    QStringList mHtml;
    QStringList mScripts;
    int mStops = 0;
    QString mPageLanguage;
    bool mBridgeOffered = false;
    QZ_WebBridgeReceiver *mReceiver = nullptr;
    QList<QPair<QString, QVariant>> mPageCalls;
};
