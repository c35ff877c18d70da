/*
 * Fills the shared screen table with factories for the fence and place screens. The area alert and
 * the saved places are entered twice, by function id and by name, and their factories ignore the
 * arguments. The other two are entered by name only and pass the arguments on to the new screen.
 */
#include "QZ_FencesScreens.h"

#include "QZ_AreaAlertViewController.h"
#include "QZ_ArrivalMarkLocationViewController.h"
#include "QZ_ArrivalMarkViewController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_WiFiLocModifyViewController.h"

void QZ_FencesScreens::registerScreens()
{
    // Taken by reference, so the entries land in the shared table and not in a copy.
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    screens.registerFunctionScreen({QZ_FunctionId::AreaAlarm, {}, [](const QVariantMap &) {
                                        return new QZ_AreaAlertViewController;
                                    }});
    screens.registerNamedScreen(QStringLiteral("QZ_AreaAlertViewController"),
                                [](const QVariantMap &) { return new QZ_AreaAlertViewController; });
    screens.registerFunctionScreen({QZ_FunctionId::ArrivalMarks, {}, [](const QVariantMap &) {
                                        return new QZ_ArrivalMarkViewController;
                                    }});
    screens.registerNamedScreen(QStringLiteral("QZ_ArrivalMarkViewController"),
                                [](const QVariantMap &) { return new QZ_ArrivalMarkViewController; });
    screens.registerNamedScreen(QStringLiteral("QZ_ArrivalMarkLocationViewController"), [](const QVariantMap &args) {
        auto *picker = new QZ_ArrivalMarkLocationViewController;
        // The arguments are set before the screen is returned, so whoever asked for it receives it
        // already configured.
        picker->setArguments(args);
        return picker;
    });
    screens.registerNamedScreen(QStringLiteral("QZ_WiFiLocModifyViewController"), [](const QVariantMap &args) {
        auto *correction = new QZ_WiFiLocModifyViewController;
        correction->setArguments(args);
        return correction;
    });
}
