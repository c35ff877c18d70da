/*
 * Fills the shared factory table with creators for the information and insurance screens. Each
 * entry is a lambda that builds a new screen when it is called, so registering creates no widget.
 * Registration has to run before a screen is asked for by its name or function.
 */
#include "QZ_InfoScreens.h"

#include "QZ_AboutViewController.h"
#include "QZ_DiscoveryViewController.h"
#include "QZ_AddIssuranceViewController.h"
#include "QZ_FeedbackViewController.h"
#include "QZ_IssuranceViewController.h"
#include "QZ_LookIssuranceViewController.h"
#include "QZ_NewsViewController.h"
#include "QZ_ScreenFactoryTable.h"

void QZ_InfoScreens::registerScreens()
{
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    screens.registerNamedScreen(QStringLiteral("QZ_NewsViewController"),
                                [](const QVariantMap &) { return new QZ_NewsViewController; });
    screens.registerNamedScreen(QStringLiteral("QZ_DiscoveryViewController"),
                                [](const QVariantMap &) { return new QZ_DiscoveryViewController; });
    screens.registerNamedScreen(QStringLiteral("QZ_AboutViewController"),
                                [](const QVariantMap &) { return new QZ_AboutViewController; });
    // This screen is keyed by a function id and not by a class name, so it goes through the other
    // registration call.
    screens.registerFunctionScreen({QZ_FunctionId::Feedback, {},
                                    [](const QVariantMap &) { return new QZ_FeedbackViewController; }});
    screens.registerNamedScreen(QStringLiteral("QZ_IssuranceViewController"),
                                [](const QVariantMap &) { return new QZ_IssuranceViewController; });
    // The caller's map becomes the programme the form works on; the form reads the "termsUrl" and
    // "cautionsUrl" links from it.
    screens.registerNamedScreen(QStringLiteral("QZ_AddIssuranceViewController"),
                                [](const QVariantMap &programme) { return new QZ_AddIssuranceViewController(programme); });
    // Here the map handed over is a reply, passed on to the screen unchanged.
    screens.registerNamedScreen(QStringLiteral("QZ_LookIssuranceViewController"),
                                [](const QVariantMap &reply) { return new QZ_LookIssuranceViewController(reply); });
}
