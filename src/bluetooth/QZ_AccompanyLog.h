#pragma once

#include <QLoggingCategory>

// The accompany mode's course (the link to the watch and its distance), shared by the Bluetooth files
// that take part in it.
Q_DECLARE_LOGGING_CATEGORY(lcAccompany)
