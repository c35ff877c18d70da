/*
 * Draws one map pin from three labels and opens a ring of function buttons round it while it is
 * selected. Whatever changes the pin's image, the visibility of a part or the ring ends in
 * updateHitArea, which turns the visible parts into the widget's mask. A press and a release that
 * both fall inside that area make a tap, which is only signalled: selecting the pin is left to the
 * receiver. The device ID, location type and delegate have to be set before the selection, because
 * the ring takes them over when it is built.
 */
#include "QZ_CustomAnotationView.h"

#include "QZ_CustomCallOutBtn.h"
#include "QZ_CustomCallOutView.h"
#include "QZ_GlobalData.h"
#include "QZ_PortraitImage.h"
#include "QZ_LayoutCheck.h"
#include "QZ_ViewStyle.h"

#include <QMouseEvent>

namespace {
// The logical frame's origin in the widget: room for the ring (200 points round the dot's centre)
// and the buttons standing out of it.
constexpr int kOrigin = 92 + QZ_CustomCallOutView::kOverhang;
// The dot's centre lies 92 + 8.5 = 100.5 points plus the overhang from the edge, which is half of
// this side: the dot stands in the middle of the widget.
constexpr int kSide = 201 + 2 * QZ_CustomCallOutView::kOverhang;
const QColor kPortraitBorder(47, 124, 192);
} // namespace

QZ_CustomAnotationView::QZ_CustomAnotationView(QWidget *parent)
    : QWidget(parent), mDot(new QLabel(this)), mPin(new QLabel(this)), mPortrait(new QLabel(this))
{
    resize(kSide, kSide);
    setAttribute(Qt::WA_TranslucentBackground);
    mDot->setGeometry(kOrigin, kOrigin, kDotSide, kDotSide);
    mDot->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzloc_bluedot.png")));
    mDot->setScaledContents(true);
    mDot->setProperty(QZ_LayoutCheck::kOverlayProperty, true); // the pin's tip stands on the dot
    setPinImage(QStringLiteral("qzloc_childPin.png"));
    mPortrait->setAlignment(Qt::AlignCenter);
    // The labels let the mouse through, so that presses on them arrive at this widget's own
    // handlers.
    for (QLabel *label : {mDot, mPin, mPortrait})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    updateHitArea();
}

QPointF QZ_CustomAnotationView::anchor() const
{
    return QPointF(kOrigin + kDotSide / 2.0, kOrigin + kDotSide / 2.0);
}

// Coordinates may be negative: the pin lies above the dot box and reaches out to its left.
QPoint QZ_CustomAnotationView::fromLogical(const QPointF &logical)
{
    return QPoint(qRound(kOrigin + logical.x()), qRound(kOrigin + logical.y()));
}

void QZ_CustomAnotationView::setPinImage(const QString &name)
{
    const QPixmap pin = QZ_ViewStyle::image(name);
    const QSizeF size = pin.deviceIndependentSize();
    const double w = size.width();
    const double h = size.height();
    mPin->setPixmap(pin);
    // The pin is centred on the dot box and its lower edge is the box's top. A pin of 40 × 50
    // starts at (-11.5, -50); its portrait is 20 wide and starts at (-1.5, -42).
    mPin->setGeometry(QRect(fromLogical({(kDotSide - w) / 2, -h}), size.toSize()));
    const double side = w - 20;
    mPortrait->setGeometry(QRect(fromLogical({(kDotSide - side) / 2, -h + 8}), QSize(qRound(side), qRound(side))));
    updateHitArea();
}

// Types other than 0 and 1 are stored but leave the image and the visibility as they were.
void QZ_CustomAnotationView::setMAnnoType(int type)
{
    mType = type;
    if (type == 0) {
        setPinImage(QStringLiteral("qzloc_childPin.png"));
        mPin->show();
        mPortrait->show();
    } else if (type == 1) {
        setPinImage(QStringLiteral("qzloc_phonePin.png"));
        mPin->show();
        mPortrait->hide();
    }
    updateHitArea();
}

// Call it after setMDeviceID, since a null portrait falls back to the image for that device, and
// before setMAnnoType(1), since it shows the portrait label again. The picture is made for the
// label's present size, which setPinImage derives from the pin.
void QZ_CustomAnotationView::setMMortrait(const QImage &portrait)
{
    mPortrait->show();
    updateHitArea();
    const QSize side = mPortrait->size();
    if (!portrait.isNull()) {
        // The portrait inside a 2-point ring, clipped round.
        const QImage round = QZ_PortraitImage::imageWithIconName({}, portrait, {}, kPortraitBorder, 2,
                                                                 QSizeF(side.width() - 4, side.height() - 4));
        mPortrait->setPixmap(QPixmap::fromImage(round));
        return;
    }
    const QPixmap fallback = QZ_ViewStyle::image(QZ_GlobalData::shareQZData()->getDefaultLocHeadImg(mDevice));
    mPortrait->setPixmap(fallback.isNull() ? QPixmap()
                                           : fallback.scaled(side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void QZ_CustomAnotationView::setSelected(bool selected)
{
    if (selected == mSelected)
        return;
    mSelected = selected;
    // A pin that may not show a ring still counts as selected; it just has none.
    if (!selected || !mCanShowCallOut_) {
        // Deleted only once control is back in the event loop, so a deselection coming out of one
        // of the ring's own handlers does not destroy it under the running code. The pointer is
        // cleared at once, which takes the ring out of the hit area.
        if (mCallout)
            mCallout->deleteLater();
        mCallout = nullptr;
        updateHitArea();
        return;
    }
    if (!mCallout) {
        // The functions are chosen from the device and location type held now; setting others
        // later does not alter a ring that is already open.
        mCallout = new QZ_CustomCallOutView(QRect(0, 0, kCalloutWidth, kCalloutWidth),
                                            QZ_CustomCallOutView::functionIDsForPin(mDevice, mLocType_), this);
        mCallout->moveFrameCenterTo(anchor());
        mCallout->setMDeviceID(mDevice);
        mCallout->setMDelegate(mDelegate_);
        // A function tap hides the ring: the hit area shrinks back to the pin.
        mCallout->installEventFilter(this);
    }
    // Shown again on every selection: a function tap hid it, the view kept it.
    mCallout->show();
    mCallout->raise();
    updateHitArea();
}

// Only watches, never swallows: the ring still gets its show and hide events.
bool QZ_CustomAnotationView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mCallout.data() && (event->type() == QEvent::Hide || event->type() == QEvent::Show))
        updateHitArea();
    return QWidget::eventFilter(watched, event);
}

QRegion QZ_CustomAnotationView::hitArea() const
{
    QRegion area(mDot->geometry());
    // Asks isHidden and not isVisible, because the parts have to count even before the pin itself
    // is on the screen.
    if (!mPin->isHidden())
        area += mPin->geometry();
    if (!mPortrait->isHidden())
        area += mPortrait->geometry();
    if (mSelected && mCallout && !mCallout->isHidden()) {
        area += mCallout->frame();
        // The buttons stand partly out of the ring's frame; where they will appear once popped.
        const QPoint origin = mCallout->frame().topLeft();
        // The centres are relative to the ring's frame, so its top-left is added, and half a
        // button's side is taken off to get from a centre to a corner.
        for (const QPointF &centre : QZ_CustomCallOutView::buttonCentres(int(mCallout->mFunctionArr().size()),
                                                                           mCallout->frame().width()))
            area += QRect(origin + (centre - QPointF(QZ_CustomCallOutBtn::kSide, QZ_CustomCallOutBtn::kSide) / 2).toPoint(),
                          QSize(QZ_CustomCallOutBtn::kSide, QZ_CustomCallOutBtn::kSide));
    }
    return area;
}

void QZ_CustomAnotationView::updateHitArea()
{
    // The mask also clips the drawing: a part missing from the hit area would not be seen either.
    setMask(hitArea());
}

bool QZ_CustomAnotationView::pointInside(const QPoint &point) const
{
    return hitArea().contains(point);
}

void QZ_CustomAnotationView::mousePressEvent(QMouseEvent *event)
{
    mPressedInside = pointInside(event->position().toPoint());
    if (!mPressedInside)
        event->ignore();
}

void QZ_CustomAnotationView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mPressedInside) {
        event->ignore();
        return;
    }
    // Reset before the signal, so that the next release needs a press of its own.
    mPressedInside = false;
    // A press that is dragged off the pin and released outside is no tap.
    if (pointInside(event->position().toPoint()))
        emit tapped(this);
}
