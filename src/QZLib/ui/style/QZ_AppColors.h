#pragma once

#include <QColor>
#include <QString>

// The colours the application's screens share, by what they mean. A value two meanings happen to
// share has a name for each, so one can change without the other.
namespace QZ_AppColors {

// Text.
inline constexpr QColor kStrongText{51, 51, 51};     // names and titles; the palette's text colour
inline constexpr QColor kBodyText{71, 71, 71};       // the text of rows, captions and fields
inline constexpr QColor kCellText{77, 77, 77};       // the text of list cells
inline constexpr QColor kFieldText{50, 50, 50};      // what the user types into a pop-up's field
inline constexpr QColor kCaptionText{68, 68, 68};    // captions of forms and notes above them
inline constexpr QColor kSecondaryText{102, 102, 102}; // dates, states and read-only values
inline constexpr QColor kDetailText{136, 136, 136};  // a line of detail under a title
inline constexpr QColor kHintText{140, 140, 140};    // hints and repeat days on settings rows
inline constexpr QColor kNoteText{153, 153, 153};    // small notes and balances
inline constexpr QColor kPromptText{170, 170, 170};  // a prompt under a title or in a pop-up
inline constexpr QColor kTimeText{150, 150, 150};    // times and repeat days on the location screens
inline constexpr QColor kTitleBlue{0, 75, 149};      // the titles of shortcuts and of the home-school ruler

// Lines and marks.
inline constexpr QColor kLine{204, 204, 204};      // separators and the borders of fields and frames
inline constexpr QColor kIdle{204, 204, 204};      // what is read, off, not reached yet or fixed
inline constexpr QColor kLightLine{224, 224, 224}; // the separators of the settings screens
inline constexpr QColor kContactLine{179, 179, 179}; // the separators and borders of the contacts screens
inline constexpr QColor kPickerLine{211, 211, 211};  // a white picker panel's rows and top line
inline constexpr QColor kSheetLine{222, 222, 222};   // the separators of the action sheet
inline constexpr QColor kButtonBorder{200, 200, 200}; // the border of a framed white button
inline constexpr QColor kChoiceBorder{208, 208, 208}; // the border of a choice among several buttons
inline constexpr QColor kInputBorder{200, 204, 210}; // the border of a chat's input field
inline constexpr QColor kBarLine{221, 221, 221};     // the line over a chat's input bar
inline constexpr QColor kTrack{210, 206, 180};       // the empty track of the second family's sliders

// Accents.
inline constexpr QColor kActionBlue{9, 148, 255};      // buttons, switches and outlines that act
inline constexpr QColor kHighlightBlue{55, 169, 248};  // the tab bar, badges and unread marks
inline constexpr QColor kBrandBlue{47, 124, 192};      // the sign-in buttons and portrait rings
inline constexpr QColor kEmphasisOrange{254, 109, 15}; // what is current or needs attention
inline constexpr QColor kNewsDot{255, 62, 62};         // the dot telling of something new
inline constexpr QColor kActivityBlue{9, 148, 253};    // the activity screens' figures and bars
inline constexpr QColor kMapBlue{48, 158, 208};        // the map's call-out frame and search line
// The badge of a buddy or contact, picked by its number.
inline constexpr QColor kBadgeColours[] = {{151, 223, 45}, {0, 148, 255}, {252, 217, 0}, {233, 71, 54}};

// Grounds.
inline constexpr QColor kPageBeige{242, 240, 218};     // the ground of the device and relation pages
inline constexpr QColor kPageGrey{242, 242, 242};      // the ground of the editing pages
inline constexpr QColor kInsuranceGround{245, 255, 254}; // the ground of the insurance pages
inline constexpr QColor kInsuranceDisabled{176, 176, 176}; // an insurance page's button that cannot act yet
inline constexpr QColor kInfoGround{250, 250, 250};    // the ground of the about and contact pages
inline constexpr QColor kBarGround{245, 245, 245};     // the ground of a chat's input bar
inline constexpr QColor kSelectedRow{255, 254, 233};   // a settings or profile row being pressed
inline constexpr QColor kPopupShade{0, 0, 0, 64};      // the screen dimmed behind a small pop-up
inline constexpr QColor kPickerShade{0, 0, 0, 26};     // the screen dimmed behind a picker sheet
inline constexpr QColor kPanelShade{0, 0, 0, 51};      // the screen dimmed behind an activity panel
inline constexpr QColor kTimePanelShade{0, 0, 0, 77};  // the screen dimmed behind a period's time panel

// The story toy's screens.
inline constexpr QColor kStoryGround{238, 238, 238};      // the ground of its lists and talk bar
inline constexpr QColor kStoryGuideGround{244, 244, 244}; // the ground of its guide lists
inline constexpr QColor kStoryGuideLine{221, 218, 213};   // the separators of its guide lists
inline constexpr QColor kStoryTitle{47, 45, 45};          // its titles
inline constexpr QColor kStoryDialogText{99, 99, 99};     // the message of its dialogs
inline constexpr QColor kStoryButtonBlue{0, 122, 255};    // the buttons of its dialogs and sheets
inline constexpr QColor kStoryShade{0, 0, 0, 153};        // the screen dimmed behind its sheets

// A see-through colour as a style sheet writes it, "rgba(r, g, b, a)" (an opaque one writes its name()).
inline QString css(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

} // namespace QZ_AppColors
