/*
 * Defines the games' logging category, whose debug output is off by default.
 */
#include "BTStoryGameLog.h"

Q_LOGGING_CATEGORY(lcStoryGame, "qz.story.game", QtWarningMsg)
