/*
 * Registers the commands, then the session, then one listener; that listener is static because the
 * shared list receives a pointer to it.
 */
#include "QZ_ProtocolSetup.h"

#include "QZ_HostPositionListener.h"
#include "QZ_LatestReportListeners.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketSession.h"

void QZ_ProtocolSetup::install(QZ_SocketCommandTable &table)
{
    QZ_SocketCommandRegistry::registerAll(table);
    QZ_SocketSession::install(table);
    static QZ_HostPositionListener hostPosition;
    QZ_LatestReportListeners::shared().add(QZ_LatestReportStage::HostPosition, &hostPosition);
}
