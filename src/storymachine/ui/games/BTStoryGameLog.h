#pragma once

#include <QLoggingCategory>

// The games' motion readings, for whoever tunes them; shared by the games' files that report them.
Q_DECLARE_LOGGING_CATEGORY(lcStoryGame)
