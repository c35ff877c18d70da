/*
 * Gives a button its fixed size and look.
 */
#include "QZ_TimeButton.h"

#include "QZ_AppColors.h"

QZ_TimeButton::QZ_TimeButton(const QString &title, QWidget *parent) : QPushButton(title, parent)
{
    setFixedSize(70, 30);
    setFocusPolicy(Qt::NoFocus);
    // arg() fills by number: the first colour goes to %1, the text, though %2 stands earlier.
    setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid %2; border-radius: 4px; color: %1; font-size: 12pt; background: white; }")
        .arg(QZ_AppColors::kHintText.name(), QZ_AppColors::kButtonBorder.name()));
}
