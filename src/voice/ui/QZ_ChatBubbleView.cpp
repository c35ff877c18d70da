#include "QZ_ChatBubbleView.h"

#include "QZ_ViewStyle.h"

#include <QPainter>
#include <qdrawutil.h>

namespace {
// The bubble pictures keep their corners and tail within 12 points of each edge.
const QMargins kFixedBorder(12, 12, 12, 12);
} // namespace

QZ_ChatBubbleView::QZ_ChatBubbleView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QZ_ChatBubbleView::setImageName(const QString &name)
{
    mImageName = name;
    update();
}

void QZ_ChatBubbleView::paintEvent(QPaintEvent *)
{
    const QPixmap picture = QZ_ViewStyle::image(mImageName);
    if (picture.isNull())
        return;
    QPainter painter(this);
    qDrawBorderPixmap(&painter, rect(), kFixedBorder, picture);
}
