/*
 * Checks the ring of function buttons around a watch's pin on both map types, and the portrait
 * images drawn in the pins. Static helpers are tested directly for geometry and the function list,
 * then whole taps are played through the map facade to a recording delegate. Timers run on virtual
 * time, so a button exists only after QZ_Timing has been advanced far enough, and pins only after
 * nextTurns(). Each test starts from a reset world without watches; those that need watches in the
 * cache reset it again with their own.
 */
#include "MapTestFixture.h"
#include "QZTest.h"
#include "QZ_CustomAnotationView.h"
#include "QZ_CustomCallOutBtn.h"
#include "QZ_CustomCallOutView.h"
#include "QZ_CustomMapView.h"
#include "QZ_GoogleCustomMarker.h"
#include "QZ_GoogleMarkerLayer.h"
#include "QZ_GoogleMarkerCustomWindowView.h"
#include "QZ_KeyWindow.h"
#include "QZ_MapView.h"
#include "QZ_PortraitImage.h"

#include <QPointer>
#include <QPushButton>

using namespace MapTestFixture;

// The pins' function ring: where its buttons sit and when they come, which functions a pin
// offers, what a tap reports; and the round portrait of the Google icon.
class TstCallOut : public QObject {
    Q_OBJECT

    QZ_ScriptedPhonePosition mPhone;

    static QImage portrait(const QSize &size, const QColor &colour)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        return image;
    }

private slots:
    void init() { reset(mPhone, QZ_SystemConfig::kMapTypeAMap); }

    // The centres lie on the left of a circle of radius 90 around (100, 100), lowest first, since
    // y grows downwards. Four buttons stand 45° apart: the first is at 100 − 90·cos 67.5° = 65.6
    // and 100 + 90·sin 67.5° = 183.1. Three stand 56.25° apart, the middle one at the far left,
    // (10, 100).
    void buttonCentres_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QPointF>>("centres");
        QTest::newRow("four ids") << 4
                                  << QList<QPointF>{{65.6, 183.1}, {16.9, 134.4}, {16.9, 65.6}, {65.6, 16.9}};
        QTest::newRow("three ids") << 3 << QList<QPointF>{{50.0, 174.8}, {10.0, 100.0}, {50.0, 25.2}};
    }

    void buttonCentres()
    {
        QFETCH(int, count);
        QFETCH(QList<QPointF>, centres);
        const QList<QPointF> computed = QZ_CustomCallOutView::buttonCentres(count, 200);
        // The sizes must agree first, because the loop reads both lists by index. The expected
        // values are rounded to one decimal, which explains the tolerance of 0.05.
        QCOMPARE(computed.size(), centres.size());
        for (int i = 0; i < count; ++i) {
            QVERIFY2(std::abs(computed.at(i).x() - centres.at(i).x()) < 0.05
                         && std::abs(computed.at(i).y() - centres.at(i).y()) < 0.05,
                     qPrintable(QStringLiteral("button %1 at %2,%3").arg(i).arg(computed.at(i).x()).arg(computed.at(i).y())));
        }
    }

    // The first button comes after 200 + 70 = 270 ms and the others 70 ms apart, so four are due
    // at 270, 340, 410 and 480 ms. The steps below stop at 269, 270, 340 and 480 ms.
    void buttonsPopInTopFirstOnVirtualTime()
    {
        QZ_CustomCallOutView callout(QRect(0, 0, 200, 200), {18, 3, 4, 8});
        callout.setMDeviceID(kWatchA);
        QZ_Timing::advance(269);
        QVERIFY(callout.buttons().isEmpty());
        QZ_Timing::advance(1);
        QCOMPARE(callout.buttons().size(), 1);
        QCOMPARE(callout.buttons().first()->tag(), 8); // the last id, highest on the ring
        QZ_Timing::advance(70);
        QCOMPARE(callout.buttons().size(), 2);
        QZ_Timing::advance(140);
        QCOMPARE(callout.buttons().size(), 4);
        // In seconds, this is the moment of the last button: 0.48.
        QCOMPARE(callout.mActionInterval(), 0.2 + 4 * 0.07);
        const QList<QPointF> centres = QZ_CustomCallOutView::buttonCentres(4, 200);
        // Buttons arrive in the reverse of the id order, so each one finds its centre through its
        // tag: 18 belongs to the lowest place and 8 to the highest.
        const QList<int> ids{18, 3, 4, 8};
        for (QZ_CustomCallOutBtn *button : callout.buttons()) {
            QCOMPARE(button->size(), QSize(55, 55));
            // Centres in the ring's frame, which stands inside the widget by the overhang.
            const QPointF expected = centres.at(ids.indexOf(button->tag()))
                                     + QPointF(QZ_CustomCallOutView::kOverhang, QZ_CustomCallOutView::kOverhang);
            // Widget geometry is in whole pixels while the computed centres are fractional, so a
            // difference of one pixel is accepted.
            QVERIFY(std::abs(QRectF(button->geometry()).center().x() - expected.x()) <= 1);
            QVERIFY(std::abs(QRectF(button->geometry()).center().y() - expected.y()) <= 1);
        }
    }

    void buttonTimersDieWithTheCallout()
    {
        // On the heap, so that the test can choose the moment of deletion: at 270 ms one of the
        // three buttons has come and the shots for 340 and 410 ms are still waiting.
        auto *callout = new QZ_CustomCallOutView(QRect(0, 0, 200, 200), {3, 4, 8});
        callout->setMDeviceID(kWatchA);
        QZ_Timing::advance(270);
        delete callout;
        QZ_Timing::advance(1000); // the remaining shots find no callout (and touch no freed one)
    }

    // The rows pin down the rule: 18 leads the list only when the location type is "2" and the
    // pin's watch has networks stored, 3 and 4 are offered in every row, and 8 closes the list
    // only for a model with voice chat.
    void functionList_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("locType");
        QTest::addColumn<QVariantList>("wifis");
        QTest::addColumn<QString>("pinModel");
        QTest::addColumn<QList<int>>("functions");
        const QVariantList networks{QVariantMap{{"mac", "00:11:22:33:44:55"}, {"signal", -60}}};
        QTest::newRow("WiFi location with networks") << kWatchA << "2" << networks << "vq71" << QList<int>{18, 3, 4, 8};
        QTest::newRow("WiFi location, no networks") << kWatchA << "2" << QVariantList{} << "vq71" << QList<int>{3, 4, 8};
        QTest::newRow("GPS location") << kWatchA << "0" << networks << "vq71" << QList<int>{3, 4, 8};
        QTest::newRow("another watch's own networks count") << kWatchB << "2" << networks << "vq71"
                                                            << QList<int>{18, 3, 4, 8};
        QTest::newRow("a model without voice chat") << kWatchB << "2" << networks << "p3601" << QList<int>{18, 3, 4};
        QTest::newRow("without voice chat or WiFi") << kWatchB << "1" << QVariantList{} << "p3601" << QList<int>{3, 4};
    }

    void functionList()
    {
        QFETCH(QString, pin);
        QFETCH(QString, locType);
        QFETCH(QVariantList, wifis);
        QFETCH(QString, pinModel);
        QFETCH(QList<int>, functions);
        // The current watch is another one with voice chat and WiFi networks of its own.
        const QVariantMap current = watch(kWatchC, loc(22.5, 114.0));
        // The first watch in the list becomes the current one, so the pin's watch is deliberately
        // not current.
        reset(mPhone, QZ_SystemConfig::kMapTypeAMap, {current, watch(pin, loc(22.5, 114.0), pinModel)});
        QZ_GlobalData *data = QZ_GlobalData::shareQZData();
        // The current watch has a network and a voice chat model. If the list were built from it
        // instead of from the pin, 18 would turn up in the row without networks and 8 in the p3601
        // rows.
        data->saveOneDeviceLatestDataWithImei({{"imei", kWatchC}, {"wifis", QVariantList{QVariantMap{{"mac", "x"}}}}}, kWatchC);
        data->saveOneDeviceLatestDataWithImei({{"imei", pin}, {"wifis", wifis}}, pin);
        QCOMPARE(QZ_CustomCallOutView::functionIDsForPin(pin, locType), functions);
    }

    void functionTapClosesTheRingAndReports()
    {
        const QVariantMap a = watch(kWatchA, loc(22.5431, 114.0579, 60, 2));
        reset(mPhone, QZ_SystemConfig::kMapTypeAMap, {a});
        // One entry is enough for function 18 to be offered; it need not even be a map.
        QZ_GlobalData::shareQZData()->saveOneDeviceLatestDataWithImei({{"imei", kWatchA}, {"wifis", QVariantList{1}}}, kWatchA);
        QZ_CustomMapView facade(QRect(0, 0, 375, 667));
        RecordingMapDelegate delegate;
        facade.setMDelegate(&delegate);
        facade.show();
        facade.showCurWatchLocation(pinOf(a), false, std::nullopt);
        nextTurns();
        // value(0) gives null when no pin has been made, so the next check fails the test instead
        // of an index running out of range.
        QZ_CustomAnotationView *pin = facade.pinLayer().annotationViews().value(0);
        QVERIFY(pin);
        facade.pinLayer().selectAnnotationView(pin);
        QCOMPARE(delegate.selected, QStringList{kWatchA});
        QZ_CustomCallOutView *ring = pin->mCalloutView();
        QVERIFY(ring);
        QCOMPARE(ring->mFunctionArr(), (QList<int>{18, 3, 4, 8}));
        // Past 480 ms, when the last of the four buttons is due.
        QZ_Timing::advance(500);
        QCOMPARE(ring->buttons().size(), 4);
        QZ_CustomCallOutBtn *call = nullptr;
        // Looked up by tag, because the position in buttons() follows the order of arrival. The
        // checks above on the ids and the count ensure that tag 3 is found.
        for (QZ_CustomCallOutBtn *button : ring->buttons())
            if (button->tag() == 3)
                call = button;
        QTest::mouseClick(call, Qt::LeftButton);
        QCOMPARE(delegate.functions, QStringList{kWatchA + ":3"});
        QVERIFY(ring->isHidden());
        // The pin keeps the ring: selected again, the same ring shows.
        pin->setSelected(false);
        // The getter gives null while the pin is not selected, so the ring found after the next
        // selection is not just left over from the first one.
        QVERIFY(!pin->mCalloutView());
        facade.pinLayer().selectAnnotationView(pin);
        QVERIFY(pin->mCalloutView());
        QVERIFY(!pin->mCalloutView()->isHidden());
    }

    void googleMarkerTapOpensTheHost()
    {
        const QVariantMap a = watch(kWatchA, loc(22.5431, 114.0579, 60, 2));
        reset(mPhone, QZ_SystemConfig::kMapTypeGoogle, {a});
        QWidget window;
        window.resize(375, 667);
        // The tap puts its host over the key window, so the test's own window has to take that
        // role before the tap and give it up at the end, before it goes out of scope.
        QZ_KeyWindow::setWindow(&window);
        auto *facade = new QZ_CustomMapView(QRect(0, 0, 375, 667), &window);
        RecordingMapDelegate delegate;
        facade->setMDelegate(&delegate);
        window.show();
        facade->showCurWatchLocation(pinOf(a), false, std::nullopt);
        nextTurns();
        const int marker = facade->markerLayer()->googleMarkerArray().first()->googleMarker;
        facade->markerLayer()->tapMarker(marker);
        QCOMPARE(delegate.selected, QStringList{kWatchA});
        QCOMPARE(facade->googleMapView()->camera().zoom, 16.0);
        // A QPointer turns null when its object is destroyed, which is how the test sees below
        // that the host has gone.
        QPointer<QZ_GoogleMarkerCustomWindowView> host = window.findChild<QZ_GoogleMarkerCustomWindowView *>();
        QVERIFY(host);
        QCOMPARE(host->geometry(), QRect(0, 0, 375, 667));
        QZ_Timing::advance(500);
        // The location type is 2 here too, but no networks were stored for the watch, so 18 is
        // missing and three buttons remain.
        QCOMPARE(host->mCalloutView()->buttons().size(), 3);
        QCOMPARE(host->mCalloutView()->frame().size(), QSize(200, 200));
        // Half of 375 × 667: the ring stands in the middle of the host.
        QVERIFY((QRectF(host->mCalloutView()->frame()).center() - QPointF(187.5, 333.5)).manhattanLength() <= 1);
        // The first button to arrive carries the last id, 8, as the report below confirms.
        QZ_CustomCallOutBtn *voice = host->mCalloutView()->buttons().first();
        QTest::mouseClick(voice, Qt::LeftButton);
        QCOMPARE(delegate.functions, QStringList{kWatchA + ":8"});
        // The host is deleted later, not within the click. The test does not return to the event
        // loop in between, so the pending deletion is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!host);
        // A tap beside the ring closes a new host without a report.
        facade->markerLayer()->tapMarker(marker);
        host = window.findChild<QZ_GoogleMarkerCustomWindowView *>();
        QTest::mouseClick(host->backGroudBtn(), Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!host);
        // Still the single report from the voice button.
        QCOMPARE(delegate.functions.size(), 1);
        QZ_KeyWindow::setWindow(nullptr);
    }

    void roundPortrait()
    {
        // The size is that of the disc without its ring: 34 + 2 · 2 = 38 points. The source is not
        // square, so this also covers fitting 120 × 90 into a round picture.
        const QImage round = QZ_PortraitImage::imageWithIconName({}, portrait(QSize(120, 90), Qt::red), {},
                                                                 QColor(47, 124, 192), 2, QSizeF(34, 34));
        QCOMPARE(round.deviceIndependentSize(), QSizeF(38, 38));
        // The corner is about 27 points from the centre, beyond the radius of 19.
        QCOMPARE(round.pixelColor(0, 0).alpha(), 0);          // outside the disc
        QCOMPARE(round.pixelColor(19, 19), QColor(Qt::red));   // the portrait, scaled into the disc
        // One point below the top edge, within the 2-point ring.
        QCOMPARE(round.pixelColor(19, 1).rgb(), QColor(47, 124, 192).rgb()); // the ring
        // With neither a name nor a picture there is nothing to draw, and the result is a null
        // image.
        QVERIFY(QZ_PortraitImage::imageWithIconName({}, QImage(), {}, Qt::blue, 2, QSizeF(34, 34)).isNull());
        // A given name takes precedence: when it cannot be found, the result is null even though a
        // usable portrait is passed along.
        QVERIFY(QZ_PortraitImage::imageWithIconName("qz_no_such_image", portrait(QSize(10, 10), Qt::red), {}, Qt::blue, 2, {})
                    .isNull());
        QCOMPARE(QZ_PortraitImage::createImageWithColor(Qt::green).deviceIndependentSize(), QSizeF(1, 1));
    }

    void googleIconComposesPinDotAndPortrait()
    {
        QZ_GoogleCustomMarker marker(QGeoCoordinate(22.5, 114.0));
        marker.mDeviceID = kWatchA;
        marker.mMortrait = portrait(QSize(64, 64), Qt::red);
        const QImage pin = QZ_PortraitImage::named("qzloc_childPin.png");
        const QImage dot = QZ_PortraitImage::named("qzloc_bluedot.png");
        const QImage icon = marker.getHandleMortrait();
        const double wp = pin.deviceIndependentSize().width();
        // The dot's height is added below or above the pin's, never laid over it, while the width
        // stays that of the pin.
        QCOMPARE(icon.deviceIndependentSize(),
                 QSizeF(wp, pin.deviceIndependentSize().height() + dot.deviceIndependentSize().height()));
        // The 38-point disc in the square (10, 8, wp − 20, wp − 20): red in its middle.
        const QPointF middle(10 + (wp - 20) / 2, 8 + (wp - 20) / 2);
        QCOMPARE(icon.pixelColor(middle.toPoint()), QColor(Qt::red));
        // Without portrait: the watch's round default face in the ring, as if it were its photo,
        // never its pin-shaped picture standing as a second pin inside this one.
        marker.mMortrait = QImage();
        const QImage withoutPhoto = marker.getHandleMortrait();
        // Also shows that the icon is composed anew once the portrait is cleared, and not kept
        // from the red one.
        QVERIFY(withoutPhoto.pixelColor(middle.toPoint()) != QColor(Qt::red));
        marker.mMortrait = QZ_PortraitImage::named(QZ_GlobalData::shareQZData()->getDefaultHeadImg(kWatchA));
        QCOMPARE(withoutPhoto, marker.getHandleMortrait());
    }

    void pinWithoutPortraitShowsTheDefaultHead()
    {
        reset(mPhone, QZ_SystemConfig::kMapTypeAMap, {watch(kWatchA, loc(22.5, 114.0))});
        // The pin holds a pointer to the map; declared after it, the pin is destroyed first.
        QZ_MapView map(QZ_SystemConfig::kMapTypeAMap);
        QZ_CustomAnotationView pin(&map, QGeoCoordinate(22.5, 114.0));
        pin.setMDeviceID(kWatchA);
        pin.setMMortrait(QImage());
        const QImage withoutPhoto = pin.portraitImage();
        QVERIFY(!withoutPhoto.isNull());
        // The round default face in the ring, as a photo shows, not the pin-shaped one in the pin.
        pin.setMMortrait(QZ_PortraitImage::named(QZ_GlobalData::shareQZData()->getDefaultHeadImg(kWatchA)));
        // Compares whole pictures, so an empty portrait must give exactly the result of passing
        // the default head as a photo.
        QCOMPARE(withoutPhoto, pin.portraitImage());
        pin.setMMortrait(portrait(QSize(40, 40), Qt::red));
        const QImage shown = pin.portraitImage();
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(0, 0).alpha(), 0); // clipped round
    }
};

QZ_TEST_REGISTER(TstCallOut)
#include "tst_callout.moc"
