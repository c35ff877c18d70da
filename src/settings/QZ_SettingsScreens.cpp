#include "QZ_SettingsScreens.h"

#include "QZ_ActivityViewController.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_SettingsScreens::registerScreens()
{
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    screens.registerFunctionScreen({QZ_FunctionId::Settings, {},
                                    [](const QVariantMap &) { return new QZ_DeviceSettingViewController; }});
    screens.registerNamedScreen(QStringLiteral("QZ_DeviceSettingViewController"),
                                [](const QVariantMap &) { return new QZ_DeviceSettingViewController; });
    screens.registerFunctionScreen({QZ_FunctionId::Activity, {},
                                    [](const QVariantMap &) { return new QZ_ActivityViewController; }});
    screens.registerNamedScreen(QStringLiteral("QZ_ActivityViewController"),
                                [](const QVariantMap &) { return new QZ_ActivityViewController; });
}
