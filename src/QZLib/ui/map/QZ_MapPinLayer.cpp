/*
 * Keeps the map's pins in step with the annotations given and handles which pin is selected. An
 * update reuses a watch's view where it can, so that selection and an open ring survive, and
 * deletes the views left over. Views are held through guarded pointers, which turn null when a
 * view is deleted, so the selection and the phone's pin need no separate reset. Selecting a pin
 * deselects the former one, opens the new ring, moves the map if the ring would stick out, and
 * then tells the delegate.
 */
#include "QZ_MapPinLayer.h"

#include "QZ_CustomAnotationView.h"
#include "QZ_CustomCallOutView.h"
#include "QZ_MapPinDelegate.h"
#include "QZ_MapView.h"

// Returns the signed move for inner. With outer spanning 0 to 400 across, an inner right edge at
// 430 gives x = -30, and a left edge at -20 gives x = 20. If inner overhangs on both sides, the
// right edge decides across and the top edge decides down, as the opposite edge is looked at only
// when the first needs no move.
QSizeF QZ_MapPinLayer::offsetToContainRect(const QRectF &inner, const QRectF &outer)
{
    const float innerMinX = float(inner.left()), innerMaxX = float(inner.right());
    const float innerMinY = float(inner.top()), innerMaxY = float(inner.bottom());
    const float outerMinX = float(outer.left()), outerMaxX = float(outer.right());
    const float outerMinY = float(outer.top()), outerMaxY = float(outer.bottom());
    float x = std::min(0.0f, outerMaxX - innerMaxX);
    if (x == 0)
        x = std::max(0.0f, outerMinX - innerMinX);
    float y = std::max(0.0f, outerMinY - innerMinY);
    if (y == 0)
        y = std::min(0.0f, outerMaxY - innerMaxY);
    return {x, y};
}

QZ_CustomAnotationView *QZ_MapPinLayer::viewForAnnotation(const QZ_CustomAnotation &annotation)
{
    auto *view = new QZ_CustomAnotationView(mMap, annotation.coordinate, mHost);
    view->setMLocType(annotation.mLocTypeStr);
    view->setMCanShowCallOut(true);
    view->setMDeviceID(annotation.mDeviceID);
    view->setMDelegate(mDelegate);
    view->setMMortrait(annotation.mMortrait);
    view->setMAnnoType(0);
    return view;
}

void QZ_MapPinLayer::showAnnotations(const QList<QZ_CustomAnotation> &annotations)
{
    QList<QPointer<QZ_CustomAnotationView>> views;
    for (const QZ_CustomAnotation &annotation : annotations) {
        QZ_CustomAnotationView *view = keptView(annotation);
        views.append(view ? view : viewForAnnotation(annotation));
    }
    // What was not kept is no longer on the map.
    for (const QPointer<QZ_CustomAnotationView> &old : std::as_const(mViews)) {
        if (old && !views.contains(old))
            delete old.data();
    }
    // Both lists are replaced together: keptView pairs them by index and needs the previous
    // annotations while the loop above runs.
    mViews = views;
    mAnnotations = annotations;
}

QZ_CustomAnotationView *QZ_MapPinLayer::keptView(const QZ_CustomAnotation &annotation)
{
    for (int i = 0; i < mViews.size(); ++i) {
        QZ_CustomAnotationView *view = mViews.at(i);
        if (!view || view->mDeviceID() != annotation.mDeviceID)
            continue;
        // Returning nullptr makes the caller build a new view; the old one is then missing from
        // the new list and gets deleted there.
        if (view->mLocType() != annotation.mLocTypeStr)
            return nullptr;
        if (view->coordinate() != annotation.coordinate)
            view->setCoordinate(annotation.coordinate);
        // Compares with the portrait given last time, since mAnnotations still holds the previous
        // list here. An unchanged picture is not set again.
        if (i < mAnnotations.size() && mAnnotations.at(i).mMortrait != annotation.mMortrait)
            view->setMMortrait(annotation.mMortrait);
        return view;
    }
    return nullptr;
}

void QZ_MapPinLayer::clear()
{
    // Works on a copy holding only the views still alive, so a pin already deleted elsewhere is
    // skipped.
    qDeleteAll(annotationViews());
    mViews.clear();
    mAnnotations.clear();
    removePhonePin();
}

QList<QZ_CustomAnotationView *> QZ_MapPinLayer::annotationViews() const
{
    QList<QZ_CustomAnotationView *> views;
    for (const QPointer<QZ_CustomAnotationView> &view : mViews)
        if (view)
            views.append(view);
    return views;
}

QList<QZ_CustomAnotationView *> QZ_MapPinLayer::watchAndPhonePins() const
{
    QList<QZ_CustomAnotationView *> views = annotationViews();
    if (mPhonePin)
        views.append(mPhonePin);
    return views;
}

QZ_CustomAnotationView *QZ_MapPinLayer::viewOfMarker(int marker) const
{
    const QList<QZ_CustomAnotationView *> views = watchAndPhonePins();
    for (QZ_CustomAnotationView *view : views)
        if (view->markerId() == marker)
            return view;
    return nullptr;
}

std::optional<QRectF> QZ_MapPinLayer::pinFrame(const QString &deviceID) const
{
    const QList<QZ_CustomAnotationView *> views = watchAndPhonePins();
    for (const QZ_CustomAnotationView *view : views) {
        if (view->mDeviceID() != deviceID)
            continue;
        // The logical frame's dot box stands centred on the coordinate.
        const QPointF dotBox = mMap->pointForCoordinate(view->coordinate())
                               - QPointF(QZ_CustomAnotationView::kDotSide, QZ_CustomAnotationView::kDotSide) / 2;
        return view->pinFrame().translated(dotBox);
    }
    return std::nullopt;
}

void QZ_MapPinLayer::selectAnnotationView(QZ_CustomAnotationView *view)
{
    // Selecting the same pin again skips this, so its ring is not closed first, yet the delegate
    // is told once more.
    if (mSelected && mSelected != view)
        mSelected->setSelected(false);
    mSelected = view;
    if (!view)
        return;
    // setDelegate only stores the pointer, so a pin built before it was called gets the current
    // delegate here.
    view->setMDelegate(mDelegate);
    // Raised above the other pins by the map; its ring stands above them all.
    view->setSelected(true);
    // Read after setSelected, which is what opens the ring; a pin without a ring leaves the map
    // where it is.
    if (QZ_CustomCallOutView *callout = view->mCalloutView()) {
        // Keep the opened ring (and a margin round it) on the map.
        const QRectF ring = QRectF(callout->frame()).adjusted(-kCalloutMargin, -kCalloutMargin, kCalloutMargin, kCalloutMargin);
        const QRectF frame(QPointF(0, 0), QSizeF(mMap->size()));
        if (!frame.contains(ring)) {
            const QSizeF shift = offsetToContainRect(ring, frame);
            // The centre moves against the shift: a ring 30 too far right gives a shift of -30, so
            // the point 30 right of the middle becomes the new centre and the content slides left.
            mMap->setCenter(mMap->coordinateForPoint(frame.center() - QPointF(shift.width(), shift.height())));
        }
    }
    if (mDelegate)
        mDelegate->customMapViewSelectDevice(view->mDeviceID());
}

void QZ_MapPinLayer::placePhonePin(const QGeoCoordinate &position)
{
    if (mPhonePin) {
        // Moving the existing pin keeps its view, and with it a selection.
        mPhonePin->setCoordinate(position);
        return;
    }
    mPhonePin = new QZ_CustomAnotationView(mMap, position, mHost);
    mPhonePin->setMLocType(QString());
    mPhonePin->setMDeviceID(QStringLiteral("iPhone"));
    mPhonePin->setMCanShowCallOut(false);
    mPhonePin->setMAnnoType(1);
}

QZ_CustomAnotationView *QZ_MapPinLayer::phonePinView() const
{
    return mPhonePin;
}

void QZ_MapPinLayer::removePhonePin()
{
    // Harmless without a pin, as deleting null does nothing; afterwards the guarded pointer is
    // null and placePhonePin builds a new one.
    delete mPhonePin;
}
