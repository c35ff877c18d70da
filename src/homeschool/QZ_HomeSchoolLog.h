#pragma once

#include <QLoggingCategory>

// The home-school feature's course (replies it cannot use, places and networks it skips), shared by
// its model, manager and screens.
Q_DECLARE_LOGGING_CATEGORY(lcHomeSchool)
