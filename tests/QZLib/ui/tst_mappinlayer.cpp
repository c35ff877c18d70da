/*
 * Drives a QZ_MapPinLayer on a live QZ_MapView and checks what becomes of one pin when the set of
 * records is replaced, then checks the layer's rectangle arithmetic on its own. In the first part
 * a real click goes through the window to the map, whose markerTapped signal is wired back to the
 * layer; the layer then selects the view, opens its ring and tells the delegate. A second
 * showAnnotations call follows, and guarded pointers to the first view and ring tell whether they
 * were kept or destroyed.
 */
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_CustomAnotation.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_CustomCallOutView.h"
#include "QZ_MapPinDelegate.h"
#include "QZ_MapPinLayer.h"
#include "QZ_MapView.h"
#include "QZ_SystemConfig.h"
#include "ViewTestSupport.h"

#include <QPointer>

using namespace ViewTestSupport;

namespace {
const QString kPinnedWatch = QStringLiteral("860000000000011");
const QGeoCoordinate kPinnedAt(22.5431, 114.0579);

// Gives each record the same device ID, so two records differ just in place, locType or portrait.
// The face is one solid colour, which lets a single pixel tell which portrait is shown.
QZ_CustomAnotation pinRecord(const QGeoCoordinate &at, const QString &locType, const QColor &portrait)
{
    QImage face(40, 40, QImage::Format_ARGB32_Premultiplied);
    face.fill(portrait);
    return {at, kPinnedWatch, face, locType, 60};
}

// Keeps the reported IDs in order, so comparing the whole list also catches a tap that is reported
// twice.
struct SelectionRecorder : QZ_MapPinDelegate {
    QStringList selected;
    void customMapViewSelectDevice(const QString &deviceID) override { selected << deviceID; }
};
} // namespace

// The AMap pins drawn from pin records: what a new set of records keeps, moves, rebuilds or takes
// off the map, the selected pin keeping its ring open while it is kept; and how far a ring is
// shifted to stay on the map.
class TstMapPinLayer : public QObject {
    Q_OBJECT

private slots:
    void init() { QZTestWorld::reset(); }

    void aNewSetOfRecords_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<QGeoCoordinate>("at");
        QTest::addColumn<QString>("locType");
        QTest::addColumn<QColor>("portrait");
        QTest::addColumn<bool>("kept");
        // 300 metres to the north-east of the first place.
        const QGeoCoordinate moved = kPinnedAt.atDistanceAndAzimuth(300, 45);
        QTest::newRow("moved: kept where it went") << true << moved << "0" << QColor(Qt::red) << true;
        QTest::newRow("a new portrait: kept, showing it") << true << kPinnedAt << "0" << QColor(Qt::blue) << true;
        QTest::newRow("located another way: rebuilt") << true << kPinnedAt << "2" << QColor(Qt::red) << false;
        QTest::newRow("no longer given: taken off") << false << kPinnedAt << "0" << QColor(Qt::red) << false;
    }

    void aNewSetOfRecords()
    {
        QFETCH(bool, given);
        QFETCH(QGeoCoordinate, at);
        QFETCH(QString, locType);
        QFETCH(QColor, portrait);
        QFETCH(bool, kept);
        const std::unique_ptr<QWidget> window = makeKeyWindow();
        auto *map = new QZ_MapView(QZ_SystemConfig::kMapTypeAMap, window.get());
        map->setGeometry(window->rect());
        map->setRegion({kPinnedAt, 0.015, 0.015});
        map->show();
        QZ_MapPinLayer pins(map, window.get());
        SelectionRecorder delegate;
        pins.setDelegate(&delegate);
        // The map reports a tapped pin; its owner hands it to the layer, as the map facade does.
        connect(map, &QZ_MapView::markerTapped, map, [&pins](int marker) { pins.selectAnnotationView(pins.viewOfMarker(marker)); });
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), QZTest::kEventMsecs));

        pins.showAnnotations({pinRecord(kPinnedAt, "0", Qt::red)});
        const std::optional<QRectF> frame = pins.pinFrame(kPinnedWatch);
        QVERIFY(frame);
        // The middle of the pin's round head.
        const QPoint head = QPointF(frame->center().x(), frame->top() + 0.47 * frame->width()).toPoint();
        // A QPointer turns null when its object is destroyed, so the checks after the second set
        // of records can tell a kept view from a rebuilt one without touching a deleted object.
        QPointer<QZ_CustomAnotationView> first = pins.annotationViews().value(0);
        QVERIFY(first);
        QCOMPARE(map->markerAt(head), first->markerId());
        // The click is sent to the native window, not to the map widget, so the point must first
        // be mapped from map to window coordinates.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, map->mapTo(window.get(), head));
        QTRY_VERIFY(first->isSelected());
        QPointer<QZ_CustomCallOutView> ring = first->mCalloutView();
        QVERIFY(ring && ring->isVisible());
        QCOMPARE(delegate.selected, QStringList{kPinnedWatch});

        pins.showAnnotations(given ? QList<QZ_CustomAnotation>{pinRecord(at, locType, portrait)} : QList<QZ_CustomAnotation>{});
        // Objects given to deleteLater() go when their deferred delete events are handled.
        // Handling them here makes the null checks below hold at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(pins.annotationViews().size(), given ? 1 : 0);
        // A pin that went took its item off the map.
        QCOMPARE(map->markers().size(), given ? 1 : 0);
        QCOMPARE(first.isNull(), !kept);
        QCOMPARE(ring.isNull(), !kept);
        if (!given)
            return;
        QZ_CustomAnotationView *shown = pins.annotationViews().first();
        QCOMPARE(shown->coordinate(), at);
        QCOMPARE(shown->mLocType(), locType);
        QCOMPARE(shown->mDeviceID(), kPinnedWatch);
        const QImage face = shown->portraitImage();
        QCOMPARE(face.pixelColor(face.width() / 2, face.height() / 2), portrait);
        // A rebuilt pin is a new view and starts unselected; a kept one is still selected from the
        // click above.
        QCOMPARE(shown->isSelected(), kept);
        if (kept)
            QVERIFY(ring->isVisible());
    }

    void offsetToContainRect_data()
    {
        QTest::addColumn<QRectF>("inner");
        QTest::addColumn<QSizeF>("offset");
        // The outer rectangle is (0, 0, 375, 667).
        QTest::newRow("inside") << QRectF(10, 10, 100, 100) << QSizeF(0, 0);
        // The right edge is at 300 + 100 = 400, which is 25 past 375, hence a shift of -25.
        QTest::newRow("past the right edge") << QRectF(300, 200, 100, 100) << QSizeF(-25, 0);
        QTest::newRow("past the left edge") << QRectF(-30, 200, 100, 100) << QSizeF(30, 0);
        QTest::newRow("above the top") << QRectF(100, -12.5, 100, 100) << QSizeF(0, 12.5);
        QTest::newRow("below the bottom") << QRectF(100, 600, 100, 100) << QSizeF(0, -33);
        QTest::newRow("top-right corner") << QRectF(320, -40, 100, 100) << QSizeF(-45, 40);
        // No shift can contain this one. Across, the left edge asks for +10 and the right edge, at
        // 390, for -15; the right wins. Down, the top asks for +10 and the bottom, at 690, for
        // -23; the top wins.
        QTest::newRow("wider and taller: right and top win") << QRectF(-10, -10, 400, 700) << QSizeF(-15, 10);
        // The right edge is at 375.3. The expected shift is worked out in float, which differs
        // from the double result of -0.3 by more than QSizeF's comparison tolerates.
        QTest::newRow("single precision") << QRectF(0.1, 0, 375.2, 10) << QSizeF(float(375.0f - float(375.3)), 0);
    }

    void offsetToContainRect()
    {
        QFETCH(QRectF, inner);
        QFETCH(QSizeF, offset);
        QCOMPARE(QZ_MapPinLayer::offsetToContainRect(inner, QRectF(0, 0, 375, 667)), offset);
    }
};

QZ_TEST_REGISTER(TstMapPinLayer)
#include "tst_mappinlayer.moc"
