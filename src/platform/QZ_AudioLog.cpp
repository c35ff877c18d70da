/*
 * Defines the audio log category, whose debug lines stay off by default.
 */
#include "QZ_AudioLog.h"

Q_LOGGING_CATEGORY(lcAudio, "qz.audio", QtWarningMsg)
