#pragma once

#include "QZ_GlobalData.h"

#include <QString>

// Names of the demo world (tools/devserver/world/demo-world.json) that the tests check against.
namespace DemoWorld {
inline const QString kGuardian = QStringLiteral("13800000000");
inline const QString kVq71 = QStringLiteral("860000000000011");
inline const QString kP3708 = QStringLiteral("860000000000029");
inline const QString kVq18w = QStringLiteral("860000000000045");
// The title of the application's alerts.
inline const QString kTitle = QStringLiteral("温馨提示");

inline QZ_GlobalData *data()
{
    return QZ_GlobalData::shareQZData();
}
} // namespace DemoWorld
