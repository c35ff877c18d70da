#pragma once

#include "QZ_AppColors.h"
#include "QZ_ViewStyle.h"

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

// The parts the home-school rows are built from: labels in the system font, images by name and
// the 1-point grey lines.
namespace QZ_HomeSchoolCellParts {

inline QLabel *label(QWidget *parent, qreal points, const QColor &color = Qt::black)
{
    auto *label = new QLabel(parent);
    label->setFont(QZ_ViewStyle::systemFont(points));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return label;
}

inline QLabel *image(QWidget *parent, const QString &name = {})
{
    auto *view = new QLabel(parent);
    view->setScaledContents(true);
    if (!name.isEmpty())
        view->setPixmap(QZ_ViewStyle::image(name));
    return view;
}

inline QLabel *line(QWidget *parent, const QColor &color = QZ_AppColors::kLine)
{
    auto *line = new QLabel(parent);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
    return line;
}

} // namespace QZ_HomeSchoolCellParts
