#include "QZ_DemoPagePaint.h"

#include "QZ_WebView.h"

#include <QEvent>
#include <QWidget>

namespace {
const char kPagePaintName[] = "QZ_DemoPagePaint";

// Answers 2 once the loaded document has drawn two frames since it was first asked: the first may
// be the one under way when it was asked. The answer is kept in the document, so a new one starts over.
const char kFrameProbe[] = R"((function () {
    if (document.readyState !== 'complete') return 0;
    if (!window.qzDemoFrames) {
        window.qzDemoFrames = 1;
        requestAnimationFrame(function () { requestAnimationFrame(function () { window.qzDemoFrames = 2; }); });
    }
    return window.qzDemoFrames;
})())";
} // namespace

QZ_DemoPagePaint::QZ_DemoPagePaint(QWidget *pageWidget) : QObject(pageWidget), mPageWidget(pageWidget)
{
    setObjectName(QLatin1String(kPagePaintName));
    // The engine's view has these signals; the demo does not link the engine, so by name.
    connect(pageWidget, SIGNAL(loadStarted()), this, SLOT(loadStarted()));
    connect(pageWidget, SIGNAL(loadFinished(bool)), this, SLOT(loadFinished()));
}

bool QZ_DemoPagePaint::painted(QZ_WebView *view)
{
    QWidget *pageWidget = view ? view->widget() : nullptr;
    if (!pageWidget || !pageWidget->isVisible() || view->url().isEmpty())
        return false;
    auto *watch = pageWidget->findChild<QZ_DemoPagePaint *>(QLatin1String(kPagePaintName), Qt::FindDirectChildrenOnly);
    if (!watch)
        watch = new QZ_DemoPagePaint(pageWidget);
    if (watch->mStage == Stage::Loaded)
        watch->askForFrame(view);
    return watch->mStage == Stage::Painted;
}

void QZ_DemoPagePaint::loadStarted()
{
    ++mLoad;
    mStage = Stage::Loading;
}

void QZ_DemoPagePaint::loadFinished()
{
    ++mLoad;
    mStage = Stage::Loaded;
}

void QZ_DemoPagePaint::askForFrame(QZ_WebView *view)
{
    if (mAsking)
        return;
    mAsking = true;
    const int load = mLoad;
    view->evaluateJavaScript(QString::fromLatin1(kFrameProbe), [watch = QPointer<QZ_DemoPagePaint>(this), load](const QVariant &frames) {
        if (!watch)
            return;
        watch->mAsking = false;
        if (load != watch->mLoad || watch->mStage != Stage::Loaded || frames.toInt() < 2 || !watch->mPageWidget)
            return;
        watch->mStage = Stage::Framed;
        // The frame reaches the screen with the view's next paint: the view and the widget the
        // engine draws into.
        const QList<QWidget *> drawn = watch->mPageWidget->findChildren<QWidget *>() << watch->mPageWidget.data();
        for (QWidget *widget : drawn) {
            widget->installEventFilter(watch);
            widget->update();
        }
    });
}

bool QZ_DemoPagePaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && mStage == Stage::Framed)
        mStage = Stage::Painted;
    return QObject::eventFilter(watched, event);
}
