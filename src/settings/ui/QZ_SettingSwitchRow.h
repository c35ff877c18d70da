#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;
class QZ_SettingSwitch;

// A settings screen's switch row: icon, name and switch, with a line under it, the switch set
// from the watch's cached setting (its "value"). Added at the end of the screen's column.
namespace QZ_SettingSwitchRow {
constexpr int kIconSide = 20;
QZ_SettingSwitch *add(QVBoxLayout *column, QWidget *screen, const QString &iconName, const QString &name,
                      const QString &imei, const QString &settingKey);
}
