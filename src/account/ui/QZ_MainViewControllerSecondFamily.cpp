// The home tab's share of the second device family: the device grid's taps by approval state,
// the authorisation push that brings up a device's relations, and the bind screen.
#include "QZ_MainViewController.h"

#include "QZLib.h"
#include "QZ_DeviceNotices.h"
#include "QZ_GlobalData.h"
#include "QZ_HomeDeviceEntries.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_NewsWebHost.h"
#include "QZ_Notifier.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SecondFamily.h"
#include "QZ_SecondFamilyAccess.h"

namespace {
// The relations screen: its grid button is 2202, remembered as 2203 (the tag plus one).
constexpr int kRelationsFunctionId = 2203;

// The second family's screens by grid tag, each given the device.
const QHash<int, QString> &deviceScreens()
{
    // Built on the first call and kept, so the returned reference stays valid. Tags 2200, 2201 and
    // 2208 are absent because the tap handler deals with them before it looks here.
    static const QHash<int, QString> screens{
        {2202, QStringLiteral("QZ_RX27RelationViewController")},   {2203, QStringLiteral("QZ_RX27MsgViewController")},
        {2204, QStringLiteral("QZ_RX27SettingViewController")},    {2205, QStringLiteral("QZ_RX27HabitListViewController")},
        {2206, QStringLiteral("QZ_RX27OperateLogViewController")}, {2207, QStringLiteral("QZ_RX27PlanViewController")},
        // No grid button carries it; the relations screen lists the same contacts.
        {2209, QStringLiteral("QZ_RX27ContactListViewController")},
    };
    return screens;
}

void showApprovalAlert(const QString &message)
{
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), message, {QZ_Localizable::text("确定")});
}
} // namespace

// A tap passes a row of gates before anything opens: login, a current entry of the second family,
// a real device rather than the placeholder, and an approved binding. The order matters, since the
// approval can only be read from a real device's record.
void QZ_MainViewController::QZ_RX27ShortcutView_SelectFunctionIDWithBtn(int tag, QAbstractButton *)
{
    QZLib *lib = QZLib::shareQZ();
    if (!lib->hasLoginSuccess()) {
        lib->gotoLoginWithLastUI(routerLastUI());
        return;
    }
    const QVariantMap entry = currentEntry();
    if (!hasCurrentEntry() || QZ_HomeDeviceEntries::type(entry) != QZ_HomeDeviceEntries::SecondFamily)
        return;
    if (QZ_HomeDeviceEntries::isSecondFamilyPlaceholder(entry)) {
        // Set before the scan screen is opened, so the flag is already in place when that screen
        // starts.
        QZ_SecondFamilyAccess::setMIsScanAddRX27(true);
        lib->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::ScanQRCode, routerLastUI(), {});
        return;
    }
    const QVariantMap device = QZ_HomeDeviceEntries::value(entry);
    // Compared as text, so a number 0 and the string "0" count alike. "0" means waiting for the
    // administrator, "2" refused and "1" approved; a missing or other value ends the tap without a
    // message.
    const QVariant approval = device.value(QStringLiteral("relationshipEnable"));
    if (approval.toString() == QLatin1String("0")) {
        showApprovalAlert(QZ_Localizable::text("请联系管理员审核您的绑定请求"));
        return;
    }
    if (approval.toString() == QLatin1String("2")) {
        showApprovalAlert(QZ_Localizable::text("您的绑定请求管理员未通过"));
        return;
    }
    if (approval.toString() != QLatin1String("1"))
        return;
    // Made the current device before any branch runs, so the chat or screen that opens next finds
    // the tapped device there.
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(device);
    // Kept for RX27_apnsAction, which compares it with kRelationsFunctionId: a tap on 2202 stores
    // 2203, while a tap on 2203 stores 2204 and does not match.
    mRX27FunctionId_ = tag + 1;
    QZ_SecondFamily *family = QZ_SecondFamily::installed();
    // Tag 2200 asks for chat type 1 and 2201 for type 2. Without an installed family module the
    // tap does nothing more.
    if (tag == 2200 || tag == 2201) {
        if (family) {
            family->setAppRootController(routerLastUI());
            family->prepareForChatWithChatType(device, tag == 2200 ? 1 : 2);
        }
    } else if (tag == 2208) {
        pushScreen(QZ_ScreenFactoryTable::shared().createWebPage(
                       QZ_WebPage{QZ_NewsWebHost::pageUrl(QStringLiteral("rx_instructions.html")),
                                  QZ_Localizable::text("使用说明"), 0, {}}));
    } else if (deviceScreens().contains(tag)) {
        pushSecondFamilyScreen(deviceScreens().value(tag), device);
    }
}

void QZ_MainViewController::pushSecondFamilyScreen(const QString &name, const QVariantMap &device)
{
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(name, {{QStringLiteral("device"), device}}));
}

void QZ_MainViewController::hearSecondFamilyPushes()
{
    // Pushes of all kinds arrive here; RX27_apnsAction does the filtering.
    QZ_WatchCacheEvent<QZ_SecondFamilyPush>::subscribe(this, [this](const QZ_SecondFamilyPush &push) { RX27_apnsAction(push); });
}

void QZ_MainViewController::RX27_apnsAction(const QZ_SecondFamilyPush &push)
{
    const QString &imei = push.imei;
    if (!QZ_GlobalData::shareQZData()->mLoginSuccess || imei.isEmpty())
        return;
    if (push.kind != QZ_SecondFamilyPush::Kind::Auth)
        return;
    QVariantMap device;
    // The push is matched by its imei alone, so the full record has to be found in the stored
    // devices. The first match wins, and an imei that is not in the list leaves the map empty and
    // ends the handling.
    for (const QVariant &candidate : QZ_SecondFamilyAccess::getRX27Array()) {
        if (candidate.toMap().value(QStringLiteral("imei")).toString() == imei) {
            device = candidate.toMap();
            break;
        }
    }
    if (device.isEmpty())
        return;
    // The relations screen opened from the grid for this device answers the push itself.
    if (mRX27FunctionId_ == kRelationsFunctionId && hasCurrentEntry() && QZ_HomeDeviceEntries::imei(currentEntry()) == imei)
        return;
    // The screen goes over whatever is on top at the moment, since the push can arrive while
    // another screen covers the home tab.
    QWidget *top = QZLib::shareQZ()->getTopPopViewController();
    if (!top)
        return;
    // Added to the local copy only, so the stored device list is not changed by it.
    device.insert(QStringLiteral("isAdmin"), true);
    QZ_BaseViewController *relations = QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("QZ_RX27RelationViewController"), {{QStringLiteral("device"), device}});
    if (!relations)
        return;
    // Presented with a navigation controller of its own instead of being pushed on the home tab's
    // stack.
    auto *navigation = new QZ_NavigationController(relations);
    navigation->presentIn(top);
}

void QZ_MainViewController::gotoAddRX27View()
{
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_BindRX27ViewController")));
}
