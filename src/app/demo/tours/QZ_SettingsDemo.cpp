#include "QZ_SettingsDemo.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_Demo.h"
#include "QZ_DemoPagePaint.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_NavigationController.h"
#include "QZ_ScheduleEditorsDemo.h"
#include "QZ_SettingId.h"
#include "QZ_SettingMenuTable.h"
#include "QZ_SettingSwitch.h"
#include "QZ_SettingTableViewCell.h"
#include "QZ_WebViewController.h"

#include <QScrollBar>
#include <memory>

namespace {
// Long enough for the hub's replies to fill its rows.
constexpr int kHubRepliesMsecs = 1500;
// The finger stays still before it lifts, so the list stops where it is instead of gliding on.
constexpr int kHubHoldMsecs = 300;
// A long stroke for the list's end; a short one (half a row) stops as soon as a row shows, short
// of the end when the row is not among the last.
constexpr int kLongStroke = 200;
constexpr int kShortStroke = 30;

struct SettingsTourState {
    QString imei;
    bool switchBefore = false;
};

using QZ_Demo::flow;

QZ_DeviceSettingViewController *hub()
{
    return QZ_Demo::topOf<QZ_DeviceSettingViewController>(flow());
}

QScrollBar *hubScroll()
{
    return hub() ? hub()->mSettingTableview()->verticalScrollBar() : nullptr;
}

QZ_SettingSwitch *wristFlipSwitch()
{
    auto *row = qobject_cast<QZ_SettingTableViewCell *>(QZ_Demo::hubRow(kSettingWristFlipAnswer));
    return row ? row->mSwitch() : nullptr;
}

void closeHub()
{
    if (hub())
        flow()->dismissViewController();
}

// Upward strokes of a length on the hub's list until it shows what reached() looks for, or its end.
QZ_DemoTour scrollHubUntil(const QString &what, QZ_DemoTour::Condition reached, int stroke)
{
    return QZ_DemoTour(QStringLiteral("the hub scrolled to ") + what)
        .then(QStringLiteral("a stroke up the hub, unless it shows ") + what, [what, reached, stroke] {
            QScrollBar *scroll = hubScroll();
            if (!scroll || scroll->value() >= scroll->maximum() || reached())
                return QZ_DemoTour(QStringLiteral("shown"));
            return QZ_DemoTour(QStringLiteral("a stroke"))
                .dragAndHold(QStringLiteral("a stroke up the hub's list"),
                             [] { return hub() ? hub()->mSettingTableview()->viewport() : nullptr; },
                             QPoint(0, -stroke), kHubHoldMsecs)
                .append(scrollHubUntil(what, reached, stroke));
        });
}
} // namespace

QZ_DemoTour QZ_SettingsDemo::openHub(QWidget *window, const QString &productId)
{
    return QZ_DemoTour(QStringLiteral("the ") + productId + QStringLiteral("'s hub"))
        .act(QStringLiteral("open the ") + productId + QStringLiteral("'s settings hub"),
             [window, productId] {
                 QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::Settings), window,
                                                                             QZ_Demo::watchOf(productId));
             })
        .waitFor(QStringLiteral("the hub's rows"), [] { return hub() && !hub()->isBusy() && hub()->mSettingTableview()->widget(); });
}

QZ_DemoTour QZ_SettingsDemo::scrollHubToEnd()
{
    return scrollHubUntil(QStringLiteral("its end"), [] { return false; }, kLongStroke);
}

QZ_DemoTour QZ_SettingsDemo::scrollHubToRow(int settingId)
{
    return scrollHubUntil(QStringLiteral("a row"), [settingId] {
        QWidget *row = QZ_Demo::hubRow(settingId);
        QWidget *viewport = hub() ? hub()->mSettingTableview()->viewport() : nullptr;
        return row && viewport && viewport->rect().contains(QRect(row->mapTo(viewport, QPoint()), row->size()));
    }, kShortStroke);
}

QZ_DemoTour QZ_SettingsDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    const auto state = std::make_shared<SettingsTourState>();
    return QZ_DemoTour(QStringLiteral("settings"))
        .settle(kHubRepliesMsecs)
        .require(QStringLiteral("a vq71 and a p3708 bound"),
                 [] { return !QZ_Demo::watchOf(QStringLiteral("vq71")).isEmpty() && !QZ_Demo::watchOf(QStringLiteral("p3708")).isEmpty(); })
        .append(openHub(window, QStringLiteral("vq71")))
        .shoot(QStringLiteral("60-settings-vq71.png"))
        .append(scrollHubToEnd())
        .shoot(QStringLiteral("61-settings-vq71-end.png"))
        .tap(QStringLiteral("the hub's \"使用说明\" row"), [] { return QZ_Demo::hubRow(kSettingHelpDocument); })
        .waitFor(QStringLiteral("the watch's instructions"),
                 [] {
                     auto *page = QZ_Demo::topOf<QZ_WebViewController>(flow());
                     return page && page->mWebview() && !page->mWebview()->title().isEmpty() && QZ_DemoPagePaint::painted(page->mWebview());
                 })
        .shoot(QStringLiteral("61a-settings-help.png"))
        .settle(kHubRepliesMsecs)
        .tap(QStringLiteral("the instructions' back arrow"), [] { return QZ_Demo::backButton(flow()); })
        .waitFor(QStringLiteral("the hub again"), [] { return hub() != nullptr; })
        .act(QStringLiteral("note the watch and its wrist-flip answer"),
             [state] {
                 state->imei = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
                 state->switchBefore = wristFlipSwitch() && wristFlipSwitch()->isChecked();
             })
        .require(QStringLiteral("a wrist-flip answer row on the selected watch's hub"),
                 [state] { return wristFlipSwitch() && !state->imei.isEmpty(); })
        // Offline, the simulator refuses what must reach the watch, with its message.
        .then(QStringLiteral("the watch goes offline"),
              [state] { return QZ_DemoTour(QStringLiteral("offline")).control(QStringLiteral("offline %1 on").arg(state->imei)); })
        .tap(QStringLiteral("the wrist-flip answer switch"), [] { return wristFlipSwitch(); })
        .waitForAlert(QStringLiteral("the refusal"), "该手表不在线")
        .shoot(QStringLiteral("63a-settings-refused-switch.png"))
        .answerAlert(QStringLiteral("the refusal's \"确定\""), "该手表不在线", 0)
        // Back as it was: the hub as shot 61 showed it, so no picture of its own. The hub rebuilds
        // its rows on a reply, so the switch is looked up each time.
        .waitFor(QStringLiteral("the switch back where the watch holds it"),
                 [state] { return wristFlipSwitch() && wristFlipSwitch()->isChecked() == state->switchBefore; })
        .then(QStringLiteral("the watch back online"),
              [state] { return QZ_DemoTour(QStringLiteral("online")).control(QStringLiteral("offline %1 off").arg(state->imei)); })
        .act(QStringLiteral("close the hub"), closeHub)
        .append(openHub(window, QStringLiteral("p3708")))
        .shoot(QStringLiteral("62-settings-p3708.png"))
        // A list that fits on the screen has no end of its own to show.
        .then(QStringLiteral("the p3708's hub's end, when it has one"),
              [] {
                  QScrollBar *scroll = hubScroll();
                  if (!scroll || scroll->maximum() <= 0)
                      return QZ_DemoTour(QStringLiteral("no end"));
                  return QZ_DemoTour(QStringLiteral("the end")).append(scrollHubToEnd()).shoot(QStringLiteral("63-settings-p3708-end.png"));
              })
        .act(QStringLiteral("close the hub"), closeHub)
        .append(QZ_ScheduleEditorsDemo::tour(stage));
}
