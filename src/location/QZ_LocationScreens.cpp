#include "QZ_LocationScreens.h"

#include "QZ_ScreenFactoryTable.h"
#include "QZ_SetLocTypeViewController.h"

namespace {
QZ_BaseViewController *locType(const QVariantMap &args)
{
    auto *screen = new QZ_SetLocTypeViewController;
    screen->setMWorkmodeDic(args.value(QStringLiteral("mWorkmodeDic")).toMap());
    return screen;
}
} // namespace

void QZ_LocationScreens::registerScreens()
{
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    screens.registerFunctionScreen({QZ_FunctionId::LocationMode, {}, [](const QVariantMap &) { return locType({}); }});
    screens.registerNamedScreen(QStringLiteral("QZ_SetLocTypeViewController"), locType);
}
