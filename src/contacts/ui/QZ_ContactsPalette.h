#pragma once

#include <QColor>

// The colours the contacts screens share, held once so the screens cannot drift apart.
namespace QZ_ContactsPalette {
inline const QColor kPageBeige{242, 240, 218};
inline const QColor kOrange{254, 109, 15};
inline const QColor kBlue{55, 169, 248};
inline const QColor kBorderGrey{179, 179, 179};
inline const QColor kTextGrey{71, 71, 71};
inline const QColor kLineGrey{204, 204, 204};
} // namespace QZ_ContactsPalette
