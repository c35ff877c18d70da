#pragma once

#include "QZ_WebView.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <memory>

class QWebEngineProfile;
class QWebEngineView;
class QMouseEvent;
class QWheelEvent;
class QZ_WebEngineBridge;
class QZ_WebEnginePage;

// The web view on QtWebEngine: an off-the-record profile of its own (nothing kept on disk), no
// file access for pages, downloads and permissions refused. Watches the widget that takes the
// page's input for a pull past the top. A finger's touches go to the engine, which scrolls the
// page itself; a mouse drag stands in for a finger as in every list of the application: the page
// follows it on the scroll gesture (QScroller) and glides on, a drag down at the top pulls, and a
// drag selects no text. A press is held back until it turns out to be a tap, which the page then
// gets. A renderer that dies is told to the owner as a failed load.
class QZ_WebEngineView : public QObject, public QZ_WebView {
    Q_OBJECT
public:
    QZ_WebEngineView();
    ~QZ_WebEngineView() override;

    QWidget *widget() override;
    void setDelegate(QZ_WebViewDelegate *delegate) override;
    void load(const QUrl &url) override;
    void loadHtml(const QString &html, const QUrl &baseUrl) override;
    void reload() override;
    void stop() override;
    bool canGoBack() const override;
    void goBack() override;
    bool canGoForward() const override;
    void goForward() override;
    QUrl url() const override;
    QString title() const override;
    void setPageLanguage(const QString &language) override;
    void evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> result) override;
    void setBridgeReceiver(QZ_WebBridgeReceiver *receiver) override;
    void callPageHandler(const QString &name, const QVariant &data) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchInput();
    bool atTop() const;
    void pulled(qreal points);
    void endPull();
    void wheelPull(const QWheelEvent *wheel);
    void dragPull(qreal y);
    void tuneScroller();
    bool mouseScroll(QMouseEvent *event);
    bool scrollEvent(QEvent *event);

    QWebEngineProfile *mProfile;
    QZ_WebEnginePage *mPage;
    QPointer<QWebEngineView> mView;
    QObject *mViewObject; // compared with while the view is being destroyed
    QPointer<QObject> mWatched;
    QZ_WebViewDelegate *mDelegate = nullptr;
    QElapsedTimer mLastBlankBounce;
    QZ_WebEngineBridge *mBridge = nullptr; // made when first offered, owned by the page
    // The gesture in progress past the top: its pull so far, in points.
    qreal mPull = 0;
    quint64 mLastWheelAt = 0;
    bool mDragging = false;
    qreal mDragFromY = 0;
    // A mouse press held back while it may still become a drag; whether it has.
    std::unique_ptr<QMouseEvent> mHeldPress;
    bool mMouseScrolled = false;
    // A held-back tap on its way to the page: not to be held again.
    bool mReplaying = false;
};
