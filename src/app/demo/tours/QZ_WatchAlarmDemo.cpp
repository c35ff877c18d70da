#include "QZ_WatchAlarmDemo.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_ArrivalMarkLocationViewController.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_MapTileLayer.h"
#include "QZ_MapView.h"
#include "QZ_NavigationController.h"
#include "QZ_PushMsgTableViewCell.h"
#include "QZ_PushMsgViewController.h"
#include "QZ_SecondFamilyDemoHome.h"

#include <QLabel>
#include <QPointer>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <functional>
#include <memory>

namespace {
// The fence the demo world draws around the vq71's school (demo-world.json), and the words the
// simulator's own fence alarm uses when a watch leaves it.
const QString kLeftFence = QStringLiteral("离开了学校");
// The phone's first low-battery alarm comes when a report falls to this.
constexpr int kLowBatteryPercent = 20;
// The title the world gives a watch's SOS notice.
const QString kSosTitle = QStringLiteral("SOS求救");
// A street west of the school, outside its fence and far from the vq71's saved places: where the
// child walks before reaching home.
const QString kWestOfSchool = QStringLiteral("22.5440 114.0500");

// The guardian's notices, opened as the Mine tab's "我的消息" opens them.
struct AlarmNotices {
    QPointer<QZ_NavigationController> flow;

    QZ_PushMsgViewController *list() const
    {
        return flow ? qobject_cast<QZ_PushMsgViewController *>(flow->viewControllers().value(0)) : nullptr;
    }
    // The newest notice: the list's top row, when it is the SOS.
    QZ_PushMsgTableViewCell *sosRow() const
    {
        QZ_PushMsgTableViewCell *top = list() ? list()->cellAt(0) : nullptr;
        return top && top->mTitleLbael()->text() == kSosTitle ? top : nullptr;
    }
    bool positionShown() const
    {
        auto *map = flow ? qobject_cast<QZ_ArrivalMarkLocationViewController *>(flow->topViewController()) : nullptr;
        return map && map->isVisible() && map->mapView() && map->mapView()->tileLayer()->missingTileCount() == 0
            && !map->mAddressLabel()->text().isEmpty();
    }
};

// The fence alarm as the server pushes it: the word, the watch, the alarm object.
QString fenceAlarmPush(const QString &imei)
{
    const QJsonObject alarm{{QZ_SocketKeys::kImei, imei},
                            {QZ_SocketKeys::kContent, kLeftFence},
                            {QStringLiteral("occurrenceTime"), QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))}};
    return QStringLiteral("P_ALERT_MSG&%1&%2").arg(imei, QString::fromUtf8(QJsonDocument(alarm).toJson(QJsonDocument::Compact)));
}

// The child presses the watch's SOS key: the notice reaches the guardian's list at its top, and a
// tap on it shows where the watch was.
QZ_DemoTour sosSteps(QWidget *window, const std::function<QString()> &vq71)
{
    const auto notices = std::make_shared<AlarmNotices>();
    return QZ_DemoTour(QStringLiteral("SOS"))
        .then(QStringLiteral("the vq71's SOS key"),
              [vq71] { return QZ_DemoTour(QStringLiteral("sos")).control(QStringLiteral("sos %1").arg(vq71())); })
        .act(QStringLiteral("open the notices by their screen"),
             [window, notices] { notices->flow = QZ_Demo::presentNotices(window); })
        .waitFor(QStringLiteral("the SOS at the top of the notices"), [notices] { return notices->sosRow() != nullptr; })
        .shoot(QStringLiteral("503-watch-alarm-sos-notice.png"))
        .tap(QStringLiteral("the SOS notice"), [notices] { return notices->sosRow(); })
        .waitFor(QStringLiteral("where the SOS was pressed, with its tiles and address"), [notices] { return notices->positionShown(); })
        .shoot(QStringLiteral("504-watch-alarm-sos-position.png"))
        .act(QStringLiteral("close the notices"), [notices] {
            if (notices->flow)
                notices->flow->dismissViewController();
        });
}

// The phone judges arrivals against the saved places it fetched when the guardian last opened
// their list. Where no tour before opened it, the guardian looks at the list once.
QZ_DemoTour savedPlacesFetched(QWidget *window)
{
    const auto wearer = [] { return QZ_Demo::watchOf(QStringLiteral("vq71")).value(QZ_SocketKeys::kWearID); };
    QZ_DemoTour look(QStringLiteral("saved places"));
    if (QZ_GlobalData::shareQZData()->hasArrivalMarks(wearer()))
        return look;
    return look
        .act(QStringLiteral("open the vq71's saved places by their function"),
             [window] {
                 const QVariantMap watch = QZ_Demo::watchOf(QStringLiteral("vq71"));
                 QZ_GlobalData::shareQZData()->setMCurDeviceInfo(watch);
                 QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::ArrivalMarks), window, watch);
             })
        .waitFor(QStringLiteral("the saved places came"), [wearer] { return QZ_GlobalData::shareQZData()->hasArrivalMarks(wearer()); })
        .act(QStringLiteral("close the saved places"), QZ_Demo::closeFlow);
}

// The child walks home from school: out of the school's fence first (its alarms answered), then
// into the saved place "家", whose arrival the phone itself notices. The watch stays off its route
// meanwhile, so no step of it crosses the fence in between.
QZ_DemoTour arrivalSteps(QWidget *window, const std::function<QString()> &vq71)
{
    return QZ_DemoTour(QStringLiteral("arrival"))
        .then(QStringLiteral("the vq71's saved places known"), [window] { return savedPlacesFetched(window); })
        .then(QStringLiteral("the vq71 walks home"),
              [window, vq71] {
                  const QString imei = vq71();
                  return QZ_DemoTour(QStringLiteral("walk home"))
                      .control(QStringLiteral("switch moving off"))
                      .control(QStringLiteral("move %1 %2").arg(imei, kWestOfSchool))
                      .pause(QZ_DemoTour::kSettleMsecs)
                      .act(QStringLiteral("answer the fence alarms of the walk"), [window] { QZ_Demo::dismissAlerts(window); })
                      .control(QStringLiteral("move %1 家").arg(imei))
                      .shootWorldAlert(QStringLiteral("505-watch-alarm-arrived-home.png"), QStringLiteral("到达了"))
                      .control(QStringLiteral("switch moving on"));
              });
}
} // namespace

QZ_DemoTour QZ_WatchAlarmDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    const auto vq71 = [] { return QZ_Demo::watchOf(QStringLiteral("vq71")).value(QZ_SocketKeys::kImei).toString(); };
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
              })
        .append(sosSteps(window, vq71))
        .append(arrivalSteps(window, vq71));
}
