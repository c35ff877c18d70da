/*
 * Builds one chained QZ_DemoTour of the vq71's place screens and hands it to the caller. Each flow
 * is opened, waited for until its content is there, shot and closed before the next one starts.
 * The helpers keep no state: they look up the screen on top of the library's navigation at every
 * call, so a condition polled later sees the screen of that moment. Opening a function also
 * changes the current device in QZ_GlobalData, so the closing part on the spare watch selects the
 * vq71 again.
 */
#include "QZ_PlacesDemo.h"

#include "QZLib.h"
#include "QZ_AddLocMarkViewController.h"
#include "QZ_ArrivalMarkLocationViewController.h"
#include "QZ_ArrivalMarkTableViewCell.h"
#include "QZ_ArrivalMarkViewController.h"
#include "QZ_DemoSteps.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_LocationViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_SettingId.h"
#include "QZ_SettingsDemo.h"
#include "QZ_WiFiLocModifyViewController.h"

#include <QLabel>
#include <QPushButton>

namespace {
// The spare vq71 the watch-profile tour binds.
const auto kSpareImei = QStringLiteral("860000000000052");
// Passed to customCallOutView as the callout's number; the step after it waits for
// QZ_WiFiLocModifyViewController, so the two must keep matching.
constexpr int kWiFiCorrection = 18;

QZ_NavigationController *flow()
{
    return QZLib::shareQZ()->getLibNavi();
}

// Null means the list is not on top, which keeps a wait's condition false instead of failing.
QZ_ArrivalMarkViewController *placeList()
{
    return QZ_Demo::topOf<QZ_ArrivalMarkViewController>(flow());
}

QZ_ArrivalMarkLocationViewController *picker()
{
    return QZ_Demo::topOf<QZ_ArrivalMarkLocationViewController>(flow());
}

// Compares with the localized placeholder, so the test holds in whichever language the label was
// filled from the same table. A missing label counts as no address.
bool hasAddress(QLabel *label)
{
    return label && label->text() != QZ_Localizable::text("当前地理位置未知");
}

// Does nothing when no flow is presented, so it can stand as a step of its own after any screen.
void closeFlow()
{
    if (QZ_NavigationController *shown = flow(); shown && shown->isPresented())
        shown->dismissViewController();
}

// A tour of a single step, meant to be appended. It leaves the watch as the current device after
// the flow is closed.
QZ_DemoTour openFunction(QWidget *window, QZ_FunctionId id, const QString &imei)
{
    return QZ_DemoTour(QStringLiteral("open a function"))
        .act(QStringLiteral("open function %1 of %2").arg(int(id)).arg(imei), [window, id, imei] {
            // Looked up when the step runs, not when the tour is built, so the screen opens with
            // the record of that moment.
            const QVariantMap watch = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(imei);
            QZ_GlobalData::shareQZData()->setMCurDeviceInfo(watch);
            QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(id), window, watch);
        });
}

// The spare vq71 has no places: the list's empty view.
QZ_DemoTour emptyPlaces(QWidget *window, const QString &vq71Imei)
{
    return QZ_DemoTour(QStringLiteral("no places"))
        .append(openFunction(window, QZ_FunctionId::ArrivalMarks, kSpareImei))
        .waitFor(QStringLiteral("the empty saved places"),
                 [] { return placeList() && placeList()->mShowNoArrivaView() && placeList()->mShowNoArrivaView()->isVisible(); })
        .shoot(QStringLiteral("225-saved-places-empty.png"))
        .act(QStringLiteral("close the flow, the vq71 selected again"), [vq71Imei] {
            // The flow goes first, then the selection changes. Without the second call the spare
            // would stay the current device after the tour, because openFunction selected it.
            closeFlow();
            QZ_GlobalData::shareQZData()->setMCurDeviceInfo(QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(vq71Imei));
        });
}
} // namespace

QZ_DemoTour QZ_PlacesDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // Read once, while the tour is built. With no vq71 bound the string is empty, and that is what
    // the first requirement tests; the later steps carry this same copy.
    const QString imei = QZ_Demo::watchOf(QStringLiteral("vq71")).value(QStringLiteral("imei")).toString();
    return QZ_DemoTour(QStringLiteral("places"))
        .require(QStringLiteral("a vq71 bound"), [imei] { return !imei.isEmpty(); })
        .append(openFunction(window, QZ_FunctionId::ArrivalMarks, imei))
        .waitFor(QStringLiteral("the saved places"), [] { return placeList() && placeList()->cellForRow(1); })
        .shoot(QStringLiteral("220-saved-places.png"))
        .tap(QStringLiteral("the first saved place"), [] { return placeList() ? placeList()->cellForRow(0) : nullptr; })
        .waitFor(QStringLiteral("the place editor"), [] { return QZ_Demo::topOf<QZ_AddLocMarkViewController>(flow()) != nullptr; })
        .shoot(QStringLiteral("221-saved-place-editor.png"))
        .tap(QStringLiteral("the editor's address"),
             [] {
                 auto *editor = QZ_Demo::topOf<QZ_AddLocMarkViewController>(flow());
                 return editor ? editor->addressButton() : nullptr;
             })
        .waitFor(QStringLiteral("the picker's address"), [] { return picker() && hasAddress(picker()->mAddressLabel()); })
        .shoot(QStringLiteral("222-place-picker.png"))
        .act(QStringLiteral("close the flow"), closeFlow)
        // The hub's go-home row: the picker starts at the watch, then moves to its go-home mark.
        .append(QZ_SettingsDemo::openHub(window, QStringLiteral("vq71")))
        .tap(QStringLiteral("the hub's go-home row"), [] { return QZ_Demo::hubRow(kSettingGoHome); })
        .waitFor(QStringLiteral("the go-home mark"),
                 [] { return picker() && !picker()->mGoHomeDic().isEmpty() && hasAddress(picker()->mAddressLabel()); })
        .shoot(QStringLiteral("223-go-home.png"))
        .act(QStringLiteral("close the flow"), closeFlow)
        .append(openFunction(window, QZ_FunctionId::LocationMap, imei))
        .waitFor(QStringLiteral("the location screen"), [] { return QZ_Demo::topOf<QZ_LocationViewController>(flow()) != nullptr; })
        // The pin's callout ring answers for the watch's last fix as the location screen's callouts do.
        .act(QStringLiteral("the WiFi correction of the watch's last fix"),
             [imei] {
                 // Called on the location screen directly, with no view object. With another
                 // screen on top nothing is opened, and the next wait does not find its screen.
                 if (auto *location = QZ_Demo::topOf<QZ_LocationViewController>(flow()))
                     location->customCallOutView(nullptr, imei, kWiFiCorrection);
             })
        .waitFor(QStringLiteral("the WiFi correction"),
                 [] {
                     // The screen alone is not enough: a shot taken before the address arrives
                     // would show the placeholder.
                     auto *correction = QZ_Demo::topOf<QZ_WiFiLocModifyViewController>(flow());
                     return correction && hasAddress(correction->mAddressLabel());
                 })
        .shoot(QStringLiteral("224-wifi-correction.png"))
        .act(QStringLiteral("close the flow"), closeFlow)
        .then(QStringLiteral("the spare vq71's places, when it is bound"), [window, imei] {
            // Decided when the tour gets here, not at the start. An unbound spare gives a tour
            // without steps.
            if (QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(kSpareImei).isEmpty())
                return QZ_DemoTour(QStringLiteral("no spare vq71"));
            return emptyPlaces(window, imei);
        });
}
