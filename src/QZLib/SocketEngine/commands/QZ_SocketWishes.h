#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QString>
#include <QVariantMap>

class QZ_SocketCommandTable;

// A watch's wish list: the query (Q_WISHES) into the wish cache, and the pushed wishes (P_WISHES)
// added to it and posted naming their watch.
class QZ_SocketWishes : public QZ_SocketObject {
public:
    static constexpr int kWishesPushId = 8112;

    static constexpr QZ_ReplyWord kWishesWord{"R_Q_WISHES"};
    static constexpr QZ_ReplyWord kWishesPushWord{"P_WISHES", QZ_ReplyWord::StatusIn::Record};

    static void registerCommands(QZ_SocketCommandTable &table);

    static bool packageGetTrackerWishesList(const QString &imei);
    static void parseTrackerWishesList(const QString &payload);
    static QVariantMap parseTrackerPushWishes(const QString &payload);

    // The records carry the wishes and their watch.
    static QZ_SocketDecoded decodeTrackerWishesList(const QString &payload);
    static void applyTrackerWishesList(const QVariantMap &record);
    static QZ_SocketDecoded decodeTrackerPushWishes(const QString &payload);
    static QVariantMap applyTrackerPushWishes(const QVariantMap &record);
};
