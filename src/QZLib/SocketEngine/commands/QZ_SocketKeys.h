#pragma once

#include <QString>

// The record keys every command reply carries: the result record {cmd, id, para} and the fields
// most replies put into para.
namespace QZ_SocketKeys {
inline const QString kCmd = QStringLiteral("cmd");
inline const QString kId = QStringLiteral("id");
inline const QString kPara = QStringLiteral("para");
inline const QString kStatus = QStringLiteral("status");
inline const QString kMsg = QStringLiteral("msg");
inline const QString kImei = QStringLiteral("imei");
inline const QString kContent = QStringLiteral("content");
} // namespace QZ_SocketKeys
