/*
 * Defines the shared logging category, silent below warnings by default.
 */
#include "QZ_WebLog.h"

Q_LOGGING_CATEGORY(lcWeb, "qz.web", QtWarningMsg)
