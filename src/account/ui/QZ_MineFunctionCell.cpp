/*
 * Draws one tappable list row of fixed height. Three labels carry the image, the title and the
 * arrow, and are placed again on each resize. The ground and the separator are painted by the row
 * itself beneath the labels, which is why the title's background is transparent. A change of the
 * press state only asks for a repaint, and the paint step then picks the ground colour from
 * isPressed().
 */
#include "QZ_MineFunctionCell.h"

#include "QZ_AppColors.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int kImageSide = 22;
constexpr int kImageLeft = 15;
constexpr int kTitleLeft = 50;
constexpr int kArrowRight = 12;

QPixmap scaledImage(const QString &name, int side)
{
    const QPixmap image = QZ_ViewStyle::image(name);
    // A picture that was not found is passed on unscaled, as a null pixmap cannot be scaled. The
    // aspect ratio is kept, so a 44 by 22 image becomes 22 by 11 and the label centres it.
    return image.isNull() ? image : image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
} // namespace

QZ_MineFunctionCell::QZ_MineFunctionCell(const QString &imageName, const QString &title, int height, QWidget *parent)
    : QZ_TapRow(parent), mImageView(new QLabel(this)), mTitleLabel(new QLabel(title, this)), mArrowView(new QLabel(this))
{
    setObjectName(QStringLiteral("QZ_MineFunctionCell"));
    setFixedHeight(height);
    mImageView->setPixmap(scaledImage(imageName, kImageSide));
    mImageView->setAlignment(Qt::AlignCenter);
    mTitleLabel->setFont(QZ_ViewStyle::systemFont(14));
    mTitleLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
        .arg(QZ_AppColors::kSecondaryText.name()));
    mArrowView->setPixmap(scaledImage(QStringLiteral("qz_arrow_right.png"), kArrowSide));
    mArrowView->setAlignment(Qt::AlignCenter);
}

QString QZ_MineFunctionCell::title() const
{
    return mTitleLabel->text();
}

void QZ_MineFunctionCell::resizeEvent(QResizeEvent *event)
{
    QZ_TapRow::resizeEvent(event);
    mImageView->setGeometry(kImageLeft, (height() - kImageSide) / 2, kImageSide, kImageSide);
    // In a 375 wide row the title gets 295 points, from 50 to 345, just where the arrow starts.
    // The lower bound of 0 keeps a very narrow row from asking for a negative width.
    mTitleLabel->setGeometry(kTitleLeft, 0, qMax(0, width() - kTitleLeft - kArrowSide - kArrowRight), height());
    mArrowView->setGeometry(width() - kArrowRight - kArrowSide, (height() - kArrowSide) / 2, kArrowSide, kArrowSide);
}

void QZ_MineFunctionCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), isPressed() ? QZ_AppColors::kSelectedRow : QColor(Qt::white));
    // Painted after the ground, which would otherwise cover it.
    painter.fillRect(QRectF(kSeparatorInset, height() - 0.5, width() - 2 * kSeparatorInset, 0.5), QZ_AppColors::kLine);
}

void QZ_MineFunctionCell::pressChanged(bool)
{
    update();
}
