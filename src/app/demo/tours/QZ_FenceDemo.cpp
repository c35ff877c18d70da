/*
 * Opens the vq71's fence map, draws a new outline on it by hand-made mouse events, types a name
 * and cancels. The edit button is tapped twice: the first tap brings up the drawing veil, the
 * second, after the stroke, the name pop-up. Screens and pop-up are looked up afresh in each step,
 * since none of them exists while the chain is built, and a wait stands before the steps that need
 * them.
 */
#include "QZ_FenceDemo.h"

#include "QZLib.h"
#include "QZ_AreaAlertDrawView.h"
#include "QZ_AreaAlertName.h"
#include "QZ_AreaAlertViewController.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <cmath>

namespace {
// Long enough for the map's tiles and the region's fitting.
constexpr int kFenceStepMsecs = 1800;
// The full turn is cut into 90 parts of 4 degrees each.
constexpr int kStrokeMoves = 90;

using QZ_Demo::flow;

QZ_AreaAlertViewController *fenceScreen()
{
    return QZ_Demo::topOf<QZ_AreaAlertViewController>(flow());
}

// A pop-up that exists but is hidden counts as none, so the wait for it ends when it can be seen
// and typed into.
QZ_AreaAlertName *namePopUp(QWidget *window)
{
    auto *pop = window->findChild<QZ_AreaAlertName *>();
    return pop && pop->isVisible() ? pop : nullptr;
}

void sendMouse(QWindow *window, QEvent::Type type, const QPointF &point, Qt::MouseButtons buttons)
{
    // The buttons argument is the state after the event: left while the finger is down, none on
    // release. sendEvent delivers before it returns, so an event on the stack is enough and the
    // stroke keeps its order.
    QMouseEvent event(type, point, window->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

// A rounded outline drawn by the finger on the veil through the window, one move every few points:
// a stroke is no straight drag.
void drawOutline(QWidget *window)
{
    QZ_AreaAlertViewController *screen = fenceScreen();
    QWidget *veil = screen ? screen->mDrawView() : nullptr;
    QWindow *handle = window->windowHandle();
    // Without a visible veil or a native window there is nothing to draw on, and the step ends
    // with no event sent.
    if (!veil || !veil->isVisible() || !handle)
        return;
    const QPointF centre = veil->mapTo(window, veil->rect().center() - QPoint(0, 60));
    // An ellipse 240 wide with a ripple of three waves on its height. At 90 degrees the point lies
    // 95 - 15 = 80 below the centre, at 30 degrees 47.5 + 15 = 62.5 below it.
    const auto at = [&](double angle) {
        return centre + QPointF(120 * std::cos(angle), 95 * std::sin(angle) + 15 * std::sin(3 * angle));
    };
    sendMouse(handle, QEvent::MouseButtonPress, at(0), Qt::LeftButton);
    for (int i = 1; i < kStrokeMoves; ++i)
        sendMouse(handle, QEvent::MouseMove, at(2 * M_PI * i / kStrokeMoves), Qt::LeftButton);
    // The release repeats the place of the last move, at 356 degrees, so the stroke ends about 10
    // points short of its start and is not closed by the finger.
    sendMouse(handle, QEvent::MouseButtonRelease, at(2 * M_PI * (kStrokeMoves - 1) / kStrokeMoves), Qt::NoButton);
}
} // namespace

QZ_DemoTour QZ_FenceDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("fence"))
        .settle(kFenceStepMsecs)
        .require(QStringLiteral("a vq71 bound"), [] { return !QZ_Demo::watchOf(QStringLiteral("vq71")).isEmpty(); })
        .act(QStringLiteral("open the vq71's fences"),
             [window] {
                 const QVariantMap vq71 = QZ_Demo::watchOf(QStringLiteral("vq71"));
                 QZ_GlobalData::shareQZData()->setMCurDeviceInfo(vq71);
                 QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::AreaAlarm), window, vq71);
             })
        .waitFor(QStringLiteral("the fence map"), [] { return fenceScreen() != nullptr; })
        .shoot(QStringLiteral("190-fence.png"))
        .tap(QStringLiteral("\"编辑\""), [] { return fenceScreen() ? fenceScreen()->editBtn() : nullptr; })
        .waitFor(QStringLiteral("the drawing veil"), [] { return fenceScreen() && fenceScreen()->mDrawView()->isVisible(); })
        .act(QStringLiteral("a rounded stroke on the veil"), [window] { drawOutline(window); })
        .shoot(QStringLiteral("191-fence-stroke.png"))
        .tap(QStringLiteral("\"编辑\" again"), [] { return fenceScreen() ? fenceScreen()->editBtn() : nullptr; })
        .waitFor(QStringLiteral("the name pop-up"), [window] { return namePopUp(window) != nullptr; })
        .type(QStringLiteral("the fence's name"), [window] { return namePopUp(window) ? namePopUp(window)->mNameTF() : nullptr; },
              QStringLiteral("学校和操场"))
        .shoot(QStringLiteral("192-fence-name.png"))
        .tap(QStringLiteral("the pop-up's \"取消\""),
             [window]() -> QWidget * {
                 QZ_AreaAlertName *pop = namePopUp(window);
                 return pop ? pop->mTopView()->findChild<QPushButton *>(QStringLiteral("cancelBtn")) : nullptr;
             })
        .act(QStringLiteral("close the flow"), [] {
            // Nothing is dismissed when no flow is shown or it is not presented.
            if (QZ_NavigationController *shown = flow(); shown && shown->isPresented())
                shown->dismissViewController();
        });
}
