#pragma once

#include <QString>

class QZ_SqlConnection;

// The tables of the application's database file and the numbered steps that bring a file written
// by any earlier version up to them, keeping its rows. To change the schema, append a step.
namespace QZ_FMDBSchema {
inline const QString kVoiceTable = QStringLiteral("luvetra_voice");
inline const QString kPushTable = QStringLiteral("qz_pushmsg");
// The push notices each account keeps, the newest ones: a flooding server cannot grow the file
// without end.
constexpr int kPushHistoryPerAccount = 2000;

// Applies the steps the file lacks; false when one failed (the file keeps the steps before it).
bool upgrade(QZ_SqlConnection &db);
// The step number of a file that has every step.
int latestVersion();

// The push table with its account column, each when missing.
void createPushMsgTable(QZ_SqlConnection &db);
} // namespace QZ_FMDBSchema
