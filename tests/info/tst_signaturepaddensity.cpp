#include "InfoScreenFixture.h"
#include "QZTest.h"
#include "QZ_GlobalData.h"
#include "QZ_PainterView.h"
#include "QZ_SigntureViewController.h"

#include <QWindow>
#include <algorithm>

namespace {
// The largest difference of one colour channel between two pictures of the same size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({largest, qAbs(p.red() - q.red()), qAbs(p.green() - q.green()), qAbs(p.blue() - q.blue()),
                                qAbs(p.alpha() - q.alpha())});
        }
    }
    return largest;
}
} // namespace

// The signature pad on a screen of twice the density (this file runs with QT_SCALE_FACTOR=2): a
// stroke looks the same once the pen lifts as while it was drawn, and the saved picture keeps one
// pixel per point.
class TstSignaturePadDensity : public QObject {
    Q_OBJECT
private slots:
    void aLiftedStrokeStaysSharp()
    {
        QZTestWorld::reset();
        auto *pad = new QZ_SigntureViewController;
        InfoScreenFixture fixture(pad);
        QZ_PainterView *view = pad->painterView();
        QCOMPARE(view->devicePixelRatioF(), 2.0);
        QWindow *window = view->window()->windowHandle();
        const QPoint from = view->mapTo(view->window(), QPoint(20, 30));
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, from + QPoint(step * 17, step * 9));
        const QImage drawing = view->grab().toImage();
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(170, 90));
        QCOMPARE(view->finishSquiggles().size(), 1);
        const QImage lifted = view->grab().toImage();
        QCOMPARE(lifted.size(), view->size() * 2);
        QVERIFY2(largestDifference(drawing, lifted) <= 4, "the lifted stroke is drawn from a coarser picture");

        const QImage saved = QZ_SigntureViewController::getImageFromView(pad->poitView());
        QCOMPARE(saved.size(), pad->poitView()->size());
    }
};

QZ_TEST_REGISTER(TstSignaturePadDensity)
#include "tst_signaturepaddensity.moc"
