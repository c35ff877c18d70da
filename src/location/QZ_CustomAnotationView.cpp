#include "QZ_CustomAnotationView.h"

#include "QZ_CustomCallOutView.h"
#include "QZ_GlobalData.h"
#include "QZ_PortraitImage.h"
#include "QZ_ViewStyle.h"

#include <QMouseEvent>

namespace {
// The logical frame's origin in the widget: room for the ring (200 points round the dot's centre)
// and the buttons standing out of it.
constexpr int kOrigin = 92 + QZ_CustomCallOutView::kOverhang;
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
    setPinImage(QStringLiteral("qzloc_childPin.png"));
    mPortrait->setAlignment(Qt::AlignCenter);
    for (QLabel *label : {mDot, mPin, mPortrait})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QPointF QZ_CustomAnotationView::anchor() const
{
    return QPointF(kOrigin + kDotSide / 2.0, kOrigin + kDotSide / 2.0);
}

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
    mPin->setGeometry(QRect(fromLogical({(kDotSide - w) / 2, -h}), size.toSize()));
    const double side = w - 20;
    mPortrait->setGeometry(QRect(fromLogical({(kDotSide - side) / 2, -h + 8}), QSize(qRound(side), qRound(side))));
}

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
}

void QZ_CustomAnotationView::setMMortrait(const QImage &portrait)
{
    mPortrait->show();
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
    if (!selected || !mCanShowCallOut_) {
        if (mCallout)
            mCallout->deleteLater();
        mCallout = nullptr;
        return;
    }
    if (!mCallout) {
        mCallout = new QZ_CustomCallOutView(QRect(0, 0, kCalloutWidth, kCalloutWidth),
                                            QZ_CustomCallOutView::functionIDsForPin(mDevice, mLocType_), this);
        mCallout->moveFrameCenterTo(anchor());
        mCallout->setMDeviceID(mDevice);
        mCallout->setMDelegate(mDelegate_);
    }
    // Shown again on every selection: a function tap hid it, the view kept it.
    mCallout->show();
    mCallout->raise();
}

bool QZ_CustomAnotationView::pointInside(const QPoint &point) const
{
    if (mDot->geometry().contains(point))
        return true;
    if (mSelected && mCallout && !mCallout->isHidden() && mCallout->frame().contains(point))
        return true;
    return (!mPin->isHidden() && mPin->geometry().contains(point))
           || (!mPortrait->isHidden() && mPortrait->geometry().contains(point));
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
    mPressedInside = false;
    if (pointInside(event->position().toPoint()))
        emit tapped(this);
}
