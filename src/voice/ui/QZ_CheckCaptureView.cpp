/*
 * Shows one picture over the chat and reports whether it is to be deleted. The constructor builds
 * the picture label and the button, and setMShowImage then sizes and centres the picture. Both
 * ways out go through popClose, but only sureAction emits the signal that asks for deletion.
 */
#include "QZ_CheckCaptureView.h"

#include "QZ_AnalyticsService.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kDeleteSide = 50;
} // namespace

QZ_CheckCaptureView::QZ_CheckCaptureView(QWidget *parent)
    : QZ_CapturePopBase(parent), mImageView(new QLabel(this)), mDelete(new QPushButton(this))
{
    mImageView->setScaledContents(true);
    // Lets a tap on the picture pass through the label to this view's mouseReleaseEvent.
    mImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    mImageView->setStyleSheet(QStringLiteral("border-radius: 6px;"));
    mDelete->setFlat(true);
    mDelete->setIcon(QZ_ViewStyle::image(QStringLiteral("qzvoice_del_n.png")));
    mDelete->setIconSize(QSize(kDeleteSide, kDeleteSide));
    mDelete->setStyleSheet(QStringLiteral("border: none;"));
    // Top right: the chat's bottom bar shows through the backdrop with its ☺ button in the bottom-right
    // corner, and a delete button there would read as belonging to it.
    mDelete->setGeometry(width() - kMargin - kDeleteSide, kMargin, kDeleteSide, kDeleteSide);
    connect(mDelete, &QPushButton::pressed, this,
            [this] { mDelete->setIcon(QZ_ViewStyle::image(QStringLiteral("qzvoice_del_p.png"))); });
    connect(mDelete, &QPushButton::clicked, this, &QZ_CheckCaptureView::sureAction);
    setContentView(mImageView);
}

void QZ_CheckCaptureView::setMShowImage(const QImage &image)
{
    const QSizeF area(width() - 2 * kMargin, height() - 2 * kMargin);
    QSizeF size = image.size();
    if (size.width() > area.width() || size.height() > area.height()) {
        // The larger ratio makes both sides fit. In a 320 x 480 view the area is 300 x 460, so a
        // 600 x 460 picture has ratio 2 and is shown at 300 x 230, placed at (10, 125).
        const qreal ratio = qMax(size.width() / area.width(), size.height() / area.height());
        size /= ratio;
    }
    const QSize shown = size.toSize();
    mImageView->setGeometry((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(),
                            shown.height());
    mImageView->setPixmap(QPixmap::fromImage(image));
    // Keeps the button above a picture that reaches into its corner.
    mDelete->raise();
}

void QZ_CheckCaptureView::sureAction()
{
    // A second click during closing is ignored, so the owner is not asked twice to delete.
    if (isClosing())
        return;
    popClose();
    emit checkCaptureViewClose(this, true);
}

void QZ_CheckCaptureView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF fromImage = event->position() - QPointF(mImageView->pos());
    if (fromImage.x() > 0 && fromImage.y() > 0)
        popClose();
}

void QZ_CheckCaptureView::didShow()
{
    QZ_AnalyticsService::shared().beginLogPageView(QStringLiteral("PV"));
}

void QZ_CheckCaptureView::didClose()
{
    // Must name the same page as didShow, so that the view begun there is ended.
    QZ_AnalyticsService::shared().endLogPageView(QStringLiteral("PV"));
}
