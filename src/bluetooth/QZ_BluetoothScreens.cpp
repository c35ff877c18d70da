/*
 * Hooks the Bluetooth features into the application in one call: the shared engine and upgrade
 * manager are made, and their pages enter the screen table as lambdas that build a new page at
 * each call.
 */
#include "QZ_BluetoothScreens.h"

#include "QZ_BlueToothAccompanyViewController.h"
#include "QZ_BlueToothEngine.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_WatchAutoDFUManager.h"
#include "QZ_WatchUpgradeDetailViewController.h"

void QZ_BluetoothScreens::registerScreens()
{
    // Called for its effect alone: making the engine also installs it as the accompany port.
    QZ_BlueToothEngine::shareQZBlueTooth();
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    screens.registerFunctionScreen({QZ_FunctionId::BluetoothAccompany, {}, [](const QVariantMap &device) {
                                        return new QZ_BlueToothAccompanyViewController(device);
                                    }});
    // Here the watch's map is nested under "deviceInfo", not passed directly; without that key the
    // page gets an empty map.
    screens.registerNamedScreen(QStringLiteral("QZ_BlueToothAccompanyViewController"), [](const QVariantMap &args) {
        return new QZ_BlueToothAccompanyViewController(args.value(QStringLiteral("deviceInfo")).toMap());
    });
    QZ_WatchUpgradeManager::install(QZ_WatchAutoDFUManager::shareWatchAutoDFUManager());
    screens.registerNamedScreen(QStringLiteral("QZ_WatchUpgradeDetailViewController"),
                                [](const QVariantMap &) { return new QZ_WatchUpgradeDetailViewController; });
}
