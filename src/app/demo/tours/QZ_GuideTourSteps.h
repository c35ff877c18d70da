#pragma once

#include "QZ_DemoTour.h"

class BTMachineGuideCGViewController;
class BTMachineGuideViewController;
class QWidget;
class QZ_ShortcutButton;

// What the tours of the good-habit guide and its albums' story lists look up and do: the guide's
// button on the story panel, the screens while shown, a story's row tapped, the way back.
namespace QZ_GuideTourSteps {
// "好习惯" on the home tab's story panel; null when the panel is not built.
QZ_ShortcutButton *guideButton(QWidget *window);
BTMachineGuideViewController *guide(QWidget *window);
BTMachineGuideCGViewController *storyList(QWidget *window);
// The mark of a story's row (BTGVMatchPlayerManager's states, 0 for a new row); -1 while the row
// is out of sight or no list is shown.
int rowState(QWidget *window, int row);
// The list's players play on an output of no device: the demo machine has no speaker, and the
// story is heard on the toy anyway.
void playOnSilentOutput(BTMachineGuideCGViewController *list);
// The story in the row touched on the list at its cell's rectangle (the cells let touches through
// to the list, which finds the row under the finger).
QZ_DemoTour tapStory(QWidget *window, int row);
// The story list's back button, and the screen under it shown again.
QZ_DemoTour backFromStoryList(QWidget *window);
} // namespace QZ_GuideTourSteps
