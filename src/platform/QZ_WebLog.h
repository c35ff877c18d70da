#pragma once

#include <QLoggingCategory>

// Web pages that fail to load, shared by the screens that show pages in a web view.
Q_DECLARE_LOGGING_CATEGORY(lcWeb)
