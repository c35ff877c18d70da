/*
 * Builds the location screens and enters them in the shared screen table, under function ids and
 * under class names. Both kinds of entry construct the same screens, but only an opening by class
 * name passes its arguments to the continuous-location and location-mode screens.
 */
#include "QZ_LocationScreens.h"

#include "QZ_ContLocViewController.h"
#include "QZ_HistoryLocationViewController.h"
#include "QZ_LocationViewController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SetLocTypeViewController.h"

namespace {
// Argument key of the work-mode record. Without it the value is an empty map, so the screen gets
// an empty record.
const QString kWorkMode = QStringLiteral("mWorkmodeDic");

QZ_BaseViewController *contLoc(const QVariantMap &args)
{
    auto *screen = new QZ_ContLocViewController;
    screen->setMWorkmodeDic(args.value(kWorkMode).toMap());
    return screen;
}

QZ_BaseViewController *locType(const QVariantMap &args)
{
    auto *screen = new QZ_SetLocTypeViewController;
    screen->setMWorkmodeDic(args.value(kWorkMode).toMap());
    return screen;
}

QZ_BaseViewController *history(const QVariantMap &)
{
    return new QZ_HistoryLocationViewController;
}
} // namespace

void QZ_LocationScreens::registerScreens()
{
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    // Id 2 and every number no function has.
    screens.registerFunctionScreen({QZ_FunctionId::LocationMap, {}, [](const QVariantMap &) { return new QZ_LocationViewController; }});
    screens.registerNamedScreen(QStringLiteral("QZ_LocationViewController"),
                                [](const QVariantMap &) { return new QZ_LocationViewController; });
    screens.registerFunctionScreen({QZ_FunctionId::History, {}, history});
    // A function-id opening drops its arguments: the screen starts without a record and, on a
    // weekly watch, queries one itself.
    screens.registerFunctionScreen({QZ_FunctionId::ContinuousLocation, {}, [](const QVariantMap &) { return contLoc({}); }});
    screens.registerFunctionScreen({QZ_FunctionId::LocationMode, {}, [](const QVariantMap &) { return locType({}); }});
    screens.registerNamedScreen(QStringLiteral("QZ_HistoryLocationViewController"), history);
    screens.registerNamedScreen(QStringLiteral("QZ_ContLocViewController"), contLoc);
    screens.registerNamedScreen(QStringLiteral("QZ_SetLocTypeViewController"), locType);
}
