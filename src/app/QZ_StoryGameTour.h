#pragma once

class QWidget;
class QZ_ShortcutButton;

// What the tours of the story toy's games share: the home tab's story panel and the game-over
// dialog.
namespace QZ_StoryGameTour {
// The panel's button of the function id on the home tab, while it shows; else null.
QZ_ShortcutButton *panelButton(QWidget *window, int id);
// The home tab is back on top and its panel says the toy is linked.
bool homeFollowsToy(QWidget *window);
// Presses "知道了" on the game-over dialog when one shows.
void closeGameOver();
} // namespace QZ_StoryGameTour
