#pragma once

#include <QFunctionPointer>

// The sound library (qz_soundeffect beside qzwatch): QtMultimedia's player and recorder, loaded
// with the first sound or recording so that start-up never pays for QtMultimedia.
namespace QZ_SoundLibrary {
// An entry the library exports, loading it on first use; nullptr, warned once, without the library.
QFunctionPointer resolve(const char *entryName);
// Whether the library has been loaded in this process.
bool isLoaded();
} // namespace QZ_SoundLibrary
