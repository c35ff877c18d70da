#pragma once

#include "QZ_ReplyWord.h"
#include "QZ_SocketDecoded.h"
#include "QZ_SocketObject.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

class QZ_SocketCommandTable;

// The watches bound to the guardian (the server calls a bound watch a "wearer"): the list of them
// (Q_WEARER) into the device cache, binding one by its form or a scanned code (C_WEARER), editing
// its profile (U_WEARER) and unbinding it (D_WEARER).
class QZ_SocketWearer : public QZ_SocketObject {
public:
    static constexpr int kWearerListId = 8019;
    static constexpr int kBindByFormId = 8020;
    static constexpr int kBindByCodeId = 8021;
    static constexpr int kUpdateWearerId = 8022;
    static constexpr int kDeleteWearerId = 8023;

    // The reply words it registers, as subscribers name them.
    static constexpr QZ_ReplyWord kWearerListWord{"R_Q_WEARER"};
    static constexpr QZ_ReplyWord kBindWord{"R_C_WEARER"};
    static constexpr QZ_ReplyWord kUpdateWearerWord{"R_U_WEARER"};
    static constexpr QZ_ReplyWord kDeleteWearerWord{"R_D_WEARER"};

    // Every packer and parser of the list and binding; the session adds the queries that follow a
    // wearer list to it.
    static void registerCommands(QZ_SocketCommandTable &table);

    static QString packageQWearerData();
    // The device records of a good list (possibly empty); an invalid QVariant otherwise. A full list
    // is the truth: watches the server no longer lists are forgotten as an unbind forgets them.
    static QVariant parseWearerListPackage(const QString &payload);

    static QString packageAddWearData(const QVariantMap &record);
    static QVariantMap parseAddWearData(const QString &payload);
    static QString packageUpdateWearData(const QVariantMap &record);
    static QVariantMap parseUpdateWearData(const QString &payload);
    // The request's stamp remembers which watch it names; the reply removes exactly that watch.
    static QString packageDeleteDevice(const QVariantMap &record);
    static QVariantMap parseDeleteDevice(const QString &payload);

    // The decoders and appliers. The wearer list's record carries the converted devices as
    // "wearers" (with the wire list and whether it was one, for the forgetting); an add or update
    // reply carries the device for the applier, which lays the record being added over it. A
    // payload's echo, when an applier finds its request by it, is "echo".
    static QZ_SocketDecoded decodeWearerListPackage(const QString &payload);
    static QVariant applyWearerList(const QVariantMap &record);
    static QZ_SocketDecoded decodeAddWearData(const QString &payload);
    static QVariantMap applyAddWearData(const QVariantMap &record);
    static QZ_SocketDecoded decodeUpdateWearData(const QString &payload);
    static QVariantMap applyUpdateWearData(const QVariantMap &record);
    static QZ_SocketDecoded decodeDeleteDevice(const QString &payload);
    static QVariantMap applyDeleteDevice(const QVariantMap &record);
};
