/*
 * Fills one command table by handing the same reference to each command class in turn, and each
 * class adds its own entries to it. The calls stand in a fixed sequence, and no result is read or
 * checked between them. A command class that is not named in the list gets no entries through this
 * function.
 */
#include "QZ_SocketCommandRegistry.h"

#include "QZ_SocketActivity.h"
#include "QZ_SocketAlertArea.h"
#include "QZ_SocketBlueBuddy.h"
#include "QZ_SocketFamilyNum.h"
#include "QZ_SocketFeeAlertNet.h"
#include "QZ_SocketFeedback.h"
#include "QZ_SocketHistoryLoc.h"
#include "QZ_SocketInSurancePolicy.h"
#include "QZ_SocketLocMark.h"
#include "QZ_SocketLogin.h"
#include "QZ_SocketModifyPassword.h"
#include "QZ_SocketModifyWiFi.h"
#include "QZ_SocketSetTracker.h"
#include "QZ_SocketSilentTime.h"
#include "QZ_SocketTLD.h"
#include "QZ_SocketTrackerInfo.h"
#include "QZ_SocketValidationCode.h"
#include "QZ_SocketWatchDo.h"
#include "QZ_SocketWatchTC.h"
#include "QZ_SocketWearer.h"
#include "QZ_SocketWearerAvatar.h"
#include "QZ_SocketWearerMembers.h"
#include "QZ_SocketWishes.h"
#include "QZLL_SocketSetting.h"

// The table belongs to the caller and is filled in place. A new command class needs its include
// above and a line here; without the line its requests and words stay unknown to the table. One
// call can add many entries: QZ_SocketFamilyNum alone registers two packers and twelve words.
void QZ_SocketCommandRegistry::registerAll(QZ_SocketCommandTable &table)
{
    QZ_SocketTLD::registerCommands(table);
    QZ_SocketLogin::registerCommands(table);
    QZ_SocketModifyPassword::registerCommands(table);
    QZ_SocketWearer::registerCommands(table);
    QZ_SocketValidationCode::registerCommands(table);
    QZ_SocketTrackerInfo::registerCommands(table);
    QZ_SocketWatchDo::registerCommands(table);
    QZ_SocketFeeAlertNet::registerCommands(table);
    QZ_SocketSilentTime::registerCommands(table);
    QZ_SocketSetTracker::registerCommands(table);
    QZ_SocketWatchTC::registerCommands(table);
    QZ_SocketActivity::registerCommands(table);
    QZ_SocketInSurancePolicy::registerCommands(table);
    QZLL_SocketSetting::registerCommands(table);
    QZ_SocketWearerAvatar::registerCommands(table);
    QZ_SocketWearerMembers::registerCommands(table);
    QZ_SocketWishes::registerCommands(table);
    QZ_SocketFamilyNum::registerCommands(table);
    QZ_SocketBlueBuddy::registerCommands(table);
    QZ_SocketLocMark::registerCommands(table);
    QZ_SocketAlertArea::registerCommands(table);
    QZ_SocketModifyWiFi::registerCommands(table);
    QZ_SocketHistoryLoc::registerCommands(table);
    QZ_SocketFeedback::registerCommands(table);
}
