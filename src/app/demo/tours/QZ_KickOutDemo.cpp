#include "QZ_KickOutDemo.h"

#include "QZ_AccountDemo.h"
#include "QZ_Demo.h"
#include "QZ_DeviceTabStrip.h"
#include "QZ_GlobalData.h"
#include "QZ_MainViewController.h"
#include "QZ_SecondFamilyDemoHome.h"

#include <memory>

namespace {
const char *const kKickedOut = "您的账号在其他地方登录";

// The login the tour began with: the one the guardian types again.
struct KickedOutGuardian {
    QString name;
    QString password;
};
} // namespace

QZ_DemoTour QZ_KickOutDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    const auto guardian = std::make_shared<KickedOutGuardian>();
    return QZ_DemoTour(QStringLiteral("kick-out"))
        .require(QStringLiteral("logged in"), [] { return QZ_GlobalData::shareQZData()->mLoginSuccess; })
        .act(QStringLiteral("the guardian's login noted"),
             [guardian] {
                 guardian->name = QZ_GlobalData::shareQZData()->mUserNameStr;
                 guardian->password = QZ_GlobalData::shareQZData()->mPasswordStr;
             })
        .act(QStringLiteral("answer the alerts shown"), [window] { QZ_Demo::dismissAlerts(window); })
        .append(QZ_SecondFamilyDemoHome::showHomeTabSteps(window))
        // What the server sends the first phone when the account logs in on another.
        .then(QStringLiteral("the server's KOT"),
              [guardian] { return QZ_DemoTour(QStringLiteral("KOT")).control(QStringLiteral("push %1 KOT").arg(guardian->name)); })
        .waitForAlert(QStringLiteral("the alert of the login elsewhere"), kKickedOut)
        .waitFor(QStringLiteral("the app logged out"), [] { return !QZ_GlobalData::shareQZData()->mLoginSuccess; })
        .shoot(QStringLiteral("520-kickout-alert.png"))
        .answerAlert(QStringLiteral("\"确定\""), kKickedOut, 0)
        // The login screen left showing keeps the account: the picture of the demo's first login,
        // so the next shot is of the guardian back in.
        .then(QStringLiteral("the guardian logs in again"),
              [guardian] { return QZ_AccountDemo::logInAgain(guardian->name, guardian->password); })
        .append(QZ_SecondFamilyDemoHome::showHomeTabSteps(window))
        .waitFor(QStringLiteral("the home tab's watches"),
                 [window] {
                     QZ_MainViewController *home = QZ_SecondFamilyDemoHome::home(window);
                     return home && home->isVisible() && home->mIconScrollview() && !home->mIconScrollview()->buttons().isEmpty();
                 })
        .shoot(QStringLiteral("521-kickout-logged-in-again.png"));
}
