/*
 * Appends an icon, name and switch row and the line under it to a column, and returns the switch.
 * It connects nothing, so the caller handles the clicks, and the switch shows the cache as it was
 * at this call.
 */
#include "QZ_SettingSwitchRow.h"

#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_SettingSwitch.h"
#include "QZ_ViewStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace QZ_SettingSwitchRow {
QZ_SettingSwitch *add(QVBoxLayout *column, QWidget *screen, const QString &iconName, const QString &name,
                      const QString &imei, const QString &settingKey)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    // The same 20-point icon as the location-mode screen's heading row.
    auto *icon = new QLabel(screen);
    icon->setFixedSize(kIconSide, kIconSide);
    icon->setScaledContents(true);
    icon->setPixmap(QZ_ViewStyle::image(iconName));
    auto *label = new QLabel(name, screen);
    label->setFont(QZ_ViewStyle::systemFont(14));
    label->setWordWrap(true);
    auto *toggle = new QZ_SettingSwitch(screen);
    // Without a watch the switch is off and the cache is not asked; a setting with no stored value
    // also reads as off.
    toggle->setChecked(!imei.isEmpty()
                       && QZ_GlobalData::shareQZData()
                              ->getOneDeviceSetWithKey(imei, settingKey)
                              .value(QStringLiteral("value"))
                              .toBool());
    row->addWidget(icon);
    // The stretch gives the name all the spare width, which keeps the switch at the right edge.
    row->addWidget(label, 1);
    row->addWidget(toggle);
    column->addLayout(row);
    auto *line = new QWidget(screen);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLightLine.name()));
    column->addWidget(line);
    return toggle;
}
} // namespace QZ_SettingSwitchRow
