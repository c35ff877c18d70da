#include "QZ_WatchAlarmDemo.h"

#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_SecondFamilyDemoHome.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <memory>

namespace {
// The fence the demo world draws around the vq71's school (demo-world.json), and the words the
// simulator's own fence alarm uses when a watch leaves it.
const QString kLeftFence = QStringLiteral("离开了学校");
// The phone's first low-battery alarm comes when a report falls to this.
constexpr int kLowBatteryPercent = 20;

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
        .shootWorldAlert(QStringLiteral("500-watch-alarm-fence-left.png"), kLeftFence)
        // The watch's own reports: its battery run low, then its strap off the wrist; each put back
        // as it was after its shot.
        .then(QStringLiteral("the vq71's battery as the world has it"),
              [vq71] {
                  const auto battery = std::make_shared<QString>();
                  const QString imei = vq71();
                  return QZ_DemoTour(QStringLiteral("watch reports"))
                      .control(QStringLiteral("world"),
                               [battery, imei](const QStringList &world) {
                                   const QRegularExpression line(QStringLiteral("^watch %1 .* battery (\\d+)%").arg(imei));
                                   for (const QString &text : world)
                                       if (const QRegularExpressionMatch match = line.match(text); match.hasMatch())
                                           *battery = match.captured(1);
                               })
                      .require(QStringLiteral("the vq71's battery above 20%"), [battery] { return battery->toInt() > kLowBatteryPercent; })
                      .control(QStringLiteral("battery %1 %2").arg(imei).arg(kLowBatteryPercent - 5))
                      .shootWorldAlert(QStringLiteral("501-watch-alarm-low-battery.png"), QStringLiteral("的手表电量低于20"))
                      .then(QStringLiteral("the battery put back"),
                            [battery, imei] {
                                return QZ_DemoTour(QStringLiteral("battery back"))
                                    .control(QStringLiteral("battery %1 %2").arg(imei, *battery));
                            })
                      .control(QStringLiteral("strap %1 off").arg(imei))
                      .shootWorldAlert(QStringLiteral("502-watch-alarm-strap-off.png"), QStringLiteral("的手表脱落了"))
                      .control(QStringLiteral("strap %1 on").arg(imei));
              });
}
