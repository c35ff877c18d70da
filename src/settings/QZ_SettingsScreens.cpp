#include "QZ_SettingsScreens.h"

#include "QZ_DeviceSettingViewController.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_SettingsScreens::registerScreens()
{
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    screens.registerFunctionScreen({QZ_FunctionId::Settings, {},
                                    [](const QVariantMap &) { return new QZ_DeviceSettingViewController; }});
    screens.registerNamedScreen(QStringLiteral("QZ_DeviceSettingViewController"),
                                [](const QVariantMap &) { return new QZ_DeviceSettingViewController; });
}
