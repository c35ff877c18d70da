/*
 * Walks the app's place screens on a bound vq71 and shoots them. The chained steps look their
 * screen up afresh through the flow, wait for what the shot must show, then shoot or tap. The
 * watch's IMEI is read once, while the tour is built, and handed to the steps that open a function
 * or find the pin. A flow is closed before the next one opens, so the lookups of the top screen
 * find the new one. The last part is decided at run time, by whether the spare watch is bound.
 */
#include "QZ_PlacesDemo.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_AddLocMarkViewController.h"
#include "QZ_ArrivalMarkLocationViewController.h"
#include "QZ_ArrivalMarkTableViewCell.h"
#include "QZ_ArrivalMarkViewController.h"
#include "QZ_CustomCallOutBtn.h"
#include "QZ_CustomMapView.h"
#include "QZ_DemoPointer.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_LocationViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_SettingId.h"
#include "QZ_SettingsDemo.h"
#include "QZ_WiFiLocModifyViewController.h"

#include <QLabel>
#include <QPushButton>
#include <optional>

namespace {
// The spare vq71 the watch-profile tour binds.
const auto kPlacesSpareImei = QStringLiteral("860000000000052");
// Compared with the tag of the pin's ring buttons, so it has to equal the tag the ring gives its
// WiFi button.
constexpr int kWiFiCorrection = 18;

using QZ_Demo::flow;
using QZ_Demo::closeFlow;

// Callers test the result for null, as the flow may be closed or have another screen on top while
// a wait is polling.
QZ_ArrivalMarkViewController *placeList()
{
    return QZ_Demo::topOf<QZ_ArrivalMarkViewController>(flow());
}

QZ_ArrivalMarkLocationViewController *picker()
{
    return QZ_Demo::topOf<QZ_ArrivalMarkLocationViewController>(flow());
}

// The picker shows a placeholder until an address arrives, so a text other than the placeholder
// counts as one. The comparison goes through the strings table, as the label shows the translated
// text. A null label counts as no address.
bool hasAddress(QLabel *label)
{
    return label && label->text() != QZ_Localizable::text("当前地理位置未知");
}

// Where a user touches the watch's pin on the location screen, in the window.
std::optional<QPoint> pinHead(const QString &imei)
{
    // No value while the location screen, its map or the pin is missing; the wait for the pin
    // relies on this.
    auto *location = QZ_Demo::topOf<QZ_LocationViewController>(flow());
    QZ_CustomMapView *map = location ? location->mMapView() : nullptr;
    const std::optional<QPoint> head = map ? map->pinHeadPoint(imei) : std::nullopt;
    // The click is made on the window, so the point is moved out of the map's own coordinates:
    // with the map at (0, 60) in the window, a head at (150, 200) becomes (150, 260).
    return head ? std::optional<QPoint>(map->mapTo(map->window(), *head)) : std::nullopt;
}

// Hidden buttons are passed over, so a ring button that is not on the screen is not tapped; null
// tells the caller there is none yet.
QWidget *ringButton(QWidget *window, int functionId)
{
    for (QZ_CustomCallOutBtn *button : window->findChildren<QZ_CustomCallOutBtn *>())
        if (button->isVisible() && button->tag() == functionId)
            return button;
    return nullptr;
}

// The watch is looked up when the step runs, not when the tour is built, so the screen opens with
// the data held at that moment. It is made the current watch first and then passed to the function
// as well; the tour's opening with the spare watch therefore changes the selection, which
// emptyPlaces puts back.
QZ_DemoTour openPlacesFunction(QWidget *window, QZ_FunctionId id, const QString &imei)
{
    return QZ_DemoTour(QStringLiteral("open a function"))
        .act(QStringLiteral("open function %1 of %2").arg(int(id)).arg(imei), [window, id, imei] {
            const QVariantMap watch = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(imei);
            QZ_GlobalData::shareQZData()->setMCurDeviceInfo(watch);
            QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(id), window, watch);
        });
}

// The spare vq71 has no places: the list's empty view.
QZ_DemoTour emptyPlaces(QWidget *window, const QString &vq71Imei)
{
    return QZ_DemoTour(QStringLiteral("no places"))
        .append(openPlacesFunction(window, QZ_FunctionId::ArrivalMarks, kPlacesSpareImei))
        .waitFor(QStringLiteral("the empty saved places"),
                 [] { return placeList() && placeList()->mShowNoArrivaView() && placeList()->mShowNoArrivaView()->isVisible(); })
        .shoot(QStringLiteral("225-saved-places-empty.png"))
        .act(QStringLiteral("close the flow, the vq71 selected again"), [vq71Imei] {
            // The flow closes while the spare watch is still the current one; only then is the
            // vq71 selected, so that what follows the tour finds it as the current watch.
            closeFlow();
            QZ_GlobalData::shareQZData()->setMCurDeviceInfo(QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(vq71Imei));
        });
}
} // namespace

QZ_DemoTour QZ_PlacesDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // With no vq71 bound the lookup gives an empty IMEI, which the first requirement tests before
    // a function is opened with it.
    const QString imei = QZ_Demo::watchOf(QStringLiteral("vq71")).value(QZ_SocketKeys::kImei).toString();
    return QZ_DemoTour(QStringLiteral("places"))
        .require(QStringLiteral("a vq71 bound"), [imei] { return !imei.isEmpty(); })
        .append(openPlacesFunction(window, QZ_FunctionId::ArrivalMarks, imei))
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
        .append(openPlacesFunction(window, QZ_FunctionId::LocationMap, imei))
        .waitFor(QStringLiteral("the location screen"), [] { return QZ_Demo::topOf<QZ_LocationViewController>(flow()) != nullptr; })
        .waitFor(QStringLiteral("the vq71's pin"), [imei] { return pinHead(imei).has_value(); })
        // Its ring opens by a click on the pin's head, as a user opens it; its WiFi button then.
        .act(QStringLiteral("a tap on the vq71's pin"),
             [window, imei] {
                 // The head's place is asked for again at the click, not kept from the wait before
                 // it, since the map may have moved the pin in between.
                 if (const std::optional<QPoint> head = pinHead(imei))
                     QZ_DemoPointer::click(window, *head);
             })
        .tap(QStringLiteral("the ring's WiFi correction"), [window] { return ringButton(window, kWiFiCorrection); })
        .waitFor(QStringLiteral("the WiFi correction"),
                 [] {
                     auto *correction = QZ_Demo::topOf<QZ_WiFiLocModifyViewController>(flow());
                     return correction && hasAddress(correction->mAddressLabel());
                 })
        .shoot(QStringLiteral("224-wifi-correction.png"))
        .act(QStringLiteral("close the flow"), closeFlow)
        .then(QStringLiteral("the spare vq71's places, when it is bound"), [window, imei] {
            // An empty tour adds no steps, so without the spare watch the tour ends after the WiFi
            // correction.
            if (QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(kPlacesSpareImei).isEmpty())
                return QZ_DemoTour(QStringLiteral("no spare vq71"));
            return emptyPlaces(window, imei);
        });
}
