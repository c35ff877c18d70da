/*
 * Keeps the full picture beside the label's pixmap, so that masks are made from the original and
 * not from what is on show.
 */
#include "BTImageView.h"

#include "BTImageCategories.h"

#include <QPainter>

BTImageView::BTImageView(QWidget *parent) : QLabel(parent)
{
    setScaledContents(true);
    // As a platform picture view: taps go to what lies below unless a subclass wants them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BTImageView::setImage(const QImage &image)
{
    mImage = image;
    if (image.isNull())
        clear();
    else
        setPixmap(QPixmap::fromImage(image));
    if (!mIsHighlight)
        mNormalImage = QImage();
}

QImage BTImageView::imageWithColor() const
{
    QColor white(Qt::white);
    white.setAlphaF(0.5f);
    return BTCategories::imageWithColorAndSize(white, size());
}

QImage BTImageView::imageWithMask() const
{
    if (mImage.isNull())
        return {};
    // Stretched to the view without keeping its proportions, as the label shows it.
    QImage masked = mImage.scaled(size()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&masked);
    // Keeps the picture's colours and multiplies its alpha by the mask's, so it ends at about half
    // opacity; the mask's white doesn't matter.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPoint(0, 0), imageWithColor());
    painter.end();
    return masked;
}
