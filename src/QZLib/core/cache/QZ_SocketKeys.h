#pragma once

#include <QString>

// The device server's record keys, declared once: the result record {cmd, id, para}, the fields
// most replies put into para, the keys naming a watch, its places and its settings.
namespace QZ_SocketKeys {
inline const QString kCmd = QStringLiteral("cmd");
inline const QString kId = QStringLiteral("id");
inline const QString kPara = QStringLiteral("para");
inline const QString kStatus = QStringLiteral("status");
inline const QString kMsg = QStringLiteral("msg");
inline const QString kImei = QStringLiteral("imei");
inline const QString kContent = QStringLiteral("content");
inline const QString kWearID = QStringLiteral("wearID");
// The stamp a request carries and its reply echoes back, so the applier finds what was asked.
inline const QString kEcho = QStringLiteral("echo");
inline const QString kLoc = QStringLiteral("loc");
inline const QString kAddress = QStringLiteral("address");
// The server spells the home place so.
inline const QString kHomePostion = QStringLiteral("homePostion");
inline const QString kSchoolPosition = QStringLiteral("schoolPosition");
inline const QString kSilentRanges = QStringLiteral("silentRanges");
inline const QString kActiveDate = QStringLiteral("activeDate");

// The status a reply carries when it succeeded; every other status is a failure.
inline const QString kStatusOk = QStringLiteral("0");
} // namespace QZ_SocketKeys
