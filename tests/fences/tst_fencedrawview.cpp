/*
 * Checks how a mouse or touch stroke on the drawing view turns into an outline with a verdict, and
 * the geometry rules behind that verdict. Each test starts with a fresh window holding the view,
 * and strokes go to the window at mapped positions, so Qt's own delivery to the view is tested
 * too. A signal spy collects the view's reports, each a flag and a list of points; some tests read
 * the view's bitmap instead. The last two tests call the QZ_FenceStroke functions directly.
 */
#include "QZTest.h"
#include "QZ_AreaAlertDrawView.h"
#include "QZ_FenceStroke.h"

#include <QPointingDevice>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>
#include <limits>
#include <memory>

using Stroke = QList<QPoint>;
using Points = QList<QPointF>;
Q_DECLARE_METATYPE(Stroke)

// The drawing veil driven as a user draws: mouse and touch strokes on the window at the points of
// the veil. Each row is one stroke and what the veil reports of it.
class TstFenceDrawView : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> mWindow;
    // Deleted with mWindow as its child, so it is valid only between init and cleanup.
    QZ_AreaAlertDrawView *mView = nullptr;
    std::unique_ptr<QSignalSpy> mReports;

    // Null until the window has been created natively, so init shows the window before a test
    // sends events.
    QWindow *window() const { return mWindow->windowHandle(); }
    QPoint onWindow(QPoint point) const { return mView->mapTo(mWindow.get(), point); }

    void mouseStroke(const Stroke &stroke)
    {
        // The stroke needs at least one point, since first() and last() are read without a check.
        // A one-point stroke sends no move.
        QTest::mousePress(window(), Qt::LeftButton, {}, onWindow(stroke.first()));
        for (const QPoint &point : stroke.mid(1))
            QTest::mouseMove(window(), onWindow(point));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, onWindow(stroke.last()));
    }
    void touchStroke(const Stroke &stroke)
    {
        static QPointingDevice *screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        // Each temporary sequence commits its event when the statement ends, so press, moves and
        // release arrive as separate events of the same touch point 0.
        QTest::touchEvent(window(), screen).press(0, onWindow(stroke.first()), window());
        for (const QPoint &point : stroke.mid(1))
            QTest::touchEvent(window(), screen).move(0, onWindow(point), window());
        QTest::touchEvent(window(), screen).release(0, onWindow(stroke.last()), window());
    }
    // Reads the newest report, so the spy must hold one; the tests check the count first.
    bool lastReport() const { return mReports->last().at(0).toBool(); }
    Points lastPoints() const { return mReports->last().at(1).value<Points>(); }

private slots:
    void init()
    {
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(375, 667);
        mView = new QZ_AreaAlertDrawView(QRect(0, 0, 375, 540), mWindow.get());
        mReports = std::make_unique<QSignalSpy>(mView, &QZ_AreaAlertDrawView::touchEndInDrawViewPoints);
        mWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get(), QZTest::kEventMsecs));
    }
    void cleanup()
    {
        // The spy goes before the window, because the view it listens to is deleted with the
        // window.
        mReports.reset();
        mWindow.reset();
    }

    void stroke_data()
    {
        QTest::addColumn<Stroke>("stroke");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<Points>("outline");

        const Points square{{100, 100}, {200, 100}, {200, 200}, {100, 200}};
        QTest::newRow("a tap is refused") << Stroke{{100, 100}} << false << Points{{100, 100}};
        QTest::newRow("a square closes at release") << Stroke{{100, 100}, {200, 100}, {200, 200}, {100, 200}} << true << square;
        // The move to (109, 104) is 9 across and 4 down from (100, 100), about 9.85 in a straight
        // line, so it is dropped; adding the offsets would give 13 and keep it. The moves to (205,
        // 103) and (103, 195) are each about 5.8 from the last kept corner.
        QTest::newRow("moves under 10 points are ignored")
            << Stroke{{100, 100}, {105, 100}, {109, 104}, {200, 100}, {205, 103}, {200, 200}, {100, 200}, {103, 195}} << true << square;
        QTest::newRow("a move onto the point before the last is ignored")
            << Stroke{{100, 100}, {200, 100}, {100, 100}, {200, 200}, {100, 200}} << true << square;
        // P0 … P5, then P5–p crosses P1–P2: P2 … P5 at once; p and the moves after it are dropped.
        QTest::newRow("a crossing closes the loop at once")
            << Stroke{{20, 300}, {100, 300}, {100, 100}, {250, 100}, {250, 200}, {150, 200}, {60, 200}, {40, 260}}
            << true << Points{{100, 100}, {250, 100}, {250, 200}, {150, 200}};
        // The last move runs from (100, 200) to (200, 100), the end of the first segment. The
        // outline then starts at that end point, so (100, 100) falls away and three corners stay.
        QTest::newRow("touching an earlier segment at its end point closes")
            << Stroke{{100, 100}, {200, 100}, {200, 200}, {100, 200}, {200, 100}} << true
            << Points{{200, 100}, {200, 200}, {100, 200}};
        // The closing side from (200, 200) to (100, 100) meets the second segment at (150, 150). A
        // crossing that appears only on closing refuses the outline instead of trimming it, and
        // all four points are reported.
        QTest::newRow("the bow-tie is refused")
            << Stroke{{100, 100}, {200, 100}, {100, 200}, {200, 200}} << false
            << Points{{100, 100}, {200, 100}, {100, 200}, {200, 200}};
        // Going from (300, 100) back to (150, 100) covers part of the first segment, so the
        // outline starts at (200, 100). Two points are left, too few to enclose anything.
        QTest::newRow("doubling back leaves two points: refused")
            << Stroke{{100, 100}, {200, 100}, {300, 100}, {150, 100}} << false << Points{{200, 100}, {300, 100}};
        // Runs into its first segments; what is left after them closes across its own middle.
        QTest::newRow("running into the path leaves a bow-tie: refused")
            << Stroke{{0, 200}, {100, 300}, {100, 100}, {300, 100}, {150, 250}, {300, 250}, {50, 200}} << false
            << Points{{100, 100}, {300, 100}, {150, 250}, {300, 250}};
        // Three points on one line close at release with no segment to cross, and enclose nothing.
        QTest::newRow("out and back along one line: refused")
            << Stroke{{100, 200}, {250, 200}, {150, 200}} << false << Points{{100, 200}, {250, 200}, {150, 200}};
        QTest::newRow("folded back onto its last segment: refused")
            << Stroke{{100, 100}, {200, 200}, {120, 120}} << false << Points{{100, 100}, {200, 200}, {120, 120}};
        QTest::newRow("a sliver under a point wide: refused")
            << Stroke{{100, 200}, {250, 200}, {150, 201}} << false << Points{{100, 200}, {250, 200}, {150, 201}};
        // A slow drag along a straight edge leaves points on their neighbours' segment: a fence still.
        QTest::newRow("points along a straight edge are kept")
            << Stroke{{100, 100}, {150, 100}, {200, 100}, {200, 200}, {100, 200}} << true
            << Points{{100, 100}, {150, 100}, {200, 100}, {200, 200}, {100, 200}};
        // The closing side runs along y = 120 and meets the two middle segments at x = 190 and x =
        // 210.
        QTest::newRow("a closing segment crossing a middle segment")
            << Stroke{{100, 120}, {150, 200}, {200, 100}, {250, 200}, {300, 120}} << false
            << Points{{100, 120}, {150, 200}, {200, 100}, {250, 200}, {300, 120}};
    }
    void stroke()
    {
        QFETCH(Stroke, stroke);
        QFETCH(bool, complete);
        QFETCH(Points, outline);

        mouseStroke(stroke);
        // Exactly one report per stroke: a loop that closes during a move must not be reported
        // again at release.
        QCOMPARE(mReports->count(), 1);
        QCOMPARE(lastReport(), complete);
        QCOMPARE(lastPoints(), outline);
    }

    void touchStrokeClosesAsTheMouseDoes()
    {
        touchStroke({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
        // Qt can turn an unaccepted touch into mouse events, so a count of one also shows the
        // stroke was not handled twice.
        QCOMPARE(mReports->count(), 1);
        QVERIFY(lastReport());
        QCOMPARE(lastPoints().size(), 4);
    }

    void afterCompletionNothingIsReportedUntilCleared()
    {
        const Stroke square{{100, 100}, {200, 100}, {200, 200}, {100, 200}};
        mouseStroke(square);
        QCOMPARE(mReports->count(), 1);
        mouseStroke({{50, 300}, {150, 300}, {150, 400}, {50, 400}});
        QCOMPARE(mReports->count(), 1);
        QCOMPARE(mView->points().mid(0, 4), (Points{{100, 100}, {200, 100}, {200, 200}, {100, 200}}));

        mView->clearContext();
        mouseStroke(square);
        QCOMPARE(mReports->count(), 2);
        QVERIFY(lastReport());
    }

    void eachTakenMoveIsStrokedAtOnce()
    {
        const QPoint from = onWindow({100, 100});
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window(), onWindow({200, 100}));
        const QImage bitmap = mView->bitmap();
        const qreal ratio = bitmap.devicePixelRatio();
        // The bitmap is in device pixels: at a ratio of 2 the view's (150, 100) is read at (300,
        // 200).
        QCOMPARE(bitmap.pixelColor(QPoint(150, 100) * ratio), QColor(9, 148, 255));
        QCOMPARE(bitmap.pixelColor(QPoint(150, 110) * ratio).alpha(), 0);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, onWindow({200, 100}));
    }

    void theBitmapFollowsTheViewsSize()
    {
        mouseStroke({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
        mView->resize(375, 600);
        QCOMPARE(mView->bitmap().size(), QSize(375, 600) * mView->devicePixelRatioF());
        // The outline is drawn again on the new bitmap, closing side included.
        QCOMPARE(mView->bitmap().pixelColor((QPointF(100, 150) * mView->devicePixelRatioF()).toPoint()), QColor(9, 148, 255));
    }

    void enclosesArea_data()
    {
        QTest::addColumn<Points>("outline");
        QTest::addColumn<bool>("encloses");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("a triangle") << Points{{100, 100}, {200, 100}, {150, 180}} << true;
        // The area is 150 × 3 / 2 = 225 over a length of 150, which gives 1.5. The sliver in the
        // stroke rows gives 0.5 and is refused, so the limit lies between the two.
        QTest::newRow("a thin triangle, 1.5 points wide on average") << Points{{100, 200}, {250, 200}, {150, 203}} << true;
        QTest::newRow("three points on one line, the middle one last") << Points{{100, 200}, {250, 200}, {150, 200}} << false;
        QTest::newRow("a square drawn back and forth along its diagonal")
            << Points{{100, 100}, {200, 200}, {150, 150}, {120, 120}} << false;
        QTest::newRow("two points") << Points{{100, 100}, {200, 100}} << false;
        QTest::newRow("one point") << Points{{100, 100}} << false;
        // Ordered comparisons with NaN come out false, so a check that only looks for a too small
        // area would let this outline pass.
        QTest::newRow("a point that is no number") << Points{{100, 100}, {200, 100}, {nan, 180}} << false;
    }
    void enclosesArea()
    {
        QFETCH(Points, outline);
        QFETCH(bool, encloses);
        QCOMPARE(QZ_FenceStroke::enclosesArea(outline), encloses);
    }

    void sideTest_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("side");
        // Against the line from (0, 0) to (100, 0): the cross product is 100 × the distance.
        QTest::newRow("on the line") << QPointF(50, 0) << 0;
        QTest::newRow("|T| of 0.9 counts as on the line") << QPointF(50, 0.009) << 0;
        QTest::newRow("|T| of -0.9 counts as on the line") << QPointF(50, -0.009) << 0;
        // 100 × 0.01 = 1, and the limit itself already counts as a side. A positive y gives 1, a
        // negative one -1.
        QTest::newRow("|T| of 1 is a side") << QPointF(50, 0.01) << 1;
        QTest::newRow("the other side") << QPointF(50, -0.01) << -1;
    }
    void sideTest()
    {
        QFETCH(QPointF, point);
        QFETCH(int, side);
        QCOMPARE(QZ_FenceStroke::side({0, 0}, {100, 0}, point), side);
    }
};

QZ_TEST_REGISTER(TstFenceDrawView)
#include "tst_fencedrawview.moc"
