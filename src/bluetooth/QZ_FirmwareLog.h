#pragma once

#include <QLoggingCategory>

// The watch firmware upgrade's course, shared by the Bluetooth files that take part in it.
Q_DECLARE_LOGGING_CATEGORY(lcFirmware)
