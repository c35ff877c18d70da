#pragma once

#include <QLoggingCategory>

// What the action sheets were given and chose, shared by the sheets.
Q_DECLARE_LOGGING_CATEGORY(lcActionSheet)
