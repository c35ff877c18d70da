#pragma once

#include "QZ_CustomAnotation.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <optional>

class QSizeF;
class QWidget;
class QZ_CustomAnotationView;
class QZ_MapPinDelegate;
class QZ_MapView;

// The map's pins on the AMap vocabulary, drawn from the pin records given: a pin with the round
// portrait for each watch, the phone's pin, and the pin selected, whose callout ring is kept on
// the map. Which watches are shown, and where, is the caller's to decide.
class QZ_MapPinLayer {
public:
    static constexpr double kCalloutMargin = 8;

    // host: the widget the pins belong to.
    QZ_MapPinLayer(QZ_MapView *map, QWidget *host) : mMap(map), mHost(host) {}

    // How far to move inner so that it lies inside outer: nothing along an axis where it does.
    static QSizeF offsetToContainRect(const QRectF &inner, const QRectF &outer);

    void setDelegate(QZ_MapPinDelegate *delegate) { mDelegate = delegate; }
    // The watches' pins as given, each located: a watch's pin already on the map moves to its new
    // place and stays selected, its ring open; a pin located another way is rebuilt (its ring
    // offers other functions); the pins of watches no longer given go.
    void showAnnotations(const QList<QZ_CustomAnotation> &annotations);
    // Every watch's pin and the phone's.
    void clear();
    void placePhonePin(const QGeoCoordinate &position);
    void removePhonePin();

    const QList<QZ_CustomAnotation> &annotations() const { return mAnnotations; }
    QList<QZ_CustomAnotationView *> annotationViews() const;
    QZ_CustomAnotationView *phonePinView() const;
    QZ_CustomAnotationView *viewOfMarker(int marker) const;
    // Where the pin of the watch (or "iPhone") stands, in the map view's coordinates.
    std::optional<QRectF> pinFrame(const QString &deviceID) const;

    // A pin selected (or none), as the map reports it.
    void selectAnnotationView(QZ_CustomAnotationView *view);

private:
    QZ_CustomAnotationView *viewForAnnotation(const QZ_CustomAnotation &annotation);
    // The kept pin for the annotation, brought up to date; nullptr when it must be built anew.
    QZ_CustomAnotationView *keptView(const QZ_CustomAnotation &annotation);
    QList<QZ_CustomAnotationView *> watchAndPhonePins() const;

    QZ_MapView *mMap;
    QWidget *mHost;
    QZ_MapPinDelegate *mDelegate = nullptr;
    QList<QZ_CustomAnotation> mAnnotations;
    QList<QPointer<QZ_CustomAnotationView>> mViews;
    QPointer<QZ_CustomAnotationView> mSelected;
    QPointer<QZ_CustomAnotationView> mPhonePin;
};
