/*
 * Hands the caller's table to seven command classes in turn, and each enters its own commands.
 * Another class of this group takes part only once its call is added to registerAll().
 */
#include "QZ_SocketCommandClasses.h"

#include "QZ_SocketAlertArea.h"
#include "QZ_SocketBlueBuddy.h"
#include "QZ_SocketFamilyNum.h"
#include "QZ_SocketHistoryLoc.h"
#include "QZ_SocketLocMark.h"
#include "QZ_SocketModifyWiFi.h"
#include "QZ_SocketWearer.h"

void QZ_SocketCommandClasses::registerAll(QZ_SocketCommandTable &table)
{
    QZ_SocketWearer::registerPeopleCommands(table);
    QZ_SocketFamilyNum::registerCommands(table);
    QZ_SocketBlueBuddy::registerCommands(table);
    QZ_SocketLocMark::registerCommands(table);
    QZ_SocketAlertArea::registerCommands(table);
    QZ_SocketModifyWiFi::registerCommands(table);
    QZ_SocketHistoryLoc::registerCommands(table);
}
