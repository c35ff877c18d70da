/*
 * Fills the caller's table with the commands of nine classes, a group separate from that of
 * QZ_SocketCommandClasses. Neither function calls the other, so a table that needs both groups has
 * to be passed to both.
 */
#include "QZ_SocketCommandRegistry.h"

#include "QZLL_SocketSetting.h"
#include "QZ_SocketActivity.h"
#include "QZ_SocketFeeAlertNet.h"
#include "QZ_SocketInSurancePolicy.h"
#include "QZ_SocketSetTracker.h"
#include "QZ_SocketSilentTime.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SocketWatchTC.h"

void QZ_SocketCommandRegistry::registerAll(QZ_SocketCommandTable &table)
{
    QZ_SocketTLD::registerCommands(table);
    QZ_SocketWatchDo::registerCommands(table);
    QZ_SocketFeeAlertNet::registerCommands(table);
    QZ_SocketSilentTime::registerCommands(table);
    QZ_SocketSetTracker::registerCommands(table);
    QZ_SocketWatchTC::registerCommands(table);
    QZ_SocketActivity::registerCommands(table);
    QZ_SocketInSurancePolicy::registerCommands(table);
    QZLL_SocketSetting::registerCommands(table);
}
