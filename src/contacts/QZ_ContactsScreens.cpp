/*
 * Fills the shared screen table with factories, so that these screens can be opened by function id
 * or by name. Registration only hands the factories over; a screen is built when its factory runs.
 * The factories that go through forWatch pass a device map on to the new screen, while the last
 * four ignore their arguments.
 */
#include "QZ_ContactsScreens.h"

#include "QZ_AddContactViewController.h"
#include "QZ_BlueBuddyViewController.h"
#include "QZ_ContactViewController.h"
#include "QZ_NewFamilyNumViewController.h"
#include "QZ_QueryTeleChargeViewController.h"
#include "QZ_RelationManageViewController.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SetFamilyPhoneViewController.h"
#include "QZ_WishListViewController.h"

namespace {
// Builds a screen and sets its watch before returning it, so the device is in place before the
// caller can show anything. A missing or non-map value becomes an empty map through toMap. No
// parent is passed, so the lifetime of the screen is left to whoever runs the factory.
template<class Screen>
QZ_BaseViewController *forWatch(const QVariant &device)
{
    auto *screen = new Screen;
    screen->setMHandleDevice(device.toMap());
    return screen;
}
} // namespace

void QZ_ContactsScreens::registerScreens()
{
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    // Function 20 opens the extended list whatever the watch's layout.
    screens.registerFunctionScreen({QZ_FunctionId::FamilyNumbers, {}, [](const QVariantMap &currentDevice) {
                                        // The function route receives the device map itself, while
                                        // the named routes take it out of "mHandleDevice" in their
                                        // arguments.
                                        return forWatch<QZ_NewFamilyNumViewController>(currentDevice);
                                    }});
    screens.registerNamedScreen(QStringLiteral("QZ_NewFamilyNumViewController"), [](const QVariantMap &args) {
        return forWatch<QZ_NewFamilyNumViewController>(args.value(QStringLiteral("mHandleDevice")));
    });
    screens.registerNamedScreen(QStringLiteral("QZ_SetFamilyPhoneViewController"), [](const QVariantMap &args) {
        return forWatch<QZ_SetFamilyPhoneViewController>(args.value(QStringLiteral("mHandleDevice")));
    });
    // This opener gets the whole argument map, not only the device.
    screens.registerNamedScreen(QStringLiteral("QZ_AddContactViewController"), &QZ_AddContactViewController::openedByName);
    screens.registerNamedScreen(QStringLiteral("QZ_ContactViewController"), [](const QVariantMap &args) {
        return forWatch<QZ_ContactViewController>(args.value(QStringLiteral("mHandleDevice")));
    });
    screens.registerNamedScreen(QStringLiteral("QZ_BlueBuddyViewController"),
                                [](const QVariantMap &) { return new QZ_BlueBuddyViewController; });
    // The members of the current watch, for its administrator.
    screens.registerNamedScreen(QStringLiteral("QZ_RelationManageViewController"),
                                [](const QVariantMap &) { return new QZ_RelationManageViewController; });
    screens.registerNamedScreen(QStringLiteral("QZ_QueryTeleChargeViewController"),
                                [](const QVariantMap &) { return new QZ_QueryTeleChargeViewController; });
    screens.registerNamedScreen(QStringLiteral("QZ_WishListViewController"),
                                [](const QVariantMap &) { return new QZ_WishListViewController; });
}
