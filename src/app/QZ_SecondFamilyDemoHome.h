#pragma once

#include "QZ_DemoTour.h"

#include <QString>

#include <functional>

class QWidget;
class QZ_DemoSteps;
class QZ_MainViewController;
class QZ_NavigationController;
class QZ_RecycledRowList;

// The home tab as the second-family tours use it: the device the demo guardian administers
// selected in the strip, and its function grid tapped.
namespace QZ_SecondFamilyDemoHome {
// The demo world's second-family device that the demo guardian administers (demo-world.json).
inline const QString kAdministered = QStringLiteral("868000000000017");

QZ_MainViewController *home(QWidget *window);
QZ_NavigationController *navigation(QWidget *window);
// The strip's tab of the device of this IMEI; null while the strip does not list it.
QWidget *deviceTab(QWidget *window, const QString &imei);
// The grid button of the selected device's page while it is under the finger; null while none is
// (no page shown, or the page still sliding in).
QWidget *gridButton(QWidget *window, int tag);
// The back button of the screen on top of the home tab's stack; null on its root.
QWidget *backButton(QWidget *window);

// Steps: the home tab brought to the front with a tap on its item when another tab shows.
QZ_DemoTour showHomeTabSteps(QWidget *window);
// Steps: the device's tab tapped in the home tab's strip once it lists it.
QZ_DemoTour selectDeviceSteps(QWidget *window, const QString &imei, const QString &what);
// Steps: the administered device selected and its grid button tapped once it is in sight.
QZ_DemoTour tapAdministeredGrid(QWidget *window, int tag, const QString &what);
// Steps: the grid button of the selected device's page tapped once it is in sight.
QZ_DemoTour tapGridSteps(QWidget *window, int tag, const QString &what);
// Steps: strokes of a finger on the list until the row's cell lies wholly in sight (none when it
// does); the tour stops when a few strokes do not bring it.
QZ_DemoTour rowIntoSight(std::function<QZ_RecycledRowList *()> list, std::function<int()> row, const QString &what);
// Steps: the back button tapped until the home tab's root shows again.
QZ_DemoTour backToHomeRoot(QWidget *window);

// For the tours still driven by QZ_DemoSteps.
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
