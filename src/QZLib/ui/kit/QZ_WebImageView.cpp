/*
 * Fills labels with pictures that arrive later, and gives buttons a label of their own for the
 * purpose. The address last asked for is kept as a property on the label, and each arriving
 * picture is checked against it. Button backgrounds go through the same path once their label is
 * found or made.
 */
#include "QZ_WebImageView.h"

#include "QZ_WebImageLoader.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const char kUrlProperty[] = "qz_webImageUrl";
const QString kBackgroundName = QStringLiteral("qz_webImageBackground");
} // namespace

void QZ_WebImageView::setImageWithURL(QLabel *view, const QString &url, const QPixmap &placeholder)
{
    if (!view)
        return;
    view->setScaledContents(true);
    view->setPixmap(placeholder);
    // Set even when empty, so that a picture still on its way for an earlier address no longer
    // matches and is dropped.
    view->setProperty(kUrlProperty, url);
    if (url.isEmpty())
        return;
    QZ_WebImageLoader::loadImage(url, view, [view, url](const QImage &image) {
        // Only the address asked last may fill the view.
        if (!image.isNull() && view->property(kUrlProperty).toString() == url)
            view->setPixmap(QPixmap::fromImage(image));
    });
}

QLabel *QZ_WebImageView::backgroundOf(QAbstractButton *button)
{
    // Found by name among direct children, which is how a second call reuses the label instead of
    // adding another.
    return button ? button->findChild<QLabel *>(kBackgroundName, Qt::FindDirectChildrenOnly) : nullptr;
}

void QZ_WebImageView::setBackgroundImageWithURL(QAbstractButton *button, const QString &url, const QPixmap &placeholder)
{
    if (!button)
        return;
    QLabel *background = backgroundOf(button);
    if (!background) {
        background = new QLabel(button);
        background->setObjectName(kBackgroundName);
        background->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *layout = new QVBoxLayout(button);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout with no margins keeps the label at the button's size as the button is
        // resized.
        layout->addWidget(background);
        background->lower();
    }
    setImageWithURL(background, url, placeholder);
}
