#pragma once

#include "QZ_SocketDecoded.h"

#include <QByteArray>

// The device server's emoticon pack reply as bytes: "R_GET_ALL_EMOTICON&<status>&<not read>&
// <version or message>&" and the zip archive. Only the first four "&" cut fields: the archive may
// hold any byte.
class QZ_EmoticonPackReply {
public:
    static constexpr char kArchive[] = "archive";

    // {cmd, id, para {status, version | msg}} with the voice port's emoticon pack id, the failure
    // message as "alert", and the archive bytes as "archive" when the status is "0" and the four
    // fields are there. No reading without a status.
    static QZ_SocketDecoded decode(const QByteArray &payload);
};
