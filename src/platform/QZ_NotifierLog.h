#pragma once

#include <QLoggingCategory>

// What the notifiers were asked to show (alerts, toasts, notices), for whoever follows a run: shared
// by every notifier, the one without screens, the desktop's, the widgets' and the tests' recording one.
Q_DECLARE_LOGGING_CATEGORY(lcNotifier)
