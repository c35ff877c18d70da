#pragma once

#include <QString>

// The device server's record keys, declared once: the result record {cmd, id, para}, the fields
// most replies put into para, and the keys naming a watch.
namespace QZ_SocketKeys {
inline const QString kCmd = QStringLiteral("cmd");
inline const QString kId = QStringLiteral("id");
inline const QString kPara = QStringLiteral("para");
inline const QString kStatus = QStringLiteral("status");
inline const QString kMsg = QStringLiteral("msg");
inline const QString kImei = QStringLiteral("imei");
inline const QString kContent = QStringLiteral("content");
inline const QString kWearID = QStringLiteral("wearID");
} // namespace QZ_SocketKeys
