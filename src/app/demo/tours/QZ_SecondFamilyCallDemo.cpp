#include "QZ_SecondFamilyCallDemo.h"

#include "CallViewController.h"
#include "QZ_Demo.h"
#include "QZ_HxGlobal.h"
#include "QZ_RX27ChatPasswordPopview.h"
#include "QZ_SecondFamilyDemoHome.h"
#include "QZ_SoundLevelMeter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace Home = QZ_SecondFamilyDemoHome;

namespace {
constexpr int kChatCallTag = 2200;
constexpr int kMonitorTag = 2201;
// What the phone says when the device declines its call, and when nobody answers it.
constexpr auto kDeclined = "拒接通话";
constexpr auto kUnansweredCall = "对方没有回应";
// The phone gives up on an unanswered call after 50 s: polls enough for 90 s.
constexpr int kUnansweredCallAttempts = 360;
const QString kAdministeredChatId = QStringLiteral("rx868000000000017");
// The other guardian administers it and has set its password (demo-world.json).
const QString kOthers = QStringLiteral("868000000000025");
const QString kPassword = QStringLiteral("leyou2024");
// Seconds of monitoring before the picture is shown: the clock has moved by then.
constexpr qint64 kShownSeconds = 3;

QZ_RX27ChatPasswordPopview *popup(QWidget *window)
{
    for (auto *view : window->findChildren<QZ_RX27ChatPasswordPopview *>()) {
        if (view->isVisible() && !view->isFading())
            return view;
    }
    return nullptr;
}

CallViewController *callScreen()
{
    auto *screen = qobject_cast<CallViewController *>(QZ_HxGlobal::shareInstance()->callController());
    return screen && screen->isVisible() ? screen : nullptr;
}

// The device's voice has reached the call's meter: the simulated device sends its tone.
bool deviceHeard()
{
    return callScreen() && callScreen()->remoteMeter()->litSegments() > 0;
}

QZ_DemoTour hangUp()
{
    return QZ_DemoTour(QStringLiteral("hang up"))
        .tap(QStringLiteral("the call's hang-up button"),
             []() -> QWidget * { return callScreen() ? callScreen()->cancelButton() : nullptr; })
        .waitFor(QStringLiteral("the call screen closed"), [] { return callScreen() == nullptr; });
}
} // namespace

QZ_DemoTour QZ_SecondFamilyCallDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    const auto rang = std::make_shared<QString>();
    return QZ_DemoTour(QStringLiteral("second-family calls"))
        .require(QStringLiteral("a home tab"), [window] { return Home::home(window) && Home::navigation(window); })
        .append(Home::showHomeTabSteps(window))
        .append(Home::backToHomeRoot(window))
        .append(Home::tapAdministeredGrid(window, kMonitorTag, QStringLiteral("the monitor button")))
        .waitFor(QStringLiteral("the pop-up that sets the monitor password"),
                 [window] { return popup(window) && popup(window)->mIsAdmin(); })
        .tap(QStringLiteral("the password field"), [window]() -> QWidget * { return popup(window) ? popup(window)->mInputFiled() : nullptr; })
        .type(QStringLiteral("the password"), [window]() -> QWidget * { return popup(window) ? popup(window)->mInputFiled() : nullptr; },
              kPassword)
        .tap(QStringLiteral("the confirmation field"),
             [window]() -> QWidget * { return popup(window) ? popup(window)->mConfirmField() : nullptr; })
        .type(QStringLiteral("the password again"),
              [window]() -> QWidget * { return popup(window) ? popup(window)->mConfirmField() : nullptr; }, kPassword)
        .shoot(QStringLiteral("330-rx27-monitor-password-set.png"))
        .tap(QStringLiteral("the pop-up's confirm button"),
             [window]() -> QWidget * { return popup(window) ? popup(window)->sureButton() : nullptr; })
        .waitForAlert(QStringLiteral("the password's confirmation"), "监控密码设置成功")
        .shoot(QStringLiteral("331-rx27-monitor-password-done.png"))
        .answerAlert(QStringLiteral("the confirmation's button"), "监控密码设置成功", 0)
        .append(Home::tapGridSteps(window, kMonitorTag, QStringLiteral("the monitor button again")))
        .waitFor(QStringLiteral("the call screen calling the device"), [] { return callScreen() != nullptr; })
        .shoot(QStringLiteral("332-rx27-monitor-calling.png"))
        // Through a sound server, a call that only listens hears the device in bursts on a busy
        // machine: shot the moment its meter lights, not a settle time later in a pause.
        .settle(0)
        .waitFor(QStringLiteral("the device's picture and voice under way"),
                 [] { return callScreen() && callScreen()->callTime() >= kShownSeconds && deviceHeard(); })
        .shoot(QStringLiteral("333-rx27-monitoring.png"))
        .settle(QZ_DemoTour::kSettleMsecs)
        .append(hangUp())
        .control(QStringLiteral("im ring ") + kAdministeredChatId,
                 [rang](const QStringList &answer) { *rang = answer.value(answer.size() - 1); })
        .require(QStringLiteral("the device ringing"), [rang] { return *rang == QLatin1String("ok"); })
        .waitFor(QStringLiteral("the device ringing the phone"),
                 [] { return callScreen() && callScreen()->answerButton()->isVisible(); })
        .shoot(QStringLiteral("334-rx27-device-rings.png"))
        .tap(QStringLiteral("the call's answer button"),
             []() -> QWidget * { return callScreen() ? callScreen()->answerButton() : nullptr; })
        .waitFor(QStringLiteral("the answered call, the device heard"),
                 [] { return callScreen() && callScreen()->callTime() >= 2 && deviceHeard(); })
        .control(QStringLiteral("im net 1"))
        .waitFor(QStringLiteral("the network notice"), [] { return callScreen() && callScreen()->networkLabel()->isVisible(); })
        .shoot(QStringLiteral("335-rx27-call-unstable-network.png"))
        .append(hangUp())
        // The call's screen has gone: the home tab is in front again.
        .append(Home::selectDeviceSteps(window, kOthers, QStringLiteral("the other guardian's device")))
        .append(Home::tapGridSteps(window, kMonitorTag, QStringLiteral("its monitor button")))
        .waitFor(QStringLiteral("the pop-up that asks for the password"),
                 [window] { return popup(window) && !popup(window)->mIsAdmin(); })
        .shoot(QStringLiteral("336-rx27-monitor-password-entry.png"))
        .tap(QStringLiteral("the pop-up's cancel button"),
             [window]() -> QWidget * { return popup(window) ? popup(window)->cancelButton() : nullptr; })
        .waitFor(QStringLiteral("the pop-up closed"), [window] { return !popup(window); })
        .append(Home::selectDeviceSteps(window, Home::kAdministered, QStringLiteral("the administered device")))
        // The guardian calls the device: a call it takes, talked through and hung up, then one it
        // declines.
        .control(QStringLiteral("im answer %1 accept").arg(kAdministeredChatId))
        .append(Home::tapGridSteps(window, kChatCallTag, QStringLiteral("the interactive chat button")))
        .waitFor(QStringLiteral("the call taken, the device heard"),
                 [] { return callScreen() && callScreen()->callTime() >= kShownSeconds && deviceHeard(); })
        .shoot(QStringLiteral("337-rx27-guardian-call-talking.png"))
        .append(hangUp())
        .control(QStringLiteral("im answer %1 decline").arg(kAdministeredChatId))
        .append(Home::tapGridSteps(window, kChatCallTag, QStringLiteral("the interactive chat button again")))
        .waitForAlert(QStringLiteral("the declined call's alert"), kDeclined)
        .shoot(QStringLiteral("338-rx27-guardian-call-declined.png"))
        .answerAlert(QStringLiteral("the alert's button"), kDeclined, 0)
        .waitFor(QStringLiteral("the call screen closed"), [] { return callScreen() == nullptr; })
        // A call the device never picks up: it rings until the phone gives up.
        .control(QStringLiteral("im answer %1 silent").arg(kAdministeredChatId))
        .append(Home::tapGridSteps(window, kChatCallTag, QStringLiteral("the interactive chat button once more")))
        // The calling screen looks as the monitor's does (shot 332): only its end is shot.
        .waitFor(QStringLiteral("the call screen calling the device"), [] { return callScreen() != nullptr; })
        .waitFor(QStringLiteral("the phone giving up on the call"),
                 [window] {
                     // The world's alarms of the long wait would hide it: answered meanwhile.
                     QZ_Demo::answerWorldAlerts(window);
                     return callScreen() == nullptr && QZ_Demo::shownAlert(window, kUnansweredCall) != nullptr;
                 },
                 kUnansweredCallAttempts)
        .shoot(QStringLiteral("339-rx27-guardian-call-unanswered.png"))
        .answerAlert(QStringLiteral("the alert's button"), kUnansweredCall, 0)
        .control(QStringLiteral("im answer %1 accept").arg(kAdministeredChatId));
}
