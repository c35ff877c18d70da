#pragma once

#include "QZ_AppColors.h"

#include <QString>

// The insurance screens' text fields: a rounded, padded box of a phone's form, tall enough for a
// finger, where the platform would draw a flat desktop field.
inline QString issuranceFieldStyle()
{
    return QStringLiteral("QLineEdit { background: white; color: %1; border: 1px solid #d6d6d6;"
                          " border-radius: 4px; padding: 0 8px; min-height: 30px; }")
        .arg(QZ_AppColors::kStrongText.name());
}
