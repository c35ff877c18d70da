/*
 * Holds each settings key once, as an inline constant that all including sources share. Saved
 * values are found by the exact spelling, so changing a key loses sight of them.
 */
#pragma once

#include <QString>

// The keys of the story module's settings.
namespace BTSettingKeys {
inline const QString doorOpen = QStringLiteral("config_machine_door_open");
inline const QString a2dpConnected = QStringLiteral("machine_bluetooth_con_a2dp");
inline const QString toyFound = QStringLiteral("machine_bluetooth_con");
// The stored spelling is "timouts"; the constant's name differs from it.
inline const QString guideTimeouts = QStringLiteral("machine_guide_timouts");
inline const QString linkListTime = QStringLiteral("machine_link_list_time");
inline const QString saleUrl = QStringLiteral("config_machine_sale_url");
} // namespace BTSettingKeys
