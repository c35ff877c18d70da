#pragma once

#include <QFunctionPointer>
#include <QString>

// The application's own libraries that start-up does not pay for (the web engine, the sound
// player): each is loaded when first needed, from beside the executable (installed, or the
// application in the build folder), else from where the build put it. Never a path from outside
// input.
namespace QZ_ModuleLibrary {
// The library's entry point, loading the library on the first call and keeping the entry (any
// thread); nullptr when the library or its entry cannot be found (the reason is logged).
QFunctionPointer resolve(const QString &libraryName, const QString &buildPath, const char *entryName);
// Whether the library has been loaded in this process.
bool isLoaded(const QString &libraryName);
} // namespace QZ_ModuleLibrary
