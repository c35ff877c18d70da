/*
 * Opens the vq71's fence screen, draws an outline on it with synthesised mouse events, shows the
 * name pop-up and cancels it. Each stage runs one fixed pause after the one before and looks the
 * screen up again, since nothing here holds on to it. Once the flow has been opened, both the
 * normal end and a fence screen that is not on top lead through finish, which dismisses the flow
 * before mDone runs.
 */
#include "QZ_FenceDemo.h"

#include "QZLib.h"
#include "QZ_AreaAlertDrawView.h"
#include "QZ_AreaAlertName.h"
#include "QZ_AreaAlertViewController.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace {
// Long enough for the map's tiles and the region's fitting.
constexpr int kStepMsecs = 1800;

QZ_AreaAlertViewController *fenceScreen()
{
    QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi();
    return navigation ? qobject_cast<QZ_AreaAlertViewController *>(navigation->topViewController()) : nullptr;
}

void sendMouse(QWindow *window, QEvent::Type type, const QPointF &point, Qt::MouseButtons buttons)
{
    // sendEvent delivers synchronously, so the event may live on the stack.
    QMouseEvent event(type, point, window->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}
} // namespace

QZ_FenceDemo::QZ_FenceDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

void QZ_FenceDemo::later(std::function<void()> step)
{
    QTimer::singleShot(kStepMsecs, this, std::move(step));
}

void QZ_FenceDemo::start()
{
    const QVariantMap vq71 = QZ_Demo::watchOf(QStringLiteral("vq71"));
    if (vq71.isEmpty()) {
        mDone();
        return;
    }
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(vq71);
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::AreaAlarm), mWindow, vq71);
    later([this] {
        mScreenshot(QStringLiteral("190-fence.png"));
        drawStroke();
    });
}

// "编辑", then a rounded outline drawn by the mouse, one move every few points.
void QZ_FenceDemo::drawStroke()
{
    QZ_AreaAlertViewController *screen = fenceScreen();
    if (!screen) {
        finish();
        return;
    }
    QZ_DemoPointer::tap(screen->editBtn());
    QWidget *veil = screen->mDrawView();
    QWindow *window = mWindow->windowHandle();
    // The stroke needs the veil that the edit button brings up. If it is not visible the drawing
    // is skipped, and the screenshot and the pop-up stage still follow.
    if (window && veil->isVisible()) {
        // The events go to the native window, so the centre, 60 above the veil's own, is mapped
        // into mWindow's coordinates.
        const QPointF centre = veil->mapTo(mWindow, veil->rect().center() - QPoint(0, 60));
        const auto at = [&](double angle) {
            // An ellipse with half-axes 120 and 95, rippled by 15 at three times the angle. Angle
            // 0 gives 120 to the right of the centre; a quarter turn gives 95 - 15 = 80 below it.
            return centre + QPointF(120 * std::cos(angle), 95 * std::sin(angle) + 15 * std::sin(3 * angle));
        };
        constexpr int kMoves = 90;
        sendMouse(window, QEvent::MouseButtonPress, at(0), Qt::LeftButton);
        // Each move advances 360 / 90 = 4 degrees. The loop ends at move 89 and the release
        // repeats that point, so the outline stops at 356 degrees, just short of where it began.
        for (int i = 1; i < kMoves; ++i)
            sendMouse(window, QEvent::MouseMove, at(2 * M_PI * i / kMoves), Qt::LeftButton);
        sendMouse(window, QEvent::MouseButtonRelease, at(2 * M_PI * (kMoves - 1) / kMoves), Qt::NoButton);
    }
    later([this] {
        mScreenshot(QStringLiteral("191-fence-stroke.png"));
        showNamePopUp();
    });
}

void QZ_FenceDemo::showNamePopUp()
{
    if (QZ_AreaAlertViewController *screen = fenceScreen())
        QZ_DemoPointer::tap(screen->editBtn());
    if (auto *pop = mWindow->findChild<QZ_AreaAlertName *>())
        pop->mNameTF()->setText(QStringLiteral("学校和操场"));
    later([this] {
        mScreenshot(QStringLiteral("192-fence-name.png"));
        // The pop-up is looked up again because it may have gone during the pause.
        if (auto *pop = mWindow->findChild<QZ_AreaAlertName *>())
            QZ_DemoPointer::tap(pop->mTopView()->findChild<QPushButton *>(QStringLiteral("cancelBtn")));
        later([this] { finish(); });
    });
}

void QZ_FenceDemo::finish()
{
    if (QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi())
        navigation->dismissViewController();
    later([this] { mDone(); });
}
