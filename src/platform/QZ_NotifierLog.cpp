/*
 * Defines the notifiers' shared log category, whose debug lines stay off unless logging rules
 * enable them.
 */
#include "QZ_NotifierLog.h"

Q_LOGGING_CATEGORY(lcNotifier, "qz.notifier", QtWarningMsg)
