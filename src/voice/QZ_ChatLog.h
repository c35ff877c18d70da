#pragma once

#include <QLoggingCategory>

// The chat's course (voices converted, received, sent), shared by the voice files that report it.
Q_DECLARE_LOGGING_CATEGORY(lcChat)
