/*
 * Defines the logging category the database code writes to; its debug messages stay silent unless
 * logging rules enable them.
 */
#include "QZ_DatabaseLog.h"

Q_LOGGING_CATEGORY(lcDatabase, "qz.db", QtWarningMsg)
