#pragma once

#include <QLoggingCategory>

// The database's course (opened, upgraded, rows written), for whoever follows it.
Q_DECLARE_LOGGING_CATEGORY(lcDatabase)
