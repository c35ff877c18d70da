/*
 * Drives the app's own widgets through two calls with the administered device and one password
 * prompt on another guardian's device, taking a screenshot at each stage. Each stage queues a wait
 * on mSteps and starts the next stage from that wait's continuation, so the order of the run lies
 * in the nested lambdas. The pop-up and the call screen are looked up afresh when needed, since
 * the app opens and closes them between stages. A stage that cannot go on calls finish() with a
 * reason, while the last one calls it without.
 */
#include "QZ_SecondFamilyCallDemo.h"

#include "CallViewController.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_HxGlobal.h"
#include "QZ_RX27ChatPasswordPopview.h"
#include "QZ_SecondFamilyDemoHome.h"
#include "QZ_SoundLevelMeter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Home = QZ_SecondFamilyDemoHome;

namespace {
// The tag of the grid button tapped on both devices: on the administered one it leads first to the
// pop-up and later to the call.
constexpr int kMonitorTag = 2201;
const QString kAdministeredChatId = QStringLiteral("rx868000000000017");
// The other guardian administers it and has set its password (demo-world.json).
const QString kOthers = QStringLiteral("868000000000025");
// Typed into both fields of the setting pop-up. The other guardian's device is never given it, as
// the tour cancels there.
const QString kPassword = QStringLiteral("leyou2024");
// Seconds of monitoring before the picture is shown: the clock has moved by then.
constexpr qint64 kShownSeconds = 3;

// Gives null when no pop-up is in use. One that is fading out still counts as visible, so it is
// skipped: otherwise a tap could land on it and the wait for "the pop-up closed" would last
// longer.
QZ_RX27ChatPasswordPopview *popup(QWidget *window)
{
    for (auto *view : window->findChildren<QZ_RX27ChatPasswordPopview *>()) {
        if (view->isVisible() && !view->isFading())
            return view;
    }
    return nullptr;
}

// The shared instance can hold a controller that is not on screen; that counts as no call.
// hangUp() relies on this, taking null to mean that the call screen has closed.
CallViewController *callScreen()
{
    CallViewController *screen = QZ_HxGlobal::shareInstance()->callController();
    return screen && screen->isVisible() ? screen : nullptr;
}

// The device's voice has reached the call's meter: the simulated device sends its tone.
bool deviceHeard()
{
    // The first test guards the second: with no call on screen the meter is not asked for. A
    // single lit segment is enough.
    return callScreen() && callScreen()->remoteMeter()->litSegments() > 0;
}
} // namespace

QZ_SecondFamilyCallDemo::QZ_SecondFamilyCallDemo(QWidget *window, Screenshot screenshot, std::function<void()> done,
                                                 QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("second-family calls"), std::move(done), this))
{
    // An alert from the demo world could otherwise cover a screen just before it is shot.
    mSteps->setBeforeEachStep([this] { QZ_Demo::answerWorldAlerts(mWindow); });
}

void QZ_SecondFamilyCallDemo::start()
{
    if (!Home::home(mWindow) || !Home::navigation(mWindow)) {
        mSteps->finish(QStringLiteral("no home tab"));
        return;
    }
    Home::showHomeTab(mWindow);
    // The condition is itself the action: it tries to select the device and ends the wait once
    // that succeeds. The monitor button below is tapped in the same way.
    mSteps->waitFor(QStringLiteral("the administered device's page"), [this] { return Home::selectAdministeredDevice(mWindow); },
                    [this] {
                        mSteps->waitFor(QStringLiteral("its monitor button"), [this] { return Home::tapGrid(mWindow, kMonitorTag); },
                                        [this] { setPassword(); });
                    });
}

// The same pop-up class both sets and asks for a password; mIsAdmin() tells the setting form,
// waited for here, from the asking form that tapOthersMonitor() expects.
void QZ_SecondFamilyCallDemo::setPassword()
{
    mSteps->waitFor(QStringLiteral("the pop-up that sets the monitor password"),
                    [this] { return popup(mWindow) && popup(mWindow)->mIsAdmin(); }, [this] {
                        QZ_RX27ChatPasswordPopview *view = popup(mWindow);
                        QZ_DemoPointer::tap(view->mInputFiled());
                        // The field is named by a string that the compiler does not check, so
                        // renaming the field means changing this text too.
                        QZ_Demo::type(view, "mInputFiled", kPassword);
                        QZ_DemoPointer::tap(view->mConfirmField());
                        QZ_Demo::type(view, "mConfirmField", kPassword);
                        mSteps->later([this] {
                            mScreenshot(QStringLiteral("330-rx27-monitor-password-set.png"));
                            // Looked up again because this runs in a later step, when the pointer
                            // taken above may no longer be good.
                            QZ_RX27ChatPasswordPopview *shown = popup(mWindow);
                            if (!shown) {
                                mSteps->finish(QStringLiteral("the pop-up went away"));
                                return;
                            }
                            QZ_DemoPointer::tap(shown->sureButton());
                            mSteps->waitForAlert(QStringLiteral("the password's confirmation"), "监控密码设置成功", [this] {
                                mScreenshot(QStringLiteral("331-rx27-monitor-password-done.png"));
                                // The alert has to go before monitor() taps the grid beneath it.
                                QZ_Demo::dismissAlerts(mWindow);
                                monitor();
                            });
                        });
                    });
}

// Taps the same button a second time. With the password set, the next thing waited for is the call
// screen and not the pop-up.
void QZ_SecondFamilyCallDemo::monitor()
{
    mSteps->waitFor(QStringLiteral("the monitor button again"), [this] { return Home::tapGrid(mWindow, kMonitorTag); },
                    [this] { monitorCalling(); });
}

void QZ_SecondFamilyCallDemo::monitorCalling()
{
    mSteps->waitFor(QStringLiteral("the call screen calling the device"), [] { return callScreen() != nullptr; }, [this] {
        mScreenshot(QStringLiteral("332-rx27-monitor-calling.png"));
        // Both conditions must hold at once: a lit meter at 2 seconds keeps waiting, and so does a
        // silent call at 3.
        mSteps->waitFor(
            QStringLiteral("the device's picture and voice under way"),
            [] { return callScreen() && callScreen()->callTime() >= kShownSeconds && deviceHeard(); },
            [this] {
                mScreenshot(QStringLiteral("333-rx27-monitoring.png"));
                hangUp([this] { ringThePhone(); });
            });
    });
}

// Ends either call; the caller's continuation picks what follows, and it runs only once the call
// screen is gone. If there is no call to end, the run finishes and the continuation is dropped.
void QZ_SecondFamilyCallDemo::hangUp(std::function<void()> then)
{
    CallViewController *screen = callScreen();
    if (!screen) {
        mSteps->finish(QStringLiteral("no call screen to hang up"));
        return;
    }
    QZ_DemoPointer::tap(screen->cancelButton());
    mSteps->waitFor(QStringLiteral("the call screen closed"), [] { return callScreen() == nullptr; }, std::move(then));
}

void QZ_SecondFamilyCallDemo::ringThePhone()
{
    mSteps->control(QStringLiteral("im ring ") + kAdministeredChatId, [this](const QStringList &answer) {
        // Only the last line of the answer is the verdict. For an empty answer the index is -1,
        // value() gives an empty string, and the run ends as for a refusal.
        if (answer.value(answer.size() - 1) != QLatin1String("ok")) {
            mSteps->finish(QStringLiteral("the device could not ring: ") + answer.join(QLatin1Char(' ')));
            return;
        }
        // A visible answer button is what tells an incoming call from one the phone placed.
        mSteps->waitFor(QStringLiteral("the device ringing the phone"),
                        [] { return callScreen() && callScreen()->answerButton()->isVisible(); }, [this] {
                            mScreenshot(QStringLiteral("334-rx27-device-rings.png"));
                            QZ_DemoPointer::tap(callScreen()->answerButton());
                            mSteps->waitFor(
                                QStringLiteral("the answered call, the device heard"),
                                [] { return callScreen() && callScreen()->callTime() >= 2 && deviceHeard(); },
                                [this] {
                                    // Sent only once the answered call is under way. The reply is
                                    // ignored, because the proof looked for is the notice on the
                                    // call screen.
                                    mSteps->control(QStringLiteral("im net 1"), [this](const QStringList &) {
                                        mSteps->waitFor(
                                            QStringLiteral("the network notice"),
                                            [] { return callScreen() && callScreen()->networkLabel()->isVisible(); },
                                            [this] {
                                                mScreenshot(QStringLiteral("335-rx27-call-unstable-network.png"));
                                                hangUp([this] { askOthersPassword(); });
                                            });
                                    });
                                });
                        });
    });
}

void QZ_SecondFamilyCallDemo::askOthersPassword()
{
    // The call's screen has gone: the home tab is in front again.
    mSteps->waitFor(QStringLiteral("the other guardian's device"), [this] { return Home::selectDevice(mWindow, kOthers); }, [this] {
        mSteps->waitFor(QStringLiteral("its monitor button"), [this] { return Home::tapGrid(mWindow, kMonitorTag); },
                        [this] { tapOthersMonitor(); });
    });
}

void QZ_SecondFamilyCallDemo::tapOthersMonitor()
{
    mSteps->waitFor(QStringLiteral("the pop-up that asks for the password"),
                    [this] { return popup(mWindow) && !popup(mWindow)->mIsAdmin(); }, [this] {
                        mScreenshot(QStringLiteral("336-rx27-monitor-password-entry.png"));
                        // Cancelling leaves the password unentered, so no call starts from this
                        // device.
                        QZ_DemoPointer::tap(popup(mWindow)->cancelButton());
                        mSteps->waitFor(QStringLiteral("the pop-up closed"), [this] { return !popup(mWindow); }, [this] {
                            // Leaves the administered device selected, as it was during the calls.
                            // The result is not checked, since the tour ends here either way.
                            Home::selectAdministeredDevice(mWindow);
                            mSteps->finish();
                        });
                    });
}
