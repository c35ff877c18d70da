/*
 * Drives the map inside a shown window of phone size by sending mouse, touch and wheel events to
 * that window, so Qt's own routing decides which widget gets them. Each test calls reset() with
 * its map type and only then builds a Stage, which creates the facade. The Stage's gestures end by
 * letting the event loop turn, so results can be read right after them. The delegate and signal
 * spies tell what the map reported, and grabs tell what was drawn. Tile tests install a
 * CountingTileSource, which makes asking, arriving and drawing separate steps.
 */
#include "MapTestFixture.h"
#include "QZTest.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_CustomCallOutBtn.h"
#include "QZ_CustomMapView.h"
#include "QZ_GoogleMarkerCustomWindowView.h"
#include "QZ_KeyWindow.h"
#include "QZ_MapTileLayer.h"
#include "QZ_MapTileSource.h"
#include "QZ_MapView.h"
#include "QZ_MercatorProjection.h"

#include <QPainter>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QWheelEvent>
#include <cmath>
#include <memory>
#include <utility>

using namespace MapTestFixture;

namespace {

enum class Input { Mouse, Touch };

const QGeoCoordinate kHome(22.5431, 114.0579);
const QPoint kEmptySpot(20, 620); // bottom left, away from every pin of these layouts

// Serves plain tiles when told to, and counts what it was asked.
class CountingTileSource : public QZ_MapTileSource {
public:
    // Every request since a test last cleared the list, repeated ones included, so its size shows
    // whether a tile was asked for twice.
    QList<QZ_MapTileKey> requests;
    // Kept apart from requests, so a test can clear the count and still have the open tiles
    // answered.
    QList<QZ_MapTileKey> unanswered;

    // Only takes note. The tile stays missing until answerAll(), which lets a test look at the map
    // while its tiles are under way.
    void requestTile(const QZ_MapTileKey &key) override
    {
        requests << key;
        unanswered << key;
    }
    // The open requests are taken out of the list before the first signal. A request made in
    // reaction to an arriving tile then goes into the emptied list, instead of changing the one
    // being walked, and waits for the next call.
    void answerAll()
    {
        QImage tile(QZ_MercatorProjection::kTileSize, QZ_MercatorProjection::kTileSize, QImage::Format_ARGB32_Premultiplied);
        // One plain colour for the whole tile, so a single pixel of the map tells whether a tile
        // was drawn there.
        tile.fill(Qt::darkGreen);
        const QList<QZ_MapTileKey> keys = std::exchange(unanswered, {});
        for (const QZ_MapTileKey &key : keys)
            emit tileArrived(key, tile);
    }
};

// A delegate that keeps the Google camera where it is when a marker is tapped, so that every
// marker stays where the user saw it.
struct StillCameraDelegate : RecordingMapDelegate {
    bool googleMapViewDidTapMarker(QZ_MapView *, int) override { return true; }
};

// The facade full-size in a shown phone window that every event goes through.
struct Stage {
    // Parent of the facade, which it deletes with its other children.
    QWidget window;
    QZ_CustomMapView *facade;
    StillCameraDelegate delegate;
    QPointingDevice *touchScreen;

    // The window is made the key window before the facade is built. The facade fills it from its
    // top left corner, so points of the facade and of the window are the same.
    Stage() : facade(nullptr), touchScreen(QTest::createTouchDevice())
    {
        window.resize(375, 667);
        QZ_KeyWindow::setWindow(&window);
        facade = new QZ_CustomMapView(QRect(0, 0, 375, 667), &window);
        facade->setMDelegate(&delegate);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, QZTest::kEventMsecs));
    }
    // Runs before the members are destroyed, so the key window is unset while the window still
    // exists.
    ~Stage() { QZ_KeyWindow::setWindow(nullptr); }

    // Events go to the native window rather than to a widget, so overlapping widgets compete for
    // them as they do for a user. The handle exists once the window has been shown.
    QWindow *handle() const { return window.windowHandle(); }
    // The facade has one view per map type; this picks the one in use, so a test can be written
    // once for both.
    QZ_MapView *map() const
    {
        return facade->mapType() == QZ_SystemConfig::kMapTypeGoogle ? facade->googleMapView() : facade->mMapView();
    }

    // Each touchEvent() statement sends its points when the statement ends, so press and release
    // arrive as two events.
    void press(Input input, const QPoint &point)
    {
        if (input == Input::Mouse) {
            QTest::mouseClick(handle(), Qt::LeftButton, {}, point);
        } else {
            QTest::touchEvent(handle(), touchScreen).press(0, point, handle());
            QTest::touchEvent(handle(), touchScreen).release(0, point, handle());
        }
        // Carries out pending deleteLater() calls now, so that a widget closed by the press is
        // gone before the test looks for it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        nextTurns();
    }
    // Moves in equal steps, because a single jump would not resemble a finger. From (120, 300) to
    // (250, 420) in 8 steps, the fourth is at (185, 360). The last step lands on the end point, so
    // the release adds no movement.
    void drag(Input input, const QPoint &from, const QPoint &to, int steps = 8)
    {
        if (input == Input::Mouse)
            QTest::mousePress(handle(), Qt::LeftButton, {}, from);
        else
            QTest::touchEvent(handle(), touchScreen).press(0, from, handle());
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + (to - from) * i / steps;
            if (input == Input::Mouse)
                QTest::mouseMove(handle(), at);
            else
                QTest::touchEvent(handle(), touchScreen).move(0, at, handle());
        }
        if (input == Input::Mouse)
            QTest::mouseRelease(handle(), Qt::LeftButton, {}, to);
        else
            QTest::touchEvent(handle(), touchScreen).release(0, to, handle());
        nextTurns();
    }
    void wheel(const QPoint &at, int notches)
    {
        // Qt counts 120 units of angle for one notch of a usual mouse wheel. Positive notches zoom
        // in, negative ones zoom out.
        QWheelEvent event(at, window.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(handle(), &event);
        nextTurns();
    }
    // Two fingers apart from `centre` by `from` points each way, spreading to `to`.
    void pinch(const QPoint &centre, int from, int to)
    {
        // Both fingers are chained in one statement, so they reach the map in one event and count
        // as a pinch instead of two drags.
        QTest::touchEvent(handle(), touchScreen).press(0, centre - QPoint(from, 0), handle()).press(1, centre + QPoint(from, 0), handle());
        for (int i = 1; i <= 4; ++i) {
            // Half the distance between the fingers at this step: from 40 to 80 it goes through
            // 50, 60, 70 and 80.
            const int half = from + (to - from) * i / 4;
            QTest::touchEvent(handle(), touchScreen).move(0, centre - QPoint(half, 0), handle()).move(1, centre + QPoint(half, 0), handle());
        }
        QTest::touchEvent(handle(), touchScreen).release(0, centre - QPoint(to, 0), handle()).release(1, centre + QPoint(to, 0), handle());
        nextTurns();
    }
    // Gives the middle of a pin's head in window coordinates, ready for press(). Without a pin the
    // result is (-1, -1), which lies outside the window and so fails the caller's check.
    QPoint headOf(const QString &device) const
    {
        const std::optional<QPoint> head = facade->pinHeadPoint(device);
        return head ? facade->mapTo(&window, *head) : QPoint(-1, -1);
    }
    // The ring opened by the last pin press, on either map type.
    QZ_CustomCallOutView *openRing() const
    {
        // The Google type shows its ring in one info window, looked up among the children of the
        // window; if it is absent, no ring is open.
        if (facade->mapType() == QZ_SystemConfig::kMapTypeGoogle) {
            auto *host = window.findChild<QZ_GoogleMarkerCustomWindowView *>();
            return host ? host->mCalloutView() : nullptr;
        }
        // On the AMap type the ring belongs to the view of its pin. A view can hold a ring that is
        // hidden, so being selected and having one is not enough to call it open.
        for (QZ_CustomAnotationView *view : facade->pinLayer().annotationViews())
            if (view->isSelected() && view->mCalloutView() && !view->mCalloutView()->isHidden())
                return view->mCalloutView();
        return nullptr;
    }
};

double metresBetween(const QGeoCoordinate &a, const QGeoCoordinate &b)
{
    return a.distanceTo(b);
}

} // namespace

// Lets Input be a column of test data. The macro specialises a template of Qt's, so it stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Input)

// The map as a user drives it, only through the window: pins and ring buttons answer mouse and
// touch, drag, wheel and pinch keep the place under the fingers, the antimeridian, and tiles that
// come back after the memory cache let them go.
class TstMapView : public QObject {
    Q_OBJECT

    QZ_ScriptedPhonePosition mPhone;

private slots:
    // Tests that count tiles install a source from their own stack. Qt calls this after failed
    // tests too, so the global pointer does not outlive that source.
    void cleanup() { QZ_MapTileSource::install(nullptr); }

    void pinsAndRingButtonsAnswer_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::addColumn<Input>("input");
        QTest::addColumn<QList<QGeoCoordinate>>("watches");
        QTest::addColumn<bool>("withPhone");

        // About 50 points apart at the all-watches span; the demo world's three watches around
        // the phone, their pins' boxes overlapping.
        const QList<QGeoCoordinate> twoClose{kHome, QGeoCoordinate(kHome.latitude(), kHome.longitude() + 0.0021)};
        const QList<QGeoCoordinate> demo{QGeoCoordinate(22.5431, 114.0579), QGeoCoordinate(22.5449, 114.0602),
                                         QGeoCoordinate(22.5418, 114.0551)};
        // Two map types, two kinds of input and two layouts make eight rows.
        for (const int mapType : {QZ_SystemConfig::kMapTypeAMap, QZ_SystemConfig::kMapTypeGoogle}) {
            const char *vocabulary = mapType == QZ_SystemConfig::kMapTypeAMap ? "amap" : "google";
            for (const Input input : {Input::Mouse, Input::Touch}) {
                const char *by = input == Input::Mouse ? "mouse" : "touch";
                QTest::addRow("%s, %s: two pins 50 points apart", vocabulary, by) << mapType << input << twoClose << false;
                QTest::addRow("%s, %s: three watches and the phone", vocabulary, by) << mapType << input << demo << true;
            }
        }
    }

    // Presses each pin in turn, checks that exactly that watch is reported, then presses each
    // button of the ring that opened. The pins are worked through on one stage, so each round has
    // to leave the map without an open ring for the next.
    void pinsAndRingButtonsAnswer()
    {
        QFETCH(int, mapType);
        QFETCH(Input, input);
        QFETCH(QList<QGeoCoordinate>, watches);
        QFETCH(bool, withPhone);
        // Names are handed to the watches by position, so a layout can have at most three.
        const QStringList imeis{kWatchA, kWatchB, kWatchC};
        QVariantList records;
        for (int i = 0; i < watches.size(); ++i)
            records << watch(imeis.at(i), loc(watches.at(i).latitude(), watches.at(i).longitude(), 0, 0));
        // The records go into the world before the stage is built, and the same records then
        // supply the pins.
        reset(mPhone, mapType, records);
        Stage stage;
        stage.facade->showAllDeviceLocation(pinsOf(records), pinOf(records.first().toMap()), false, std::nullopt);
        nextTurns();
        if (withPhone) {
            // The phone gets its position after the watches are placed, so its pin joins a map
            // that already shows theirs.
            mPhone.moveTo(QGeoCoordinate(22.5440, 114.0565));
            nextTurns();
        }

        QStringList expected;
        for (int i = 0; i < watches.size(); ++i)
            expected << imeis.at(i);
        if (withPhone)
            expected << QStringLiteral("iPhone");
        for (const QString &device : std::as_const(expected)) {
            const QPoint head = stage.headOf(device);
            // Also catches a missing pin, whose point is (-1, -1), before a press is wasted on it.
            QVERIFY2(stage.window.rect().contains(head), qPrintable(device));
            stage.delegate.selected.clear();
            stage.press(input, head);
            const bool isPhone = device == QLatin1String("iPhone");
            // A Google phone marker selects no watch.
            const QString reported = isPhone && mapType == QZ_SystemConfig::kMapTypeGoogle ? QStringLiteral("<none>") : device;
            // One entry exactly: the press reached this pin and not a neighbour whose box overlaps
            // it. On the Google type the phone's tap is still recorded, as a selection without a
            // device.
            QCOMPARE(stage.delegate.selected, QStringList{reported});
            if (isPhone) {
                // The phone's pin has no ring, and pressing it must not leave a watch's ring open
                // either.
                QVERIFY(!stage.openRing());
                continue;
            }
            // Moves the timing of the animations on by 500 ms instead of waiting, so that the
            // buttons have reached their places before they are pressed.
            QZ_Timing::advance(500); // the buttons pop in
            QZ_CustomCallOutView *ring = stage.openRing();
            QVERIFY2(ring, qPrintable(device));
            // Every button reports its function; the ring closes with each, so it is opened again.
            const QList<int> functions = ring->mFunctionArr();
            QStringList reports;
            for (const int function : functions) {
                ring = stage.openRing();
                if (!ring) {
                    // The empty spot is pressed first so that the pin starts out unselected, and
                    // the press on its head then opens a new ring.
                    stage.press(input, kEmptySpot);
                    stage.press(input, stage.headOf(device));
                    QZ_Timing::advance(500);
                    ring = stage.openRing();
                }
                QVERIFY(ring);
                // Buttons are found by the function in their tag, not by their position in the
                // ring, so the layout may change without touching the test.
                QZ_CustomCallOutBtn *button = nullptr;
                for (QZ_CustomCallOutBtn *candidate : ring->buttons())
                    if (candidate->tag() == function)
                        button = candidate;
                QVERIFY(button);
                stage.delegate.functions.clear();
                stage.press(input, button->mapTo(&stage.window, button->rect().center()));
                // The report joins watch and function, so a button that works but names the wrong
                // watch fails as well.
                QCOMPARE(stage.delegate.functions, QStringList{QStringLiteral("%1:%2").arg(device).arg(function)});
            }
            // Closed: a tap where nothing is.
            stage.press(input, kEmptySpot);
            QVERIFY(!stage.openRing());
        }
    }

    void raisedMarkersDrawAndAnswerAboveTheOthers_data()
    {
        QTest::addColumn<Input>("input");
        QTest::newRow("mouse") << Input::Mouse;
        QTest::newRow("touch") << Input::Touch;
    }

    // Two markers overlapping: the later one on top, the raised one above both; a press on a
    // transparent corner of the top one reaches the one beneath.
    void raisedMarkersDrawAndAnswerAboveTheOthers()
    {
        QFETCH(Input, input);
        reset(mPhone, QZ_SystemConfig::kMapTypeAMap);
        Stage stage;
        // Works on the map view directly with two markers of its own, so the stacking is tested
        // without pins or rings.
        QZ_MapView *map = stage.map();
        map->setCamera({kHome, 15});
        nextTurns();
        // The square is opaque to its corners and the disc is not, so the same press can hit the
        // box of both markers but the picture of only one.
        QImage square(40, 40, QImage::Format_ARGB32_Premultiplied);
        square.fill(Qt::red);
        QImage disc(40, 40, QImage::Format_ARGB32_Premultiplied);
        disc.fill(Qt::transparent);
        {
            // The painter has a scope of its own, so that it has finished before the disc is
            // handed to the map.
            QPainter painter(&disc);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::blue);
            painter.drawEllipse(QRectF(0, 0, 40, 40));
        }
        const QPointF centre(187, 300);
        // An anchor of (0.5, 0.5) puts the middle of the picture on the coordinate. The square
        // covers 167 to 207 across and 280 to 320 down; the disc, 16 points further each way,
        // covers 183 to 223 and 296 to 336.
        const int below = map->addMarker(map->coordinateForPoint(centre), square, {0.5, 0.5});
        const int above = map->addMarker(map->coordinateForPoint(centre + QPointF(16, 16)), disc, {0.5, 0.5});
        QSignalSpy tapped(map, &QZ_MapView::markerTapped);
        // Gives the id of the marker tapped, or 0 when no marker answered. More than one report
        // also gives 0, so a press that reaches both markers cannot pass.
        const auto pressed = [&](const QPointF &at) {
            tapped.clear();
            stage.press(input, map->mapTo(&stage.window, at.toPoint()));
            return tapped.size() == 1 ? tapped.first().first().toInt() : 0;
        };
        // Takes the picture of the whole window, so the colour is what a user would see at that
        // point, whatever widget drew it.
        const auto shown = [&](const QPointF &at) {
            return stage.window.grab().toImage().pixelColor(map->mapTo(&stage.window, at.toPoint()));
        };
        // At (197, 310), about 8.5 points from the centre of the disc, so inside both pictures.
        const QPointF overlap = centre + QPointF(10, 10);
        // At (185, 298), 18 points left of and above the centre of the disc. That is inside its
        // box but about 25.5 points away, beyond its radius of 20.
        const QPointF discCorner = centre + QPointF(16 - 18, 16 - 18); // inside the square, outside the disc
        QCOMPARE(pressed(overlap), above);
        QCOMPARE(shown(overlap), QColor(Qt::blue));
        QCOMPARE(pressed(discCorner), below);
        map->setMarkerRaised(below, true);
        QCOMPARE(pressed(overlap), below);
        QCOMPARE(shown(overlap), QColor(Qt::red));
        // Lowering the marker brings back the order in which the two were added, with the disc on
        // top again.
        map->setMarkerRaised(below, false);
        QCOMPARE(pressed(overlap), above);
        QCOMPARE(pressed(centre + QPointF(60, 60)), 0); // beside both: the map's own tap
    }

    void theSelectedPinAndItsRingStayOnTop_data()
    {
        QTest::addColumn<Input>("input");
        QTest::newRow("mouse") << Input::Mouse;
        QTest::newRow("touch") << Input::Touch;
    }

    // A watch pin half under its neighbour is raised by its selection, and its ring's buttons
    // answer even where the phone's pin, placed after the ring opened, lies under them.
    void theSelectedPinAndItsRingStayOnTop()
    {
        QFETCH(Input, input);
        // About 25 points apart: the second pin's head covers the middle of the first one's.
        const QVariantList records{watch(kWatchA, loc(22.5431, 114.0579, 0, 0)),
                                   watch(kWatchB, loc(22.5431, 114.0579 + 0.0011, 0, 0))};
        reset(mPhone, QZ_SystemConfig::kMapTypeAMap, records);
        Stage stage;
        stage.facade->showAllDeviceLocation(pinsOf(records), pinOf(records.first().toMap()), false, std::nullopt);
        nextTurns();
        QZ_MapView *map = stage.map();
        // Taken once, before anything is selected. The watches do not move, so the point stays
        // good for the whole test.
        const QPoint headA = stage.headOf(kWatchA);
        // Gives the marker id of a watch's pin, or 0 if the watch has none, to compare with what
        // the map finds at a point.
        const auto markerOf = [&stage](const QString &device) {
            for (QZ_CustomAnotationView *view : stage.facade->pinLayer().annotationViews())
                if (view->mDeviceID() == device)
                    return view->markerId();
            return 0;
        };
        // Sets the scene: before the selection, the middle of the first head belongs to the second
        // pin. Without this the check after the press would prove nothing.
        QCOMPARE(map->markerAt(map->mapFrom(&stage.window, headA)), markerOf(kWatchB));

        // Selected by its uncovered left side, it comes above its neighbour.
        stage.press(input, headA - QPoint(18, 0));
        QCOMPARE(stage.delegate.selected, QStringList{kWatchA});
        // The same point as before now belongs to the first pin, although no marker has moved.
        QCOMPARE(map->markerAt(map->mapFrom(&stage.window, headA)), markerOf(kWatchA));
        QZ_Timing::advance(500);
        QVERIFY(stage.openRing());

        const QList<int> functions = stage.openRing()->mFunctionArr();
        for (const int function : functions) {
            // Once a button has closed the ring, the first pin is no longer raised and its middle
            // may be covered again, so it is reopened by its left side, as at the start.
            if (!stage.openRing()) {
                stage.press(input, kEmptySpot);
                stage.press(input, headA - QPoint(18, 0));
                QZ_Timing::advance(500);
            }
            QZ_CustomCallOutView *ring = stage.openRing();
            QVERIFY(ring);
            QZ_CustomCallOutBtn *button = nullptr;
            for (QZ_CustomCallOutBtn *candidate : ring->buttons())
                if (candidate->tag() == function)
                    button = candidate;
            QVERIFY(button);
            // The point is fixed before the phone moves there. From here on the ring's button and
            // the phone's pin compete for it.
            const QPoint at = button->mapTo(&stage.window, button->rect().center());
            // The phone's dot right under the button, its pin standing up from there.
            mPhone.moveTo(map->coordinateForPoint(map->mapFrom(&stage.window, at)));
            nextTurns();
            // The view of the phone's pin is checked first, because the next line reads its marker
            // id.
            QVERIFY(stage.facade->pinLayer().phonePinView());
            // Among the markers alone the phone's pin wins at this point. When the button answers
            // below, it is because the ring lies above the markers and not because the pin missed
            // the spot.
            QCOMPARE(map->markerAt(map->mapFrom(&stage.window, at)), stage.facade->pinLayer().phonePinView()->markerId());
            // On the screen the button's own picture, not the phone's pin (both taken in one state
            // of the pop).
            QCOMPARE(stage.window.grab().toImage().pixelColor(at),
                     button->grab().toImage().pixelColor(button->rect().center()));
            // Both records are emptied, because the press must show two things: the button
            // reported its function, and no pin was selected along with it.
            stage.delegate.selected.clear();
            stage.delegate.functions.clear();
            stage.press(input, at);
            QCOMPARE(stage.delegate.functions, QStringList{QStringLiteral("%1:%2").arg(kWatchA).arg(function)});
            QVERIFY(stage.delegate.selected.isEmpty());
        }
    }

    void thePlaceUnderTheFingersStays_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::addColumn<QString>("gesture");
        // Two map types with five gestures each make ten rows.
        for (const int mapType : {QZ_SystemConfig::kMapTypeAMap, QZ_SystemConfig::kMapTypeGoogle}) {
            const char *vocabulary = mapType == QZ_SystemConfig::kMapTypeAMap ? "amap" : "google";
            for (const char *gesture : {"mouse drag", "touch drag", "wheel in", "wheel out", "pinch"})
                QTest::addRow("%s: %s", vocabulary, gesture) << mapType << QString::fromLatin1(gesture);
        }
    }

    void thePlaceUnderTheFingersStays()
    {
        QFETCH(int, mapType);
        QFETCH(QString, gesture);
        reset(mPhone, mapType);
        Stage stage;
        QZ_MapView *map = stage.map();
        map->setCamera({kHome, 14});
        nextTurns();
        const QPoint from(120, 300);
        const QPoint to(250, 420);
        // The place under the finger before the gesture. Afterwards it is looked for where the
        // finger ended, or at the same point for wheel and pinch.
        const QGeoCoordinate grabbed = map->coordinateForPoint(from);
        const double zoom = map->camera().zoom;
        if (gesture == QLatin1String("mouse drag") || gesture == QLatin1String("touch drag")) {
            stage.drag(gesture.startsWith(QLatin1String("mouse")) ? Input::Mouse : Input::Touch, from, to);
            // At level 14 and this latitude one point of the screen is nearly 9 metres, so 2
            // metres allow for rounding but not for a map that slipped by a point.
            QVERIFY(metresBetween(map->coordinateForPoint(to), grabbed) < 2);
            QCOMPARE(map->camera().zoom, zoom);
        } else if (gesture.startsWith(QLatin1String("wheel"))) {
            stage.wheel(from, gesture.endsWith(QLatin1String("in")) ? 2 : -2);
            // Two notches make one whole level, so one notch is half a level.
            QCOMPARE(map->camera().zoom, zoom + (gesture.endsWith(QLatin1String("in")) ? 1 : -1));
            // The place under the pointer keeps still, not the centre of the map. The point used
            // lies away from the centre, so zooming about the centre would fail here.
            QVERIFY(metresBetween(map->coordinateForPoint(from), grabbed) < 2);
        } else {
            // Each finger goes from 40 to 80 points from the middle. The distance doubles, and
            // doubling is one level: from 14 to 15.
            stage.pinch(from, 40, 80);
            QVERIFY(std::abs(map->camera().zoom - (zoom + 1)) < 0.05);
            QVERIFY(metresBetween(map->coordinateForPoint(from), grabbed) < 2);
        }
    }

    void theCameraComesToRestOnceAGestureEnds_data()
    {
        QTest::addColumn<QString>("gesture");
        // The last row, "code", moves the camera by calls alone, with no gesture at all.
        for (const char *gesture : {"mouse drag", "touch drag", "pinch", "wheel", "code"})
            QTest::newRow(gesture) << QString::fromLatin1(gesture);
    }

    // Rest comes once, when the fingers or the mouse let go, never while they still move the map.
    void theCameraComesToRestOnceAGestureEnds()
    {
        QFETCH(QString, gesture);
        reset(mPhone, QZ_SystemConfig::kMapTypeAMap);
        Stage stage;
        QZ_MapView *map = stage.map();
        map->setCamera({kHome, 14});
        nextTurns();
        // The spies are attached after the first camera has settled, so its own rest is not
        // counted.
        QSignalSpy rest(map, &QZ_MapView::cameraIdle);
        QSignalSpy changes(map, &QZ_MapView::cameraChanged);
        const QPoint from(120, 300);
        const QPoint to(250, 420);
        // The gestures are spelled out here instead of using drag() and pinch(), because those let
        // go before they return and the count has to be read while the button or the fingers are
        // still down.
        if (gesture == QLatin1String("mouse drag")) {
            QTest::mousePress(stage.handle(), Qt::LeftButton, {}, from);
            QTest::mouseMove(stage.handle(), (from + to) / 2);
            QTest::mouseMove(stage.handle(), to);
            nextTurns();
            // The event loop has turned since the last move, so a rest signalled late, but before
            // the release, would have been counted by now.
            QCOMPARE(rest.count(), 0);
            QTest::mouseRelease(stage.handle(), Qt::LeftButton, {}, to);
        } else if (gesture == QLatin1String("touch drag")) {
            QTest::touchEvent(stage.handle(), stage.touchScreen).press(0, from, stage.handle());
            QTest::touchEvent(stage.handle(), stage.touchScreen).move(0, (from + to) / 2, stage.handle());
            QTest::touchEvent(stage.handle(), stage.touchScreen).move(0, to, stage.handle());
            nextTurns();
            QCOMPARE(rest.count(), 0);
            QTest::touchEvent(stage.handle(), stage.touchScreen).release(0, to, stage.handle());
        } else if (gesture == QLatin1String("pinch")) {
            QTest::touchEvent(stage.handle(), stage.touchScreen).press(0, from - QPoint(40, 0), stage.handle()).press(1, from + QPoint(40, 0), stage.handle());
            QTest::touchEvent(stage.handle(), stage.touchScreen).move(0, from - QPoint(80, 0), stage.handle()).move(1, from + QPoint(80, 0), stage.handle());
            nextTurns();
            QCOMPARE(rest.count(), 0);
            QTest::touchEvent(stage.handle(), stage.touchScreen).release(0, from - QPoint(80, 0), stage.handle()).release(1, from + QPoint(80, 0), stage.handle());
        } else if (gesture == QLatin1String("wheel")) {
            // A wheel has no moment of letting go, so the notch itself must end in a rest.
            stage.wheel(from, 1);
        } else {
            // Two changes without a turn of the event loop between them must share one rest.
            map->setCenter(QGeoCoordinate(22.55, 114.06));
            map->setCamera({QGeoCoordinate(22.56, 114.07), 15});
        }
        nextTurns();
        // Makes sure that the camera moved at all, so that the single rest belongs to a real
        // change.
        QVERIFY(changes.count() > 0);
        QCOMPARE(rest.count(), 1);
    }

    void aDragAcrossTheAntimeridianKeepsTheMap_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::addColumn<int>("dx");
        // A negative dx pulls the map to the left, which takes the view eastward.
        QTest::newRow("amap: eastward") << QZ_SystemConfig::kMapTypeAMap << -250;
        QTest::newRow("amap: westward") << QZ_SystemConfig::kMapTypeAMap << 250;
        QTest::newRow("google: eastward") << QZ_SystemConfig::kMapTypeGoogle << -250;
        QTest::newRow("google: westward") << QZ_SystemConfig::kMapTypeGoogle << 250;
    }

    void aDragAcrossTheAntimeridianKeepsTheMap()
    {
        QFETCH(int, mapType);
        QFETCH(int, dx);
        reset(mPhone, mapType);
        // Declared before the stage, so it is destroyed after the map that asks it for tiles.
        CountingTileSource tiles;
        QZ_MapTileSource::install(&tiles);
        Stage stage;
        QZ_MapView *map = stage.map();
        // Starts 10 degrees short of the line. At level 2 the world is 1024 points wide, so the
        // drag of 250 points is about 88 degrees: from 170 the centre reaches about 258, which is
        // written as -102.
        const double startLongitude = dx < 0 ? 170 : -170;
        map->setCamera({QGeoCoordinate(10, startLongitude), 2});
        // From 170 to -175 it is 15 degrees eastward, about 43 points. Measured the other way
        // round it would be 345 degrees, or 981 points, far off the screen.
        const int marker = map->addMarker(QGeoCoordinate(10, dx < 0 ? -175 : 175), QImage(10, 10, QImage::Format_ARGB32),
                                          {0.5, 0.5});
        nextTurns();
        // The marker just across the line is drawn beside the centre, not a world away.
        const auto markerPoint = [map, marker] {
            for (const QZ_MapView::Marker &m : map->markers())
                if (m.id == marker)
                    return map->pointForCoordinate(m.position);
            return QPointF(-1, -1);
        };
        QVERIFY(QRectF(map->rect()).contains(markerPoint()));
        // The drag starts at x = 300 going left and at x = 50 going right, so that all 250 points
        // stay inside the window.
        const QPoint from(300 - (dx < 0 ? 0 : 250), 300);
        const QGeoCoordinate grabbed = map->coordinateForPoint(from);
        // 187.5 is the middle of the window. Eastward this gives 170 + 112.5 × 360 / 1024, about
        // 209.55, which the next line brings back to -150.45.
        const double across = startLongitude + (from.x() - 187.5) * 360 / 1024; // past ±180 on the plane
        QVERIFY(std::abs(grabbed.longitude() - (across > 180 ? across - 360 : across < -180 ? across + 360 : across)) < 0.01);
        stage.drag(Input::Mouse, QPoint(300 - (dx < 0 ? 0 : 250), 300), QPoint(300 - (dx < 0 ? 0 : 250) + dx, 300));
        const QGeoCoordinate centre = map->camera().target;
        QVERIFY(centre.isValid());
        // A longitude is kept in the half-open range: -180 belongs to it and 180 does not, so the
        // line itself has one form only.
        QVERIFY(centre.longitude() >= -180 && centre.longitude() < 180);
        QVERIFY(dx < 0 ? centre.longitude() < 0 : centre.longitude() > 0); // across the line
        QVERIFY(metresBetween(map->coordinateForPoint(from + QPoint(dx, 0)), grabbed) < 1);
        // The first grab draws the map and so asks for its tiles, the second draws again with the
        // tiles that came. A count of 0 then means that the tiles beyond the line were asked for
        // and found under the same keys.
        map->grab();
        tiles.answerAll();
        map->grab();
        QCOMPARE(map->tileLayer()->missingTileCount(), 0);
        // Dragged back, the marker is where it was.
        stage.drag(Input::Mouse, QPoint(300 - (dx < 0 ? 0 : 250) + dx, 300), QPoint(300 - (dx < 0 ? 0 : 250), 300));
        QVERIFY(std::abs(map->camera().target.longitude() - startLongitude) < 0.01);
        QVERIFY(QRectF(map->rect()).contains(markerPoint()));
    }

    // The tiles drawn are those of the level nearest the zoom, shown at 0.71 to 1.41 times their
    // size: never the level below blown up to twice its size, its labels blurred.
    void tilesOfTheNearestLevelAreDrawn_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("level");
        // The level is the zoom rounded to the nearest whole number, with a half going up. At 16.3
        // the tiles of 16 are drawn at 2^0.3, about 1.23 times their size; at 16.5 those of 17 at
        // 2^-0.5, about 0.71.
        QTest::newRow("a whole level") << 16.0 << 16;
        QTest::newRow("a little past") << 16.3 << 16;
        QTest::newRow("half way") << 16.5 << 17;
        QTest::newRow("nearly the next") << 16.9 << 17;
        QTest::newRow("nearly the deepest") << 18.8 << 19;
    }
    void tilesOfTheNearestLevelAreDrawn()
    {
        QFETCH(double, zoom);
        QFETCH(int, level);
        reset(mPhone, QZ_SystemConfig::kMapTypeAMap);
        CountingTileSource tiles;
        QZ_MapTileSource::install(&tiles);
        Stage stage;
        QZ_MapView *map = stage.map();
        map->setCamera({kHome, zoom});
        nextTurns();
        // Drops what was asked for before, possibly for the camera the map opened with, so the
        // levels checked are those of this zoom alone.
        tiles.requests.clear();
        map->grab();
        QVERIFY(!tiles.requests.isEmpty());
        for (const QZ_MapTileKey &key : std::as_const(tiles.requests))
            QCOMPARE(key.zoom, level);
        // The tile under the centre is drawn where the centre's coordinate is.
        tiles.answerAll();
        // The centre must show the colour of the tiles, which shows that scaled tiles are also put
        // in the right place and not only asked for.
        const QImage picture = map->grab().toImage();
        QCOMPARE(map->tileLayer()->missingTileCount(), 0);
        QCOMPARE(picture.pixelColor(map->rect().center()), QColor(Qt::darkGreen));
    }

    void tilesEvictedFromTheCacheComeBack_data()
    {
        QTest::addColumn<int>("mapType");
        QTest::newRow("amap") << QZ_SystemConfig::kMapTypeAMap;
        QTest::newRow("google") << QZ_SystemConfig::kMapTypeGoogle;
    }

    void tilesEvictedFromTheCacheComeBack()
    {
        QFETCH(int, mapType);
        reset(mPhone, mapType);
        CountingTileSource tiles;
        QZ_MapTileSource::install(&tiles);
        Stage stage;
        QZ_MapView *map = stage.map();
        // Four bytes for each pixel of a 32-bit picture. With tiles of 256 pixels that is 262,144
        // bytes, and twelve of them make 3 MiB.
        const qsizetype tileBytes = qsizetype(QZ_MercatorProjection::kTileSize) * QZ_MercatorProjection::kTileSize * 4;
        // A view of 375 × 667 points touches at most 3 columns and 4 rows of tiles at a whole
        // level, 12 in all. The cache can thus hold one screen, but not the several the test
        // visits.
        map->tileLayer()->setMemoryCacheBytes(12 * tileBytes);
        map->setCamera({kHome, 15});
        nextTurns();
        map->grab();
        // No tile has arrived yet, so what is missing after the first drawing is all that the home
        // screen needs.
        const qsizetype homeTiles = map->tileLayer()->missingTileCount();
        QVERIFY(homeTiles > 0);
        tiles.answerAll();
        map->grab();
        QCOMPARE(map->tileLayer()->missingTileCount(), 0);

        // Four screens east, each one's tiles arriving: more than the cache holds.
        for (int screen = 0; screen < 4; ++screen) {
            // Pulls the map 350 points to the left, nearly the width of the window, so each round
            // brings mostly new tiles.
            stage.drag(Input::Mouse, QPoint(360, 300), QPoint(10, 300));
            map->grab();
            tiles.answerAll();
            map->grab();
            // Both must hold together: the cache keeps to its limit, and it does not do so by
            // dropping a tile that the present screen needs.
            QCOMPARE(map->tileLayer()->missingTileCount(), 0);
            QVERIFY(map->tileLayer()->cachedBytes() <= 12 * tileBytes);
        }
        // Home again: the home tiles were let go and are asked for once more, each once.
        tiles.requests.clear();
        map->setCamera({kHome, 15});
        map->grab();
        // The same number as the first time: fewer would mean that some home tiles were still
        // held, more that one was asked for twice.
        QCOMPARE(tiles.requests.size(), homeTiles);
        QCOMPARE(map->tileLayer()->missingTileCount(), int(homeTiles));
        map->grab(); // still on their way: not asked twice
        QCOMPARE(tiles.requests.size(), homeTiles);
        // Tiles that were let go must be accepted again when they arrive a second time, leaving no
        // gap on the screen.
        tiles.answerAll();
        map->grab();
        QCOMPARE(map->tileLayer()->missingTileCount(), 0);
    }
};

QZ_TEST_REGISTER(TstMapView)
#include "tst_mapview.moc"
