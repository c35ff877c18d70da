/*
 * Lays out a small widget from three image labels, to be pinned to a coordinate on a map. A change
 * of selection goes through one layout routine that sets the pixmaps, the label positions and the
 * widget's own size together. The dot therefore sits at a different place in each state, so its
 * centre has to be read after the selection is set.
 */
#include "QZ_HistoryAnnotationView.h"

#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_LayoutIntent.h"
#include "QZ_PortraitImage.h"
#include "QZ_ViewStyle.h"

#include <QLabel>

namespace {
const QString kBlueDot = QStringLiteral("qzloc_bluedot.png");
const QString kOrangeDot = QStringLiteral("qzhistory_orangedot.png");
const QString kPin = QStringLiteral("qzloc_childPin.png");
} // namespace

QZ_HistoryAnnotationView::QZ_HistoryAnnotationView(const QVariant &wearId, const QString &imei, QWidget *parent)
    : QWidget(parent), mWearId(wearId), mImei(imei), mLocMarkImgview(new QLabel(this)), mLocBubblueImgview(new QLabel(this)),
      mLocHeadImgview(new QLabel(this))
{
    setObjectName(QStringLiteral("QZ_HistoryAnnotationView"));
    mLocHeadImgview->setScaledContents(true);
    mLocMarkImgview->setProperty(QZ_LayoutIntent::kOverlayProperty, true); // the bubble's tip stands on the dot
    // Called directly because mSelected is already false, and setSelected(false) would return
    // without laying anything out.
    layOut();
}

void QZ_HistoryAnnotationView::setSelected(bool selected)
{
    if (selected == mSelected)
        return;
    mSelected = selected;
    layOut();
}

QPointF QZ_HistoryAnnotationView::dotCentre() const
{
    // QRectF keeps the half pixel: a 15 by 15 dot at the origin gives (7.5, 7.5), where QRect's
    // integer centre gives (7, 7).
    return QRectF(mLocMarkImgview->geometry()).center();
}

void QZ_HistoryAnnotationView::layOut()
{
    const QPixmap dot = QZ_ViewStyle::image(mSelected ? kOrangeDot : kBlueDot);
    mLocMarkImgview->setPixmap(dot);
    const QSize dotSize = dot.deviceIndependentSize().toSize();
    if (!mSelected) {
        mLocBubblueImgview->hide();
        mLocBubblueImgview->clear();
        mLocHeadImgview->hide();
        mLocHeadImgview->clear();
        resize(dotSize);
        mLocMarkImgview->setGeometry(QRect(QPoint(0, 0), dotSize));
        return;
    }
    // The bubble stands on the dot; its head shows the portrait in a ring, else the default head.
    const QPixmap pin = QZ_ViewStyle::image(kPin);
    const QSize pinSize = pin.deviceIndependentSize().toSize();
    const int width = std::max(pinSize.width(), dotSize.width());
    // The dot's middle lies on the pin's lower edge: an 80 high pin and a 20 high dot put the dot
    // at y 70 to 90 in a view 100 high.
    resize(width, pinSize.height() + dotSize.height() / 2 + dotSize.height() / 2);
    mLocBubblueImgview->setPixmap(pin);
    mLocBubblueImgview->setGeometry((width - pinSize.width()) / 2, 0, pinSize.width(), pinSize.height());
    mLocMarkImgview->setGeometry((width - dotSize.width()) / 2, pinSize.height() - dotSize.height() / 2, dotSize.width(), dotSize.height());
    // With a pin 60 wide and a narrower dot, the head is 40 wide and starts at x 10.
    const int side = pinSize.width() - 20;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QImage portrait = data->getOneDeviceHeadImg(mWearId);
    const QImage head = portrait.isNull()
                            ? QZ_PortraitImage::named(data->getDefaultLocHeadImg(mImei))
                            : QZ_PortraitImage::imageWithIconName({}, portrait, {}, QZ_AppColors::kBrandBlue, 2, QSizeF(side, side));
    mLocHeadImgview->setPixmap(QPixmap::fromImage(head));
    mLocHeadImgview->setGeometry((width - side) / 2, 8, side, side);
    mLocBubblueImgview->show();
    mLocHeadImgview->show();
    mLocMarkImgview->raise();
}
