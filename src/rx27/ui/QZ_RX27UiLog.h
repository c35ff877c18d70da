#pragma once

#include <QLoggingCategory>

// Requests the RX27 screens decline to send (a device or entry missing its id), shared by the screens.
Q_DECLARE_LOGGING_CATEGORY(lcRx27Ui)
