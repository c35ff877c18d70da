#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QVariantMap>

class QZ_SocketCommandTable;
class QZ_SocketRequestImeis;

// One day's location track of a watch, for the history screen.
class QZ_SocketHistoryLoc : public QZ_SocketObject {
public:
    static constexpr int kHistoryId = 8063;

    // The reply and push words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kHistoryWord{"R_Q_LOCATION"};

    static void registerCommands(QZ_SocketCommandTable &table);

    // para {imei, date "yyyyMMdd000000"}: the track from that local midnight to the next one.
    static QString packageHistoryLoc(const QVariantMap &record);
    static void parseHistoryLoc(const QString &payload);
    // The track; the record carries the echoed stamp as "echo" for the applier, which names the
    // watch that was asked.
    static QZ_SocketDecoded decodeHistoryLoc(const QString &payload);
    static void applyHistoryLoc(const QVariantMap &record);

    // The end of the day that begins at fromTime ("yyyyMMddHHmmss"): the next local midnight, so a
    // day with a daylight-saving change lasts 23 or 25 hours. Empty when fromTime does not parse.
    static QString endOfDay(const QString &fromTime);

    // The watches of the track requests still waiting for their reply.
    static QZ_SocketRequestImeis &pendingRequests();
    // The stamp of the request packed last (empty when it could not be packed): the screen that
    // sent it knows its reply by the same stamp, which the reply's para carries as "echo".
    static QString lastRequestStamp();
};
