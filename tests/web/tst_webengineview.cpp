#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_WebViewFactory.h"
#include "WebEngineWorld.h"

#include <QWheelEvent>
#include <QWidget>

namespace {
constexpr int kLoadMsecs = 30000;

struct RecordingDelegate : QZ_WebViewDelegate {
    int finished = 0;
    int pulls = 0;
    QList<QPair<QUrl, bool>> asked;
    void webViewDidStartLoad() override {}
    void webViewDidFinishLoad() override { ++finished; }
    void webViewDidFailLoad(const QString &) override {}
    void webViewRunJavaScriptAlert(const QString &) override {}
    void webViewDidPullDown(qreal) override { ++pulls; }
    bool webViewShouldStartLoad(const QUrl &url, bool linkTap) override
    {
        asked.append({url, linkTap});
        return true;
    }
    bool webViewShouldAcceptCertificate(const QList<QByteArray> &, const QString &) override { return true; }
};

void wheel(QWidget *input, int deltaY)
{
    const QPointF at(50, 50);
    QWheelEvent event(at, input->mapToGlobal(at), QPoint(), QPoint(0, deltaY), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(input, &event);
}
} // namespace

// The engine's web view on its own: the navigation filter and the pull past the top.
class TestWebEngineView : public QObject {
    Q_OBJECT
private slots:
    void filterAndPull()
    {
        QZTestWorld::reset();
        WebEngineWorld world;
        QVERIFY(world.deploy());
        std::unique_ptr<QZ_WebView> view = QZ_WebViewFactory::create();
        QVERIFY(view);
        RecordingDelegate delegate;
        view->setDelegate(&delegate);
        view->widget()->resize(375, 600);
        view->widget()->show();
        view->load(QUrl(world.page(QStringLiteral("test/links.html"))));
        QTRY_COMPARE_WITH_TIMEOUT(delegate.finished, 1, kLoadMsecs);
        QCOMPARE(delegate.asked.size(), 1);
        QVERIFY(!delegate.asked.first().second);

        QWidget *input = view->widget()->focusProxy();
        QVERIFY(input);
        wheel(input, -120); // scrolling on: no pull
        wheel(input, 120);
        QTRY_COMPARE_WITH_TIMEOUT(delegate.pulls, 1, kLoadMsecs);

        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(50, 50));
        QTRY_COMPARE_WITH_TIMEOUT(delegate.finished, 2, kLoadMsecs);
        QCOMPARE(delegate.asked.size(), 2);
        QVERIFY(delegate.asked.last().second);
        QCOMPARE(view->title(), QStringLiteral("Second"));
        view->setDelegate(nullptr);
    }
};

QZ_TEST_REGISTER(TestWebEngineView)
#include "tst_webengineview.moc"
