#include "QZ_WatchAlarmDemo.h"

#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_SecondFamilyDemoHome.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The fence the demo world draws around the vq71's school (demo-world.json), and the words the
// simulator's own fence alarm uses when a watch leaves it.
const QString kLeftFence = QStringLiteral("离开了学校");

// The fence alarm as the server pushes it: the word, the watch, the alarm object.
QString fenceAlarmPush(const QString &imei)
{
    const QJsonObject alarm{{QStringLiteral("imei"), imei},
                            {QStringLiteral("content"), kLeftFence},
                            {QStringLiteral("occurrenceTime"), QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))}};
    return QStringLiteral("P_ALERT_MSG&%1&%2").arg(imei, QString::fromUtf8(QJsonDocument(alarm).toJson(QJsonDocument::Compact)));
}
} // namespace

QZ_DemoTour QZ_WatchAlarmDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    const auto vq71 = [] { return QZ_Demo::watchOf(QStringLiteral("vq71")).value(QStringLiteral("imei")).toString(); };
    return QZ_DemoTour(QStringLiteral("watch alarm"))
        .require(QStringLiteral("a bound vq71, logged in"),
                 [vq71] { return !vq71().isEmpty() && QZ_GlobalData::shareQZData()->mLoginSuccess; })
        .act(QStringLiteral("answer the alerts shown"), [window] { QZ_Demo::dismissAlerts(window); })
        .append(QZ_SecondFamilyDemoHome::showHomeTabSteps(window))
        .then(QStringLiteral("the vq71 chosen and its fence alarm sent"),
              [window, vq71] {
                  const QString guardian = QZ_GlobalData::shareQZData()->mUserNameStr;
                  return QZ_DemoTour(QStringLiteral("alarm"))
                      .append(QZ_SecondFamilyDemoHome::selectDeviceSteps(window, vq71(), QStringLiteral("the vq71")))
                      .control(QStringLiteral("push %1 %2").arg(guardian, fenceAlarmPush(vq71())));
              })
        .shootWorldAlert(QStringLiteral("500-watch-alarm-fence-left.png"), kLeftFence);
}
