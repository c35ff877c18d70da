#include "QZ_HomeSchoolLog.h"

Q_LOGGING_CATEGORY(lcHomeSchool, "qz.homeschool", QtWarningMsg)
