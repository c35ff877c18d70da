/*
 * Keeps one marker on the map, composed of a location dot, a pin above it and a portrait within
 * the pin, and opens a ring of functions around it when selected. Changes to the pin or portrait
 * end in updatePicture(), which redraws the whole picture and hands it to the map with a new
 * anchor. Frames are measured from the dot's top left corner, so the pin lies at negative heights.
 * The ring exists only from a selection until closeRing(), and it moves with the marker.
 */
#include "QZ_CustomAnotationView.h"

#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_MapView.h"
#include "QZ_PortraitImage.h"

#include <QPainter>
#include <cmath>

namespace {
constexpr QPointF kDotCentre(QZ_CustomAnotationView::kDotSide / 2.0, QZ_CustomAnotationView::kDotSide / 2.0);
} // namespace

QZ_CustomAnotationView::QZ_CustomAnotationView(QZ_MapView *map, const QGeoCoordinate &coordinate, QObject *parent)
    : QObject(parent), mMap(map), mCoordinate(coordinate), mDot(QZ_PortraitImage::named(QStringLiteral("qzloc_bluedot.png")))
{
    setPinImage(QStringLiteral("qzloc_childPin.png"));
    // Added with no picture, since updatePicture() needs a marker to set the icon on; the call
    // below supplies the icon and the real anchor.
    if (mMap)
        mMarker = mMap->addMarker(mCoordinate, QImage(), {0.5, 0.5});
    updatePicture();
}

QZ_CustomAnotationView::~QZ_CustomAnotationView()
{
    // The ring is taken off the map along with the marker, or it would stay behind without its
    // pin.
    closeRing();
    if (mMap)
        mMap->removeMarker(mMarker);
}

void QZ_CustomAnotationView::setCoordinate(const QGeoCoordinate &coordinate)
{
    mCoordinate = coordinate;
    if (!mMap)
        return;
    mMap->setMarkerPosition(mMarker, coordinate);
    if (mCallout)
        mMap->setAnnotationCoordinate(mCallout, coordinate);
}

void QZ_CustomAnotationView::setPinImage(const QString &name)
{
    mPin = QZ_PortraitImage::named(name);
    const QSizeF size = mPin.deviceIndependentSize();
    const double w = size.width();
    const double h = size.height();
    // Centred over the dot with its foot on the dot's top edge, y 0. A pin 60 wide and 70 high on
    // a dot of 20 spans x -20 to 40 and y -70 to 0.
    mPinFrame = QRectF((kDotSide - w) / 2, -h, w, h);
    // The portrait is a square 20 narrower than the pin, starting 8 below its top: a pin 60 wide
    // gives a side of 40.
    const double side = w - 20;
    mPortraitFrame = QRectF((kDotSide - side) / 2, -h + 8, side, side);
}

void QZ_CustomAnotationView::setMAnnoType(int type)
{
    // A type other than 0 or 1 is stored but leaves the pin and the portrait as they were.
    mType = type;
    if (type == 0) {
        setPinImage(QStringLiteral("qzloc_childPin.png"));
        mShowsPortrait = true;
    } else if (type == 1) {
        setPinImage(QStringLiteral("qzloc_phonePin.png"));
        mShowsPortrait = false;
    }
    updatePicture();
}

void QZ_CustomAnotationView::setMMortrait(const QImage &portrait)
{
    // Turns the portrait on whatever the type, so a later setMAnnoType(1) is what hides it again.
    // The default face depends on mDevice as it stands at this call.
    mShowsPortrait = true;
    const QSizeF side = mPortraitFrame.size();
    // A watch with no photo shows its default face: the round one, for the pin is drawn already
    // (its pin-shaped picture would stand as a second pin inside this one).
    const QImage face =
        portrait.isNull() ? QZ_PortraitImage::named(QZ_GlobalData::shareQZData()->getDefaultHeadImg(mDevice)) : portrait;
    // The portrait inside a 2-point ring, clipped round.
    mPortrait = face.isNull() ? QImage()
                              : QZ_PortraitImage::imageWithIconName({}, face, {}, QZ_AppColors::kBrandBlue, 2,
                                                                    QSizeF(side.width() - 4, side.height() - 4));
    updatePicture();
}

QRectF QZ_CustomAnotationView::pictureBounds() const
{
    QRectF bounds = QRectF(0, 0, kDotSide, kDotSide) | mPinFrame;
    if (mShowsPortrait)
        bounds |= mPortraitFrame;
    // Whole points on every side, so the dot's centre stays where the map puts the coordinate.
    return QRectF(QPointF(std::floor(bounds.left()), std::floor(bounds.top())),
                  QPointF(std::ceil(bounds.right()), std::ceil(bounds.bottom())));
}

QImage QZ_CustomAnotationView::picture() const
{
    const QRectF bounds = pictureBounds();
    QImage canvas = QZ_PortraitImage::canvas(bounds.size());
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pin's frame starts left of or above the dot, so everything is shifted to bring the
    // bounds' corner to the canvas's origin. The drawing order then puts the pin over the dot and
    // the portrait over the pin.
    painter.translate(-bounds.topLeft());
    if (!mDot.isNull())
        painter.drawImage(QRectF(0, 0, kDotSide, kDotSide), mDot);
    if (!mPin.isNull())
        painter.drawImage(mPinFrame, mPin);
    if (mShowsPortrait && !mPortrait.isNull()) {
        // Centred in its square, as large as it came.
        const QSizeF size = mPortrait.deviceIndependentSize();
        painter.drawImage(QRectF(mPortraitFrame.center() - QPointF(size.width(), size.height()) / 2, size), mPortrait);
    }
    return canvas;
}

void QZ_CustomAnotationView::updatePicture()
{
    if (!mMap || !mMarker)
        return;
    const QImage composed = picture();
    const QSizeF size = composed.deviceIndependentSize();
    // The anchor is the dot's centre as a fraction of the picture. A dot of 20 under a pin of 60
    // by 70 gives a picture of 60 by 90 with the centre at (30, 80), so 0.5 and about 0.89. It
    // must be worked out again whenever the bounds change.
    const QPointF dot = kDotCentre - pictureBounds().topLeft();
    mMap->setMarkerIcon(mMarker, composed, QPointF(dot.x() / size.width(), dot.y() / size.height()));
}

void QZ_CustomAnotationView::setSelected(bool selected)
{
    if (selected == mSelected)
        return;
    mSelected = selected;
    if (mMap)
        mMap->setMarkerRaised(mMarker, selected);
    // A pin that may not show its ring is still raised above, but any ring left open is closed.
    if (!selected || !mCanShowCallOut_) {
        closeRing();
        return;
    }
    if (!mCallout && mMap) {
        // The ring takes the device, location type and delegate as they are when it is built. It
        // is attached by its centre, so it surrounds the coordinate.
        mCallout = new QZ_CustomCallOutView(QRect(0, 0, kCalloutWidth, kCalloutWidth),
                                            QZ_CustomCallOutView::functionIDsForPin(mDevice, mLocType_), mMap);
        mMap->addAnnotationWidget(mCallout, mCoordinate, QRectF(mCallout->rect()).center());
        mCallout->setMDeviceID(mDevice);
        mCallout->setMDelegate(mDelegate_);
    }
    // Shown again on every selection: a function tap hid it, the pin kept it.
    if (mCallout) {
        mCallout->show();
        mCallout->raise();
    }
}

void QZ_CustomAnotationView::closeRing()
{
    if (!mCallout)
        return;
    // Later: the ring may be telling its delegate of a tap right now.
    if (mMap)
        mMap->removeAnnotationWidget(mCallout);
    // Hidden at once because the deletion waits for the event loop.
    mCallout->hide();
    mCallout->deleteLater();
    // Cleared so that the next selection builds a new ring and setCoordinate() does not move the
    // old one.
    mCallout = nullptr;
}
