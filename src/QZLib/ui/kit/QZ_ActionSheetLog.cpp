/*
 * Defines the sheets' shared log category, silent below warnings unless logging rules enable more.
 */
#include "QZ_ActionSheetLog.h"

Q_LOGGING_CATEGORY(lcActionSheet, "qz.ui.sheet", QtWarningMsg)
