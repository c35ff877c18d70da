/*
 * Makes the button checkable, without which setChecked() does nothing, and keeps clicks from
 * taking the focus.
 */
#include "QZ_BarButton.h"

QZ_BarButton::QZ_BarButton(const QString &title, QWidget *parent) : QPushButton(title, parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
}
