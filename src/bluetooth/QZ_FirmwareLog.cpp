/*
 * Defines the firmware logging category, which by default drops debug messages.
 */
#include "QZ_FirmwareLog.h"

Q_LOGGING_CATEGORY(lcFirmware, "qz.firmware", QtWarningMsg)
