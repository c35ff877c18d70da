/*
 * Defines the chat's logging category; debug messages stay off by default.
 */
#include "QZ_ChatLog.h"

Q_LOGGING_CATEGORY(lcChat, "qz.chat", QtWarningMsg)
