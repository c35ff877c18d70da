/*
 * Turns grid taps and authorisation pushes for second-family devices into screens, alerts or
 * signals. A tap passes the login, entry type, placeholder and approval checks, in that order,
 * before its device becomes the global current one and its function is remembered. The remembered
 * id lets the push handler skip a relations screen that the grid already opened for the same
 * device. Screens made for a tap leave through screenWanted, whereas the push handler presents its
 * screen itself.
 */
#include "QZ_HomeSecondFamilyPanel.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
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
// The second family's screens by grid tag, each given the device.
const QHash<int, QString> &secondFamilyDeviceScreens()
{
    static const QHash<int, QString> screens{
        {2202, QStringLiteral("QZ_RX27RelationViewController")},   {2203, QStringLiteral("QZ_RX27MsgViewController")},
        {2204, QStringLiteral("QZ_RX27SettingViewController")},    {2205, QStringLiteral("QZ_RX27HabitListViewController")},
        {2206, QStringLiteral("QZ_RX27OperateLogViewController")}, {2207, QStringLiteral("QZ_RX27PlanViewController")},
        // No grid button carries it; the relations screen lists the same contacts.
        {2209, QStringLiteral("QZ_RX27ContactListViewController")},
    };
    return screens;
}
} // namespace

QZ_HomeSecondFamilyPanel::QZ_HomeSecondFamilyPanel(QObject *parent) : QObject(parent) {}

void QZ_HomeSecondFamilyPanel::selectFunction(int tag, const QVariantMap &entryShown)
{
    if (!QZLib::shareQZ()->hasLoginSuccess()) {
        emit loginWanted();
        return;
    }
    if (entryShown.isEmpty() || QZ_HomeDeviceEntries::type(entryShown) != QZ_HomeDeviceEntries::SecondFamily)
        return;
    if (QZ_HomeDeviceEntries::isSecondFamilyPlaceholder(entryShown)) {
        // Set before the signal, so whoever opens the scanner finds the second-family mode already
        // on.
        QZ_SecondFamilyAccess::setMIsScanAddRX27(true);
        emit scanWanted();
        return;
    }
    const QVariantMap device = QZ_HomeDeviceEntries::value(entryShown);
    const QString approval = device.value(QStringLiteral("relationshipEnable")).toString();
    if (approval == QLatin1String("0")) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请联系管理员审核您的绑定请求"));
        return;
    }
    if (approval == QLatin1String("2")) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("您的绑定请求管理员未通过"));
        return;
    }
    // A missing or unknown approval value ends here without a message; only "1" gets past.
    if (approval != QLatin1String("1"))
        return;
    // Set before any screen is made or signal sent, so what opens below already finds this device
    // as the current one.
    QZ_GlobalData::shareQZData()->setMCurDeviceInfo(device);
    // For the relations button 2202 + 1 = 2203, the value RX27_apnsAction compares with.
    mRX27FunctionId_ = tag + 1;
    if (tag == 2200 || tag == 2201) {
        emit chatWanted(device, tag == 2200 ? 1 : 2);
    } else if (tag == 2208) {
        if (QZ_BaseViewController *page = QZ_ScreenFactoryTable::shared().createWebPage(
                QZ_WebPage{QZ_NewsWebHost::pageUrl(QStringLiteral("rx_instructions.html")), QZ_Localizable::text("使用说明"), 0, {}}))
            emit screenWanted(page);
    } else if (secondFamilyDeviceScreens().contains(tag)) {
        openDeviceScreen(secondFamilyDeviceScreens().value(tag), device);
    }
}

void QZ_HomeSecondFamilyPanel::openDeviceScreen(const QString &name, const QVariantMap &device)
{
    // A name the factory cannot make gives null, and then no signal goes out.
    if (QZ_BaseViewController *screen =
            QZ_ScreenFactoryTable::shared().createNamedScreen(name, {{QStringLiteral("device"), device}}))
        emit screenWanted(screen);
}

void QZ_HomeSecondFamilyPanel::RX27_apnsAction(const QZ_SecondFamilyPush &push, const QString &imeiShown)
{
    const QString &imei = push.imei;
    if (!QZ_GlobalData::shareQZData()->mLoginSuccess || imei.isEmpty())
        return;
    if (push.kind != QZ_SecondFamilyPush::Kind::Auth)
        return;
    // The push is matched by IMEI alone, so the full device map comes from the local list. The
    // first match wins; an IMEI not in the list leaves the map empty and the push is dropped.
    QVariantMap device;
    for (const QVariant &candidate : QZ_SecondFamilyAccess::getRX27Array()) {
        if (candidate.toMap().value(QZ_SocketKeys::kImei).toString() == imei) {
            device = candidate.toMap();
            break;
        }
    }
    if (device.isEmpty())
        return;
    // The relations screen opened from the grid for this device answers the push itself.
    if (mRX27FunctionId_ == kRelationsFunctionId && imeiShown == imei)
        return;
    QWidget *top = QZLib::shareQZ()->getTopPopViewController();
    if (!top)
        return;
    // Added to this copy only; the list the device came from keeps its entry as it was.
    device.insert(QStringLiteral("isAdmin"), true);
    QZ_BaseViewController *relations = QZ_ScreenFactoryTable::shared().createNamedScreen(
        QStringLiteral("QZ_RX27RelationViewController"), {{QStringLiteral("device"), device}});
    if (!relations)
        return;
    // The screen gets a navigation stack of its own, as it goes over whatever is on top and not
    // through the home tab.
    auto *navigation = new QZ_NavigationController(relations);
    navigation->presentIn(top);
}

void QZ_HomeSecondFamilyPanel::gotoAddRX27View()
{
    if (QZ_BaseViewController *bind =
            QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_BindRX27ViewController")))
        emit screenWanted(bind);
}
