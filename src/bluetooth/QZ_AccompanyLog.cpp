/*
 * Defines the shared category; debug messages stay off by default.
 */
#include "QZ_AccompanyLog.h"

Q_LOGGING_CATEGORY(lcAccompany, "qz.accompany", QtWarningMsg)
