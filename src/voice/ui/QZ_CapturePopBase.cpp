/*
 * Lays a shaded pane over its parent, or over the key window when none is given, and ends its own
 * life through deleteLater() when closed.
 */
#include "QZ_CapturePopBase.h"

#include "QZ_AppColors.h"
#include "QZ_CardAnimation.h"
#include "QZ_KeyWindow.h"

#include <QPainter>

QZ_CapturePopBase::QZ_CapturePopBase(QWidget *parent) : QWidget(parent ? parent : QZ_KeyWindow::window())
{
    const QSize screen = parentWidget() ? parentWidget()->size() : QZ_KeyWindow::screenSize();
    setGeometry(0, 0, screen.width(), screen.height());
    hide();
}

void QZ_CapturePopBase::popShow()
{
    show();
    raise();
    if (mContent)
        QZ_CardAnimation::popIn(mContent);
    didShow();
}

void QZ_CapturePopBase::popClose()
{
    if (mClosing)
        return;
    // Set before didClose(), so that a second popClose(), even one made from inside it, does
    // nothing.
    mClosing = true;
    didClose();
    if (!mContent) {
        deleteLater();
        return;
    }
    QZ_CardAnimation::shrinkAway(mContent, {}, [this] {
        hide();
        deleteLater();
    });
}

void QZ_CapturePopBase::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QZ_AppColors::kPopupShade);
}
