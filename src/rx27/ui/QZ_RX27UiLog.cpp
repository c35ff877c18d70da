/*
 * Defines the category with warnings and above enabled by default.
 */
#include "QZ_RX27UiLog.h"

Q_LOGGING_CATEGORY(lcRx27Ui, "qz.rx27.ui", QtWarningMsg)
