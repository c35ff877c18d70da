#include "QZ_FencesScreens.h"

#include "QZ_AreaAlertViewController.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_FencesScreens::registerScreens()
{
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    screens.registerFunctionScreen({QZ_FunctionId::AreaAlarm, {}, [](const QVariantMap &) {
                                        return new QZ_AreaAlertViewController;
                                    }});
    screens.registerNamedScreen(QStringLiteral("QZ_AreaAlertViewController"),
                                [](const QVariantMap &) { return new QZ_AreaAlertViewController; });
}
