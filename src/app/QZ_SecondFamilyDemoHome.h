#pragma once

#include <QString>

#include <functional>

class QWidget;
class QZ_DemoSteps;
class QZ_MainViewController;
class QZ_NavigationController;

// The home tab as the second-family tours use it: the device the demo guardian administers
// selected in the strip, and its function grid tapped.
namespace QZ_SecondFamilyDemoHome {
// The demo world's second-family device that the demo guardian administers (demo-world.json).
inline const QString kAdministered = QStringLiteral("868000000000017");

QZ_MainViewController *home(QWidget *window);
QZ_NavigationController *navigation(QWidget *window);
// Brings the home tab to the front: the tour before may have left another tab there.
void showHomeTab(QWidget *window);
// Selects the administered device in the home tab's strip; false while the strip does not list it.
bool selectAdministeredDevice(QWidget *window);
// Selects the device of this IMEI in the strip; false while the strip does not list it.
bool selectDevice(QWidget *window, const QString &imei);
// Taps the grid button of the selected device's page; false while no page on show has it under
// the finger (none shown, or the page still sliding in).
bool tapGrid(QWidget *window, int tag);
// Taps the administered device's grid button once it is under the finger, then runs then; the tour
// stops, naming the button, when it never is.
constexpr int kPollsBeforeChoosingAgain = 8;
void tapGridWhenInSight(QZ_DemoSteps *steps, QWidget *window, int tag, std::function<void()> then);
} // namespace QZ_SecondFamilyDemoHome
