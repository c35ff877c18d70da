/*
 * Shows the activity page and then the health screen of the first device, photographing each
 * state. Unlike a tour that polls for conditions, it is a nest of fixed pauses: later() gives the
 * screen and its replies 1500 ms, then the next callback takes the shot and acts again. Screens
 * are looked up after a pause because they may have closed meanwhile, in which case the action is
 * skipped. mDone runs at the end, or early when there is no device or the health screen is not on
 * top.
 */
#include "QZ_ActivityDemo.h"

#include "QZLib.h"
#include "QZ_ActivityTargetEditing.h"
#include "QZ_ActivityTargetPanel.h"
#include "QZ_ActivityViewController.h"
#include "QZ_DemoPointer.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZLL_HealthyViewController.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kRepliesMsecs = 1500;
constexpr int kDaysBack = 7;
} // namespace

QZ_ActivityDemo::QZ_ActivityDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)), mDone(std::move(done))
{
}

// With this as the timer's context, a pending step is dropped if the demo is destroyed first.
void QZ_ActivityDemo::later(std::function<void()> step)
{
    QTimer::singleShot(kRepliesMsecs, this, std::move(step));
}

// Null when no flow is open or another screen is on top, so callers check it each time.
QZ_ActivityViewController *QZ_ActivityDemo::page() const
{
    QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi();
    return navigation ? qobject_cast<QZ_ActivityViewController *>(navigation->topViewController()) : nullptr;
}

// Dismisses the flow only while the activity page is on top, so another screen is left alone.
void QZ_ActivityDemo::close()
{
    if (page())
        QZLib::shareQZ()->getLibNavi()->dismissViewController();
}

void QZ_ActivityDemo::start()
{
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    // first() needs a non-empty list, both below and in showHealth().
    if (devices.isEmpty()) {
        mDone();
        return;
    }
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::Activity, mWindow, devices.first().toMap());
    later([this] {
        if (QZ_ActivityViewController *activity = page()) {
            // A whole past week, where the stars of the days that reached their target are lit.
            for (int i = 0; i < kDaysBack; ++i)
                activity->leftBtnAction();
        }
        later([this] {
            mScreenshot(QStringLiteral("80-activity-week.png"));
            if (QZ_ActivityViewController *activity = page()) {
                // Seven steps right undo the seven steps left, so the target panel opens for
                // today. The 10000 is only typed in for the picture; nothing here saves it.
                for (int i = 0; i < kDaysBack; ++i)
                    activity->rightBtnAction();
                activity->editBtnAction();
                if (QZ_ActivityTargetPanel *panel = activity->targetEditing()->targetPanel())
                    panel->field()->setText(QStringLiteral("10000"));
            }
            later([this] {
                mScreenshot(QStringLiteral("81-activity-target.png"));
                // "日历" puts the target panel away and slides the date panel up.
                if (QZ_ActivityViewController *activity = page())
                    activity->calendarButton()->click();
                later([this] {
                    mScreenshot(QStringLiteral("79-activity-date-panel.png"));
                    close();
                    later([this] { showHealth(); });
                });
            });
        });
    });
}

// The health screen's sleep and heart-rate tabs, each chosen by a tap as a user chooses it.
void QZ_ActivityDemo::showHealth()
{
    const QVariantList devices = QZ_GlobalData::shareQZData()->getTotalDeviceArray();
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::Health, mWindow, devices.first().toMap());
    later([this] {
        // The router may have opened another screen or none; the tour then ends without the health
        // pictures.
        QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi();
        auto *health = navigation ? qobject_cast<QZLL_HealthyViewController *>(navigation->topViewController()) : nullptr;
        if (!health) {
            mDone();
            return;
        }
        // button() takes the group's id, not a position: 1 is the sleep tab and 2 the heart-rate
        // tab.
        QZ_DemoPointer::tap(health->mSegHealthy()->button(1));
        // The screen can be destroyed during the pause, so the lambda holds a QPointer, which
        // turns null, where a raw pointer would dangle.
        later([this, health = QPointer<QZLL_HealthyViewController>(health)] {
            mScreenshot(QStringLiteral("79a-health-sleep.png"));
            if (health)
                QZ_DemoPointer::tap(health->mSegHealthy()->button(2));
            later([this] {
                mScreenshot(QStringLiteral("79b-health-heart-rate.png"));
                QZLib::shareQZ()->getLibNavi()->dismissViewController();
                later([this] { mDone(); });
            });
        });
    });
}
