#pragma once

#include "QZ_DemoTour.h"

#include <functional>

class BTMachineGameViewController;
class BTPopupDialog;
class QWidget;
class QZ_ShortcutButton;

// What the tours of the story toy's games share: the home tab's story panel and the game-over
// dialog.
namespace QZ_StoryGameTour {
// The panel's button of the function id on the home tab, while it shows; else null.
QZ_ShortcutButton *panelButton(QWidget *window, int id);
// The home tab is back on top and its panel says the toy is linked.
bool homeFollowsToy(QWidget *window);
// The link's dialog that takes the touches on screen (none shrinking away); else null.
BTPopupDialog *shownLinkDialog(QWidget *window);
// A link dialog shows, and whether it is the guide to the system's Bluetooth settings (else the
// waiting one).
bool linkDialogShown(QWidget *window, bool guide);
// Whether the game-over dialog shows.
bool gameOverShown();
// "知道了" on the game-over dialog while one shows; else null.
QWidget *gameOverOk();
// Steps: the game's button tapped on the panel, which shows while the toy is linked.
QZ_DemoTour openGame(QWidget *window, int id, const QString &what);
// Steps: the game-over dialog closed with "知道了", the game's back button tapped and the home tab
// following the toy again.
QZ_DemoTour backHome(QWidget *window, std::function<BTMachineGameViewController *()> game);
} // namespace QZ_StoryGameTour
