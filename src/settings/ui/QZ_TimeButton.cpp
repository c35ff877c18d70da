#include "QZ_TimeButton.h"

QZ_TimeButton::QZ_TimeButton(const QString &title, QWidget *parent) : QPushButton(title, parent)
{
    setFixedSize(70, 30);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid #c8c8c8; border-radius: 4px; color: #8c8c8c; font-size: 12pt; background: white; }"));
}
