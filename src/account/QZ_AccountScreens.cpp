/*
 * Hands factories for the account screens to the shared screen table and to the application
 * delegate. Nothing is built while registering: each lambda creates a new screen when it is
 * called. The table's screens are keyed in three ways, as the login screen, by a class-name string
 * or by a function id, and the shape of the argument map depends on which entry is used.
 */
#include "QZ_AccountScreens.h"

#include "AppDelegate.h"
#include "QZ_AddDeviceViewController.h"
#include "QZ_DeviceQRCodeViewController.h"
#include "QZ_DynamicLaunchViewController.h"
#include "QZ_LoginViewController.h"
#include "QZ_MainViewController.h"
#include "QZ_MineViewController.h"
#include "QZ_ModifyPasswordViewController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_UserGuidePageViewController.h"
#include "ZXingScannerViewController.h"

void QZ_AccountScreens::registerScreens()
{
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    screens.registerLoginScreen([] { return new QZ_LoginViewController; });
    screens.registerNamedScreen(QStringLiteral("QZ_MainViewController"),
                                [](const QVariantMap &) { return new QZ_MainViewController; });
    screens.registerNamedScreen(QStringLiteral("QZ_MineViewController"),
                                [](const QVariantMap &) { return new QZ_MineViewController; });
    // The watch's profile: router id 17 opens it in view mode; by name with its mode and record.
    screens.registerFunctionScreen({QZ_FunctionId::AddDevice, {}, [](const QVariantMap &device) {
                                        // Opened by id, the map is itself the device record, and
                                        // the mode must be set here because the map carries none.
                                        auto *screen = new QZ_AddDeviceViewController;
                                        screen->setMShowType(QZ_AddDeviceViewController::View);
                                        screen->setMDeviceInfo(device);
                                        return screen;
                                    }});
    // Here the map wraps the record: mode and record sit under their own keys. A missing mShowType
    // reads as 0 and a missing mDeviceInfo as an empty map.
    screens.registerNamedScreen(QStringLiteral("QZ_AddDeviceViewController"), [](const QVariantMap &args) {
        auto *screen = new QZ_AddDeviceViewController;
        screen->setMShowType(args.value(QStringLiteral("mShowType")).toInt());
        screen->setMDeviceInfo(args.value(QStringLiteral("mDeviceInfo")).toMap());
        return screen;
    });
    // Adding a watch by QR code (router id 1); a watch's family QR code by name with its record.
    screens.registerFunctionScreen(
        {QZ_FunctionId::ScanQRCode, {}, [](const QVariantMap &) { return new ZXingScannerViewController; }});
    // The whole map is the record again, so it must not be wrapped under mDeviceInfo as for the
    // profile screen above.
    screens.registerNamedScreen(QStringLiteral("QZ_DeviceQRCodeViewController"), [](const QVariantMap &device) {
        auto *screen = new QZ_DeviceQRCodeViewController;
        screen->setMDeviceInfo(device);
        return screen;
    });
    screens.registerFunctionScreen({QZ_FunctionId::Password, {},
                                    [](const QVariantMap &) { return new QZ_ModifyPasswordViewController; }});
    AppDelegate::setRootScreens({[] { return new QZ_DynamicLaunchViewController; },
                                 [](std::function<void()> enter) {
                                     // The guide is given the callback at construction and owns it
                                     // from then on.
                                     return new QZ_UserGuidePageViewController(std::move(enter));
                                 }});
}
