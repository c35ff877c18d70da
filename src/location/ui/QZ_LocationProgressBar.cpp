/*
 * Draws progress with two child widgets, a filled strip and a head image, both placed from the
 * single value mWidth. The constructor builds them and the label; after that restart() and grow()
 * change mWidth and place() moves both widgets to match. No timer runs here, so the owner must
 * call grow() for each step.
 */
#include "QZ_LocationProgressBar.h"

#include "QZ_AppColors.h"
#include "QZ_Localizable.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int kHeadWidth = 16;
constexpr int kStartWidth = 10;
constexpr int kHeightLess = 3;
} // namespace

QZ_LocationProgressBar::QZ_LocationProgressBar(int width, int height, QWidget *parent)
    : QWidget(parent), mLocProgressView(new QWidget(this)), mLocProgressHeadImg(new QLabel(this))
{
    setObjectName(QStringLiteral("mLocProgressBackView"));
    resize(width, height);
    setStyleSheet(QStringLiteral("#mLocProgressBackView { border-image: url(:/images/qzloc_infobg.svg) 0 1 0 1 stretch stretch; }"));
    setAttribute(Qt::WA_StyledBackground);

    // The growing part is filled with the head image's leftmost column, repeated.
    const QPixmap head = QZ_ViewStyle::image(QStringLiteral("qzloc_progressHead.png"));
    mLocProgressView->setObjectName(QStringLiteral("mLocProgressView"));
    mLocProgressView->setAutoFillBackground(true);
    QPalette palette = mLocProgressView->palette();
    // The one-pixel column is scaled to the strip's height once. The brush then tiles it sideways,
    // so the strip can widen without a new pixmap.
    palette.setBrush(QPalette::Window, QBrush(head.copy(0, 0, 1, head.height()).scaled(1, height - kHeightLess)));
    mLocProgressView->setPalette(palette);
    mLocProgressView->setGeometry(0, 0, kStartWidth, height - kHeightLess);

    mLocProgressHeadImg->setObjectName(QStringLiteral("mLocProgressHeadImg"));
    mLocProgressHeadImg->setPixmap(head);
    mLocProgressHeadImg->setScaledContents(true);
    mLocProgressHeadImg->resize(kHeadWidth, height - kHeightLess);

    // Made after the strip and the head, the label is stacked above them and stays readable as
    // they pass under it.
    auto *label = new QLabel(QZ_Localizable::text("正在定位..."), this);
    label->setObjectName(QStringLiteral("locatingLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QZ_ViewStyle::systemFont(14));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
        .arg(QZ_AppColors::kBodyText.name()));
    label->setGeometry(rect());
    place();
}

void QZ_LocationProgressBar::restart()
{
    mWidth = 0;
    place();
}

void QZ_LocationProgressBar::grow()
{
    // mWidth keeps the fraction, so half steps add up: 20 ticks make 10 pixels.
    mWidth += kStep;
    place();
}

void QZ_LocationProgressBar::place()
{
    // Strip and head use the same rounding, so no gap opens between them: at 1.5 both go to 2.
    mLocProgressView->resize(qRound(mWidth), mLocProgressView->height());
    mLocProgressHeadImg->move(qRound(mWidth), 0);
}
