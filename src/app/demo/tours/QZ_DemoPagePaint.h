#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QZ_WebView;

// Whether a web page shows as a person sees it: loaded (the engine's loadFinished since its last
// loadStarted), a frame drawn by the page after that, and the view painted since. A page has its
// title with its first bytes, long before: shot then, it is a blank page under a spinner.
class QZ_DemoPagePaint : public QObject {
    Q_OBJECT
public:
    // Asked again until it holds (a tour's waitFor): each call moves the watch on.
    static bool painted(QZ_WebView *view);

private slots:
    void loadStarted();
    void loadFinished();

private:
    enum class Stage { Loading, Loaded, Framed, Painted };

    explicit QZ_DemoPagePaint(QWidget *pageWidget);
    void askForFrame(QZ_WebView *view);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<QWidget> mPageWidget;
    // Until a load is seen to start, the document the view holds is asked whether it has loaded.
    Stage mStage = Stage::Loaded;
    // Each load's answers carry its number: one that comes after a new load started is ignored.
    int mLoad = 0;
    bool mAsking = false;
};
