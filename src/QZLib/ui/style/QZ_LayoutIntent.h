#pragma once

// What a widget says of its own layout, as dynamic properties set to true, for the layout review
// that the demo run and the tests make of every screen (QZ_LayoutCheck): what would otherwise be
// flagged is meant.
namespace QZ_LayoutIntent {
// A label that shortens its text with an ellipsis on purpose.
constexpr const char *kElidesProperty = "qzElides";
// A widget meant to lie over its siblings (badges, floating buttons, pins).
constexpr const char *kOverlayProperty = "qzOverlay";
// A widget drawn as the disc inscribed in its rectangle (a round button): two such overlap only
// where their discs do.
constexpr const char *kRoundProperty = "qzRound";
} // namespace QZ_LayoutIntent
