#pragma once

#include "QZ_DemoTour.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;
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
// The strip's tab of the first entry that matches; null while the strip lists none.
QWidget *deviceTabWhere(QWidget *window, const std::function<bool(const QVariantMap &entry)> &matches);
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
} // namespace QZ_SecondFamilyDemoHome
