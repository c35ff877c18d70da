/*
 * Builds the steps that open the first bound watch's mode screens one after another, shoot each
 * and close its flow before the next is opened. A screen is reached through a function id, through
 * a row of the settings hub, or by a push onto the hub's own flow. No screen pointer is kept
 * between steps: the lambdas look up the current flow and its top screen when they run. The tour
 * answers the factory reset's question with its first button and leaves the time picker with its
 * flow.
 */
#include "QZ_WatchModesDemo.h"

#include "QZLib.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_RestoreFactorySettingViewController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SegmentedControl.h"
#include "QZ_SetGameViewController.h"
#include "QZ_SettingId.h"
#include "QZ_TimeCalibratorViewController.h"

#include <QPushButton>

namespace {
constexpr int kShownMsecs = 1200;

// Read anew at each call, so a step sees the device list as it is when it runs. With no device the
// map is empty, which is what the require step tests before a function is opened.
QVariantMap modesWatch()
{
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    return devices.isEmpty() ? QVariantMap() : devices.first().toMap();
}

using QZ_Demo::flow;
using QZ_Demo::closeFlow;

void openModesFunction(QWidget *window, QZ_FunctionId id)
{
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(id, window, modesWatch());
}

// The hub of the first watch, then the row of a setting tapped.
QZ_DemoTour fromHub(QWidget *window, const QString &what, int settingId)
{
    // Only builds steps: the row is looked up when the tap runs, since the hub is not open until
    // the step before it has run.
    return QZ_DemoTour(what)
        .act(QStringLiteral("open the first watch's settings hub"), [window] { openModesFunction(window, QZ_FunctionId::Settings); })
        .tap(QStringLiteral("the hub's row of ") + what, [settingId] { return QZ_Demo::hubRow(settingId); });
}
} // namespace

QZ_DemoTour QZ_WatchModesDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // The one string names both the steps and the picture file. Closing the flow here lets the
    // next opening start from no flow of this tour.
    const auto shootAndClose = [](const QString &name) {
        return QZ_DemoTour(name).shoot(name).act(QStringLiteral("close the flow"), closeFlow);
    };
    return QZ_DemoTour(QStringLiteral("watch modes"))
        .settle(kShownMsecs)
        .require(QStringLiteral("a bound watch"), [] { return !modesWatch().isEmpty(); })
        .append(fromHub(window, QStringLiteral("ring mode"), kSettingRingMode))
        .append(shootAndClose(QStringLiteral("82-ring-mode.png")))
        .act(QStringLiteral("push the connection mode screen on the hub"),
             [window] {
                 // The hub comes first because the push below needs a navigation controller, which
                 // flow() then gives.
                 openModesFunction(window, QZ_FunctionId::Settings);
                 // The screen is created inside this branch, so none is made when no flow is up.
                 if (QZ_NavigationController *shown = flow())
                     shown->pushViewController(
                         QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_WatchworkModelViewController")));
             })
        .append(shootAndClose(QStringLiteral("83-connection-mode.png")))
        .act(QStringLiteral("open the games by its function"), [window] { openModesFunction(window, QZ_FunctionId::Game); })
        .shoot(QStringLiteral("84-games.png"))
        // The other games' pages, each chosen on the game control.
        .then(QStringLiteral("the other games' pages"),
              [] {
                  QZ_DemoTour pages(QStringLiteral("games"));
                  const QStringList shots{QStringLiteral("84a-games-drum.png"), QStringLiteral("84b-games-magic-wand.png")};
                  // Starts at 1 because the shot before was taken with the control untouched.
                  // Shots count from 0: game 1 takes shots.at(0), the drum, and game 2 takes
                  // shots.at(1), the magic wand.
                  for (int game = 1; game <= int(shots.size()); ++game) {
                      // Looked up at each use, and null while the games screen is not the flow's
                      // top; the callers test for that before they use it.
                      const auto control = [] {
                          auto *games = QZ_Demo::topOf<QZ_SetGameViewController>(flow());
                          return games ? games->mGameTypeSeg() : nullptr;
                      };
                      // The wait on the selected index stands between tap and shot, so the picture
                      // is not taken while the control still has another game selected.
                      pages.tap(QStringLiteral("the game control's segment %1").arg(game),
                                [control, game]() -> QWidget * { return control() ? control()->segment(game) : nullptr; })
                          .waitFor(QStringLiteral("the page of game %1").arg(game),
                                   [control, game] { return control() && control()->selectedSegmentIndex() == game; })
                          .shoot(shots.at(game - 1));
                  }
                  return pages;
              })
        .act(QStringLiteral("close the flow"), closeFlow)
        .act(QStringLiteral("open collision by its function"), [window] { openModesFunction(window, QZ_FunctionId::Collision); })
        .append(shootAndClose(QStringLiteral("85-collision.png")))
        .act(QStringLiteral("open strap drop by its function"), [window] { openModesFunction(window, QZ_FunctionId::Belt); })
        .append(shootAndClose(QStringLiteral("86-strap-drop.png")))
        .append(fromHub(window, QStringLiteral("factory reset"), kSettingRestoreFactory))
        .shoot(QStringLiteral("87-factory-reset.png"))
        .tap(QStringLiteral("\"恢复出厂设置\""),
             [] {
                 auto *reset = QZ_Demo::topOf<QZ_RestoreFactorySettingViewController>(flow());
                 return reset ? reset->restoreBtn() : nullptr;
             })
        .shoot(QStringLiteral("87a-factory-reset-question.png"))
        // The question is cancelled: nothing is reset.
        .tap(QStringLiteral("the question's first button"),
             [window]() -> QWidget * {
                 // Walked from the end of the list, so of several usable alerts the last one found
                 // is taken; hidden ones and ones without buttons are passed over.
                 const auto alerts = window->findChildren<QZ_CustomTitleAlertView *>();
                 for (auto alert = alerts.crbegin(); alert != alerts.crend(); ++alert)
                     if ((*alert)->isVisible() && !(*alert)->buttons().isEmpty())
                         return (*alert)->buttons().constFirst();
                 return nullptr;
             })
        .act(QStringLiteral("close the flow"), closeFlow)
        .append(fromHub(window, QStringLiteral("time calibration"), kSettingTimeCalibration))
        .shoot(QStringLiteral("88-time-calibration.png"))
        .tap(QStringLiteral("the time button"),
             [] {
                 // Null while another screen is on top, so the button is taken only from the
                 // calibration screen itself.
                 auto *time = QZ_Demo::topOf<QZ_TimeCalibratorViewController>(flow());
                 return time ? time->mSetTimeBtn() : nullptr;
             })
        .append(shootAndClose(QStringLiteral("89-time-picker.png")));
}
