#pragma once

#include <QLoggingCategory>

// Sounds and recordings where no player or recorder stands, and audio devices that fail; shared by the
// platform's fallbacks and the sound library (which compiles the definition in too, as it links no floor).
Q_DECLARE_LOGGING_CATEGORY(lcAudio)
